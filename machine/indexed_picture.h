#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace starchart {

// A picture in the 16 palette colours, one index a pixel, row after row from the top left:
// what the chart, the window and the terminal hand each other before colours are chosen.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;

    std::uint8_t at(int x, int y) const { return indices[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t& at(int x, int y) { return indices[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace starchart
