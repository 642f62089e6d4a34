/*
 * Scales the chart page to other sizes and cuts its colours down to what a character cell can
 * show. PoolPage asks PooledSpans which chart pixels lie behind each target column and row, then
 * keeps the colour PixelImportance ranks highest in that rectangle. KeepTwoColoursPerBlock applies
 * the same ranking in place, while EnlargePage copies pixels without ranking them.
 */
#include "host/terminal/page_pooling.h"

#include <algorithm>
#include <array>

namespace starchart {

std::vector<PixelSpan> PooledSpans(int extent, int target) {
    // Each span starts empty, first above last, so that min and max below take whatever coordinate
    // lands in it first. The target must be at least 1, which PoolPage sees to.
    std::vector<PixelSpan> spans(static_cast<std::size_t>(target), PixelSpan{extent, -1});
    if (target > extent) {  // growing: each pixel repeats the one under its centre
        for (int t = 0; t < target; ++t) {
            // With extent 2 and target 4 the sources are 0, 0, 1, 1.
            const int source = std::min(extent - 1, (2 * t + 1) * extent / (2 * target));
            spans[t] = {source, source};
        }
        return spans;
    }
    for (int coordinate = 0; coordinate < extent; ++coordinate) {
        int t = coordinate * target / extent;
        // With extent 10 and target 4, coordinate 0 goes to 0, 1 to 4 go to 1, 5 to 8 go to 2, and
        // 9 goes to 3. Here extent is at least 3 too, so the division by extent - 2 is never by
        // zero.
        if (target >= 3) {  // the outermost pixels keep a pixel of their own
            t = coordinate == 0            ? 0
                : coordinate == extent - 1 ? target - 1
                                           : 1 + (coordinate - 1) * (target - 2) / (extent - 2);
        }
        spans[t].first = std::min(spans[t].first, coordinate);
        spans[t].last = std::max(spans[t].last, coordinate);
    }
    return spans;
}

int PixelImportance(std::uint8_t colour) {
    // Stars by brightness: blue, red, magenta, brown, cyan, light grey, then the bright ones.
    static constexpr std::array<int, 16> kImportance{0, 2, 20, 6, 3, 4, 5, 7, 1, 8, 12, 11, 9, 10, 13, 14};
    // The mask keeps the index within the 16 entries. No two entries are equal, so different
    // colours never tie.
    return kImportance[colour & 0x0F];
}

IndexedPicture PoolPage(const GraphicsPage& page, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    IndexedPicture pooled{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0)};
    const std::vector<PixelSpan> columns = PooledSpans(kScreenWidth, width);
    const std::vector<PixelSpan> rows = PooledSpans(kScreenHeight, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Black ranks 0, so it stays only where the rectangle holds nothing else.
            std::uint8_t best = 0;
            for (int y = rows[row].first; y <= rows[row].last; ++y) {
                for (int x = columns[column].first; x <= columns[column].last; ++x) {
                    const std::uint8_t colour = page[y * kScreenWidth + x];
                    if (PixelImportance(colour) > PixelImportance(best)) best = colour;
                }
            }
            pooled.at(column, row) = best;
        }
    }
    return pooled;
}

void KeepTwoColoursPerBlock(IndexedPicture& picture, int blockWidth, int blockHeight) {
    for (int top = 0; top < picture.height; top += blockHeight) {
        for (int left = 0; left < picture.width; left += blockWidth) {
            const int right = std::min(left + blockWidth, picture.width);
            const int bottom = std::min(top + blockHeight, picture.height);
            int first = -1;
            int second = -1;
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) {
                    const int colour = picture.at(x, y);
                    if (colour == first || colour == second) continue;
                    // The test for -1 must come first: cast to a byte and masked, -1 would rank as
                    // colour 15. A new best moves the old one to second: colours 0, 1, 2 met in
                    // that order end as first 2, second 1.
                    if (first < 0 || PixelImportance(static_cast<std::uint8_t>(colour)) >
                                         PixelImportance(static_cast<std::uint8_t>(first))) {
                        second = first;
                        first = colour;
                    } else if (second < 0 || PixelImportance(static_cast<std::uint8_t>(colour)) >
                                                 PixelImportance(static_cast<std::uint8_t>(second))) {
                        second = colour;
                    }
                }
            }
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) {
                    // In a block of a single colour second is still -1, but then no pixel differs
                    // from first and it is never written.
                    if (picture.at(x, y) != first) picture.at(x, y) = static_cast<std::uint8_t>(second);
                }
            }
        }
    }
}

IndexedPicture EnlargePage(const GraphicsPage& page, int factor) {
    // A factor below 1 would divide by zero in the loop.
    factor = std::max(1, factor);
    IndexedPicture large{kScreenWidth * factor, kScreenHeight * factor, {}};
    large.indices.resize(static_cast<std::size_t>(large.width) * large.height);
    for (int y = 0; y < large.height; ++y) {
        for (int x = 0; x < large.width; ++x) large.at(x, y) = page[(y / factor) * kScreenWidth + x / factor];
    }
    return large;
}

}  // namespace starchart
