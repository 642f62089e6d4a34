/*
 * Turns the page of colour indices into a picture, either copied as it stands or enlarged by
 * repeating its pixels.
 */
#include "chart/chart_picture.h"

#include <stdexcept>

namespace starchart {

IndexedPicture ChartPicture(const GraphicsPage& page, int scale) {
    if (scale < 1 || scale > kLargestPictureScale) throw std::invalid_argument("ChartPicture: scale out of range");
    if (scale == 1) return {kScreenWidth, kScreenHeight, {page.begin(), page.end()}};

    IndexedPicture picture;
    picture.width = kScreenWidth * scale;
    picture.height = kScreenHeight * 6 / 5 * scale;
    picture.indices.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    std::uint8_t* out = picture.indices.data();
    // At scale 2 the height is 480: row 0 takes page row 1 * 200 / 960 = 0 and row 479 takes 959 *
    // 200 / 960 = 199, so the page row stays within 0 to 199.
    for (int row = 0; row < picture.height; ++row) {
        // The centre of picture row r lies at (r + 1/2) * 200 / (240 N) page rows.
        const int pageRow = (2 * row + 1) * kScreenHeight / (2 * picture.height);
        const std::uint8_t* in = page.data() + pageRow * kScreenWidth;
        for (int column = 0; column < kScreenWidth; ++column) {
            for (int repeat = 0; repeat < scale; ++repeat) *out++ = in[column];
        }
    }
    return picture;
}

}  // namespace starchart
