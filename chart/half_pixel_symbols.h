#pragma once

#include <algorithm>
#include <cstdint>

#include "catalogue/star_look.h"
#include "catalogue/star_table.h"
#include "chart/star_symbols.h"
#include "machine/machine.h"

namespace starchart {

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

}  // namespace starchart
