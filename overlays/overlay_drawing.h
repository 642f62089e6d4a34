#pragma once

#include <cstdint>
#include <string_view>

#include "chart/view_geometry.h"
#include "machine/machine.h"

namespace starchart {

// A rectangle of pixels, edges included.
struct PixelBox {
    int left = 0, top = 0, right = -1, bottom = -1;

    bool empty() const { return right < left || bottom < top; }
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool overlaps(const PixelBox& other) const {
        return !empty() && !other.empty() && left <= other.right && other.left <= right && top <= other.bottom &&
               other.top <= bottom;
    }
    bool inside(const PixelBox& outer) const {
        return left >= outer.left && right <= outer.right && top >= outer.top && bottom <= outer.bottom;
    }
};

// Inside the frame: columns 1 to 318, rows 1 to 198.
inline constexpr PixelBox kInsideFrame{1, 1, 318, 198};
// Inside the frame and above the horizon row, where the sky shows.
PixelBox SkyArea(const ViewGeometry& geometry);

// One pixel, dropped outside clip.
void PutClippedPixel(Machine& machine, int x, int y, std::uint8_t colour, const PixelBox& clip);
// A straight line, ends included, each pixel clipped.
void DrawClippedLine(Machine& machine, int x0, int y0, int x1, int y1, std::uint8_t colour, const PixelBox& clip);

// Text in the 8x8 font, its top-left corner at (x, y): only the characters' own pixels are
// drawn, so what lies between them stays as it was. The characters whose boxes' centres lie
// inside clip are kept beside the page too, as a PageWord (machine.video.pageWords).
inline constexpr int kGlyphSize = 8;
inline int TextWidth(std::string_view text) { return static_cast<int>(text.size()) * kGlyphSize; }
void DrawText8x8(Machine& machine, int x, int y, std::string_view text, std::uint8_t colour, const PixelBox& clip);

// Keeps the page as it is now beside it, before the first word is written over it
// (PageWords::beneath), with the pixels a word may hide marked: black sky, what is drawn
// under the stars (underStars, the page as the stars found it) and no star covers, and the
// ground; not the stars, the bodies, the frame or the marks on it. Words belong over
// everything, so they are written after this (ChartOverlays::drawOverFrame); one written
// before it stays only as pixels in the page.
void KeepPageBeneathWords(Machine& machine, const ViewGeometry& geometry, const GraphicsPage& underStars);

}  // namespace starchart
