/*
 * Blanks, saves and restores the graphics page; SetGraphicsMode must precede RestoreGraphicsPage,
 * because it clears the page and restoring leaves the mode unchanged.
 */
#include "machine/graphics.h"

namespace starchart {

void SetGraphicsMode(Machine& machine) {
    machine.video.mode = VideoMode::Graphics;
    machine.video.page.fill(0);
    machine.touch();
}

void SaveGraphicsPage(const Machine& machine, GraphicsPage& buffer) { buffer = machine.video.page; }

void RestoreGraphicsPage(Machine& machine, const GraphicsPage& buffer) {
    machine.video.page = buffer;
    machine.touch();
}

}  // namespace starchart
