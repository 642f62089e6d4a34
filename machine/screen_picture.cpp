/*
 * Turns video memory into a picture of one colour index per pixel, and resizes such pictures.
 * DrawScreen sets the picture's size from the mode before anything is drawn, because DrawText and
 * the layer both work out their positions from it. The layer goes into the picture and never back
 * into the page.
 */
#include "machine/screen_picture.h"

#include <algorithm>

#include "machine/font_8x16.h"

namespace starchart {

namespace {

void DrawText(const VideoMemory& video, IndexedPicture& picture) {
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < kTextColumns; ++column) {
            const TextCell& cell = video.cells[row * kTextColumns + column];
            const auto foreground = static_cast<std::uint8_t>(cell.attribute & 0x0F);
            // The whole upper half is the background, with no bit set aside for blinking: 0x1F is
            // colour 15 on colour 1.
            const auto background = static_cast<std::uint8_t>(cell.attribute >> 4);
            const Glyph8x16& glyph = kFont8x16[cell.character];
            for (int line = 0; line < 16; ++line) {
                const std::uint8_t bits = glyph[line];
                std::uint8_t* out =
                    &picture.indices[static_cast<std::size_t>(row * 16 + line) * picture.width + column * 8];
                // The highest bit of a glyph's line is its leftmost pixel.
                for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) != 0 ? foreground : background;
            }
        }
    }
}

}  // namespace

void DrawScreen(const VideoMemory& video, IndexedPicture& picture) {
    const bool text = video.mode == VideoMode::Text;
    picture.width = text ? kTextPixelWidth : kScreenWidth;
    picture.height = text ? kTextPixelHeight : kScreenHeight;
    picture.indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
    if (text) {
        DrawText(video, picture);
    } else {
        std::transform(video.page.begin(), video.page.end(), picture.indices.begin(),
                       [](std::uint8_t index) { return static_cast<std::uint8_t>(index & 0x0F); });
        // Drawn last, since the copy above would overwrite it.
        DrawScreenLayer(video.layer, picture);
    }
}

IndexedPicture ScaleNearest(const IndexedPicture& source, int width, int height) {
    IndexedPicture scaled{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
    std::vector<int> columns(static_cast<std::size_t>(width));
    // x stays below width, so the column stays below source.width: from 320 to 640, x = 639 takes
    // column 319. The table spares this division on the later rows.
    for (int x = 0; x < width; ++x) columns[x] = static_cast<int>(static_cast<long long>(x) * source.width / width);
    for (int y = 0; y < height; ++y) {
        const int sourceRow = static_cast<int>(static_cast<long long>(y) * source.height / height);
        for (int x = 0; x < width; ++x) {
            scaled.indices[static_cast<std::size_t>(y) * width + x] = source.at(columns[x], sourceRow);
        }
    }
    return scaled;
}

}  // namespace starchart
