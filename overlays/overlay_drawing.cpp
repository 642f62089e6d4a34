/*
 * Draws clipped pixels, lines and 8x8 text into the page, and keeps the side data that lets words
 * lie over it. Lines and text both end in PutClippedPixel, so their coordinates may run past the
 * clip box. Text is also recorded in machine.video.pageWords, a list KeepPageBeneathWords empties
 * as it copies the page, so that call comes before the words to be kept.
 */
#include "overlays/overlay_drawing.h"

#include <algorithm>
#include <cstdlib>

#include "machine/graphics.h"
#include "overlays/font_8x8.h"

namespace starchart {

PixelBox SkyArea(const ViewGeometry& geometry) {
    PixelBox area = kInsideFrame;
    // A horizon row of 1 gives bottom 0, above top 1, so the box is empty and contains nothing; a
    // row of 250 leaves the frame's 198.
    area.bottom = std::min(area.bottom, geometry.horizonRow - 1);
    return area;
}

void PutClippedPixel(Machine& machine, int x, int y, std::uint8_t colour, const PixelBox& clip) {
    // Tested as int, before the narrowing below, so a far-off coordinate cannot wrap round into
    // clip.
    if (!clip.contains(x, y)) return;
    PutPixel(machine, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour);
}

void DrawClippedLine(Machine& machine, int x0, int y0, int x1, int y1, std::uint8_t colour, const PixelBox& clip) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // From (0,0) to (3,1), dx is 3, dy is -1 and error starts at 2; the pixels are (0,0), (1,0),
    // (2,1) and (3,1).
    int error = dx + dy;
    for (;;) {
        PutClippedPixel(machine, x0, y0, colour, clip);
        if (x0 == x1 && y0 == y1) return;
        // Both tests use this value, taken before error changes, so one pass can step in x and y
        // together.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void DrawText8x8(Machine& machine, int x, int y, std::string_view text, std::uint8_t colour, const PixelBox& clip) {
    PageWord word{{}, 0, static_cast<std::int16_t>(y), colour};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int left = x + static_cast<int>(i) * kGlyphSize;
        if (!clip.contains(left + kGlyphSize / 2, y + kGlyphSize / 2)) continue;
        // Clip is a rectangle, so the kept characters are consecutive and the first one's left
        // edge places them all.
        if (word.text.empty()) word.left = static_cast<std::int16_t>(left);
        word.text += text[i];
    }
    if (!word.text.empty()) machine.video.pageWords.words.push_back(std::move(word));

    for (const char c : text) {
        const Glyph8x8& glyph = GlyphFor(c);
        for (int row = 0; row < kGlyphSize; ++row) {
            for (int column = 0; column < kGlyphSize; ++column) {
                if (glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) {
                    PutClippedPixel(machine, x + column, y + row, colour, clip);
                }
            }
        }
        x += kGlyphSize;
    }
}

void KeepPageBeneathWords(Machine& machine, const ViewGeometry& geometry, const GraphicsPage& underStars) {
    const GraphicsPage& page = machine.video.page;
    // A word written before now is part of the page beneath: only its pixels are shown.
    machine.video.pageWords.words.clear();
    std::vector<std::uint8_t>& beneath = machine.video.pageWords.beneath;
    beneath.resize(page.size());
    // The ground runs from the horizon row to the row above the frame's, between its sides.
    const int groundTop = std::max<int>(geometry.horizonRow, kInsideFrame.top);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kScreenWidth + x;
            // Ground goes by position alone, whatever colour is drawn there.
            const bool ground = y >= groundTop && kInsideFrame.contains(x, y);
            const bool underneath = underStars[i] != 0 && page[i] == underStars[i];
            const bool mayCover = page[i] == 0 || underneath || ground;
            beneath[i] = static_cast<std::uint8_t>(page[i] | (mayCover ? PageWords::kMayCover : 0));
        }
    }
}

}  // namespace starchart
