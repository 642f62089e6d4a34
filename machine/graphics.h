#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace starchart {

// The 320x200 16-colour graphics screen. The program draws one pixel at a time and clips
// before it calls; a pixel off the page is still never written (or read) outside it.

// Switches to the graphics screen; every pixel becomes 0 and the page has no words.
void SetGraphicsMode(Machine& machine);

inline void PutPixel(Machine& machine, std::int16_t x, std::int16_t y, std::uint8_t colour) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    machine.video.page[y * kScreenWidth + x] = colour;
    machine.touch();
}

inline std::uint8_t GetPixel(const Machine& machine, std::int16_t x, std::int16_t y) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
    return machine.video.page[y * kScreenWidth + x];
}

// Copies the whole page out, and back; with SetGraphicsMode between them the picture
// returns exactly as it was, with the words kept beside it.
struct SavedGraphicsPage {
    GraphicsPage page{};
    PageWords words;
};
void SaveGraphicsPage(const Machine& machine, SavedGraphicsPage& buffer);
void RestoreGraphicsPage(Machine& machine, const SavedGraphicsPage& buffer);

}  // namespace starchart
