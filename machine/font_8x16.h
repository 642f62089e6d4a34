#pragma once

#include <array>
#include <cstdint>

namespace starchart {

// One character of the text screen: 16 scan lines from the top, leftmost pixel in bit 7.
using Glyph8x16 = std::array<std::uint8_t, 16>;

// The glyphs of the 256 code page 437 characters.
extern const std::array<Glyph8x16, 256> kFont8x16;

}  // namespace starchart
