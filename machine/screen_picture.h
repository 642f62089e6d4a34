#pragma once

#include <cstdint>
#include <vector>

#include "machine/indexed_picture.h"
#include "machine/machine.h"

namespace starchart {

// The text screen's own resolution: 80x25 glyphs of 8x16 pixels.
inline constexpr int kTextPixelWidth = kTextColumns * 8;
inline constexpr int kTextPixelHeight = kTextRows * 16;

// Draws the current screen at its own resolution, as the PC's display adapter shows it: 640x400
// for text, each cell a glyph of the code page 437 font in its colours, and 320x200 for
// graphics. The blinking cursor is not part of it: each backend draws it over the picture.
void DrawScreen(const VideoMemory& video, IndexedPicture& picture);

// The picture at another size, each pixel taking the colour of the source pixel it falls in.
IndexedPicture ScaleNearest(const IndexedPicture& source, int width, int height);

}  // namespace starchart
