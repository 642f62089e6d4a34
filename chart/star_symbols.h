#pragma once

#include <algorithm>
#include <cstdint>

#include "catalogue/star_look.h"
#include "catalogue/star_table.h"
#include "machine/machine.h"

namespace starchart {

// The star being drawn and what its symbol is drawn with. PlotAllStars sets the star and
// its position before each DrawStar; the rest is the symbols' own working state.
struct StarDrawing {
    StarRecord currentStar;
    double starScreenX = 0;  // strictly between 0 and 319
    double starScreenY = 0;  // strictly between 0 and 199
    std::int16_t starColour = 0;
    std::int16_t sizeClass = 0;  // 1 to 4 once clamped
    std::int16_t glyphX = 0;     // anchor pixel of discs and of the two-pixel-wide symbols
    std::int16_t glyphY = 0;
};

// The widest disc drawn; only stars brighter than about magnitude -7.9 reach it.
inline constexpr std::int16_t kLargestDiscRadius = 127;

// The disc radius of a star brighter than magnitude 1.2, at most kLargestDiscRadius.
std::int16_t DiscRadiusFor(double magnitude);

// Chooses the colour and the symbol of drawing.currentStar and draws it at its position.
void DrawStar(Machine& machine, StarDrawing& drawing);

// DrawStar for a star of this look (StarLookOf) whose doubled screen position, rounded down, is (halfColumn, halfRow),
// from 0 to 637 and 397: that is all DrawStar takes from the position. The dots, pairs and
// blocks that most stars are, and the pinwheels clear of the edges, are written straight
// into video memory; the rest go through DrawStar.
void DrawStarAtHalfPixels(Machine& machine, const StarRecord& star, std::uint8_t look, std::int32_t halfColumn,
                          std::int32_t halfRow);

// The pixels DrawStarAtHalfPixels writes straight into video memory, each given to
// put(column, row) in the order it writes them; false, with none given, for the discs and the
// pinwheels near an edge, which it leaves to DrawStar.
template <class Put>
bool PutSmallSymbol(std::uint8_t look, std::int32_t halfColumn, std::int32_t halfRow, Put&& put) {
    const auto sizeClass = static_cast<int>(SymbolOf(look));
    // Most stars of a chart are the faintest, dots: one pixel at the truncated position.
    if (sizeClass == static_cast<int>(StarSymbol::Dot)) [[likely]] {
        put(halfColumn >> 1, halfRow >> 1);
        return true;
    }
    // The truncations of the position and of the position less half a pixel (toward zero,
    // so 0 for both halves of the first pixel).
    const std::int32_t glyphColumn = std::max(halfColumn - 1, 0) >> 1, glyphRow = std::max(halfRow - 1, 0) >> 1;
    // Inside the field the position is below 319 and 199, so only a pinwheel's arms can
    // leave the screen.
    const bool pinwheelInside = glyphColumn >= 1 && glyphColumn <= kScreenWidth - 3 && glyphRow >= 1 &&
                                glyphRow <= kScreenHeight - 3;
    switch (sizeClass) {
        case static_cast<int>(StarSymbol::Pinwheel):
            if (!pinwheelInside) return false;
            put(glyphColumn, glyphRow - 1);
            put(glyphColumn + 2, glyphRow);
            put(glyphColumn + 1, glyphRow + 2);
            put(glyphColumn - 1, glyphRow + 1);
            [[fallthrough]];
        case static_cast<int>(StarSymbol::Block):
            put(glyphColumn, glyphRow + 1);
            put(glyphColumn + 1, glyphRow + 1);
            put(glyphColumn, glyphRow);
            put(glyphColumn + 1, glyphRow);
            return true;
        case static_cast<int>(StarSymbol::Pair):
            put(glyphColumn, halfRow >> 1);
            put(glyphColumn + 1, halfRow >> 1);
            return true;
        default: return false;
    }
}

// DrawStar itself, from the half pixels.
void DrawStarFromHalfPixels(Machine& machine, const StarRecord& star, std::int32_t halfColumn, std::int32_t halfRow);

// A filled disc whose radius grows with the star's brightness.
void DrawDisc(Machine& machine, StarDrawing& drawing);
// One pixel at the truncated position.
void DrawDot(Machine& machine, StarDrawing& drawing);
// Two pixels side by side.
void DrawPair(Machine& machine, StarDrawing& drawing);
// A 2x2 block.
void DrawBlock(Machine& machine, StarDrawing& drawing);
// The block with one pixel against each side, the same after a quarter turn.
void DrawPinwheel(Machine& machine, StarDrawing& drawing);

// One pixel of the star's colour; a point off the screen is dropped.
void PlotPoint(Machine& machine, const StarDrawing& drawing, std::int16_t x, std::int16_t y);

}  // namespace starchart
