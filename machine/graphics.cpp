/*
 * Blanks, saves and restores the graphics page, treating its pixels and words as one.
 */
#include "machine/graphics.h"

namespace starchart {

void SetGraphicsMode(Machine& machine) {
    machine.video.mode = VideoMode::Graphics;
    machine.video.page.fill(0);
    machine.video.pageWords = {};
    machine.touch();
}

void SaveGraphicsPage(const Machine& machine, SavedGraphicsPage& buffer) {
    buffer.page = machine.video.page;
    buffer.words = machine.video.pageWords;
}

// Leaves the video mode alone, so SetGraphicsMode must run first; run afterwards, it would blank
// the restored picture.
void RestoreGraphicsPage(Machine& machine, const SavedGraphicsPage& buffer) {
    machine.video.page = buffer.page;
    machine.video.pageWords = buffer.words;
    machine.touch();
}

}  // namespace starchart
