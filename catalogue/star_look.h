#pragma once

#include <cstdint>

namespace starchart {

// How a chart shows a star, which its magnitude and colour index alone decide: worked out
// once as the star enters the table, so that a chart reads one byte a star for it.

// Stars brighter than this are discs; fainter ones fall in size classes.
inline constexpr double kFaintestDisc = 1.2;

// The symbols, numbered as their size classes: the brightest are discs, the faintest dots.
enum class StarSymbol : std::uint8_t { Disc = 0, Pinwheel = 1, Block = 2, Pair = 3, Dot = 4 };

// The colour of a star of this colour index (B-V), blue for the smallest to red.
std::int16_t StarColourFor(double colourIndex);

// The symbol times 16 plus the colour (0 to 15).
std::uint8_t StarLookOf(double magnitude, double colourIndex);
inline StarSymbol SymbolOf(std::uint8_t look) { return static_cast<StarSymbol>(look >> 4); }
inline std::uint8_t ColourOf(std::uint8_t look) { return look & 15; }

}  // namespace starchart
