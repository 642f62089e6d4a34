#pragma once

#include <cstdint>
#include <vector>

#include "machine/indexed_picture.h"
#include "machine/machine.h"

namespace starchart {

// How much a colour matters when several chart pixels share one smaller pixel: the green
// of the cross and the frame above the stars, the stars above the grey ground, black last.
int PixelImportance(std::uint8_t colour);

// The chart pixels along one axis (extent of them) that each of target smaller (or larger)
// pixels stands for in PoolPage: first and last, both included.
struct PixelSpan {
    int first;
    int last;
};
std::vector<PixelSpan> PooledSpans(int extent, int target);

// Scales the page to width x height so that no pixel is averaged away: shrinking, each
// smaller pixel takes the most important colour of the chart pixels it covers, and the
// outermost ring of chart pixels (where the frame runs) keeps a ring of its own, so that
// a star just inside the frame is never swallowed by it; growing repeats pixels.
IndexedPicture PoolPage(const GraphicsPage& page, int width, int height);

// Leaves at most two colours in every block of blockWidth x blockHeight pixels, as one
// character cell can show: the most important colour stays and the next one takes the
// place of any others.
void KeepTwoColoursPerBlock(IndexedPicture& picture, int blockWidth, int blockHeight);

// Enlarges the page by whole factors, each pixel a factor x factor block.
IndexedPicture EnlargePage(const GraphicsPage& page, int factor);

}  // namespace starchart
