/*
 * Draws a star from its doubled, rounded-down position, writing small symbols straight to the page
 * and rebuilding a position for DrawStar otherwise.
 */
#include "chart/half_pixel_symbols.h"

namespace starchart {

void DrawStarAtHalfPixels(Machine& machine, const StarRecord& star, std::uint8_t look, std::int32_t halfColumn,
                          std::int32_t halfRow) {
    const std::uint8_t colour = ColourOf(look);
    std::uint8_t* const page = machine.video.page.data();
    if (PutSmallSymbol(look, halfColumn, halfRow,
                       [page, colour](std::int32_t x, std::int32_t y) { page[y * kScreenWidth + x] = colour; })) {
        // Writes through page bypass the machine, so it is told here that the screen changed.
        machine.touch();
        return;
    }
    DrawStarFromHalfPixels(machine, star, halfColumn, halfRow);
}

void DrawStarFromHalfPixels(Machine& machine, const StarRecord& star, std::int32_t halfColumn, std::int32_t halfRow) {
    // The middle of the half pixels has the same truncations as any position in them.
    StarDrawing drawing;
    drawing.currentStar = star;
    // Half column 100 becomes 50.25: it truncates to 50, and half a pixel less to 49.
    drawing.starScreenX = (halfColumn + 0.5) / 2;
    drawing.starScreenY = (halfRow + 0.5) / 2;
    DrawStar(machine, drawing);
}

}  // namespace starchart
