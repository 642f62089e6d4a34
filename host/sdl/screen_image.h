#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/screen_picture.h"

namespace starchart {

// A picture in true colour, one 0xAARRGGBB value a pixel: what the window shows.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The colour of palette index 0-15 as 0xAARRGGBB; with night vision, its red.
std::uint32_t PaletteColour(int index, bool nightVision = false);

}  // namespace starchart
