#pragma once

#include <cstdint>
#include <vector>

#include "machine/indexed_picture.h"
#include "machine/machine.h"

namespace starchart {

// The text screen's own resolution: 80x25 glyphs of 8x16 pixels.
inline constexpr int kTextPixelWidth = kTextColumns * 8;
inline constexpr int kTextPixelHeight = kTextRows * 16;

// A picture in true colour, one 0xAARRGGBB value a pixel: what the window shows.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The colour of palette index 0-15 as 0xAARRGGBB.
std::uint32_t PaletteColour(int index);

// Draws the current screen at its own resolution: 640x400 for text, 320x200 for graphics.
// The blinking cursor is not part of it: the window draws it over the picture.
void DrawScreen(const VideoMemory& video, IndexedPicture& picture);

// The picture at another size, each pixel taking the colour of the source pixel it falls in.
IndexedPicture ScaleNearest(const IndexedPicture& source, int width, int height);

}  // namespace starchart
