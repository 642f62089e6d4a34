// The chart on a terminal without pixels: every star and the cross must stay visible in
// the block symbols, whatever the terminal's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <tuple>

#include "host/terminal/chart_pictures.h"
#include "host/terminal/page_pooling.h"
#include "host/terminal/screen_layout.h"

namespace starchart {
namespace {

constexpr std::uint8_t kGreen = 2;
constexpr std::uint8_t kDarkGrey = 8;
constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kBlue = 1;

// A chart like the program's: green frame, grey ground below row 150.
GraphicsPage FramedPage() {
    GraphicsPage page{};
    for (int y = 150; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) page[y * kScreenWidth + x] = kDarkGrey;
    }
    for (int x = 0; x < kScreenWidth; ++x) page[x] = page[199 * kScreenWidth + x] = kGreen;
    for (int y = 0; y < kScreenHeight; ++y) page[y * kScreenWidth] = page[y * kScreenWidth + 319] = kGreen;
    return page;
}

void Put(GraphicsPage& page, int x, int y, std::uint8_t colour) { page[y * kScreenWidth + x] = colour; }

bool Shows(const CellGrid& grid, std::uint8_t colour) {
    return std::any_of(grid.cells.begin(), grid.cells.end(), [&](const TerminalCell& cell) {
        return cell.background == colour || (cell.glyph != U' ' && cell.foreground == colour);
    });
}

TEST(ChartArea, KeepsTheChartsShapeCentred) {
    // 80x25 cells twice as tall as wide: 25 rows of 2 give 66.7 columns for 4:3.
    ChartArea area = FitChartArea({80, 25}, false);
    EXPECT_EQ(area.rows, 25);
    EXPECT_EQ(area.columns, 67);
    EXPECT_EQ(area.column, 6);
    EXPECT_EQ(area.row, 0);
    // The last row kept free for pixel pictures.
    area = FitChartArea({80, 25}, true);
    EXPECT_EQ(area.rows, 24);
    EXPECT_EQ(area.columns, 64);
    // A tall, narrow terminal limits the width instead.
    area = FitChartArea({40, 50}, false);
    EXPECT_EQ(area.columns, 40);
    EXPECT_EQ(area.rows, 15);
    EXPECT_EQ(area.row, 17);
    // Known cells of 9x18 pixels: 720 x 450 pixels, so 600 x 450 fits.
    area = FitChartArea({80, 25, 9, 18}, false);
    EXPECT_EQ(area.columns, 67);
    area = FitChartArea({80, 25, 10, 10}, false);
    EXPECT_EQ(area.columns, 33);
}

TEST(ChartArea, MapsMouseCellsOntoChartPixels) {
    const ChartArea area{6, 0, 67, 25};
    EXPECT_EQ(ChartPixelAtCell(area, 7, 1).x, 2);  // the first cell's centre
    EXPECT_EQ(ChartPixelAtCell(area, 7, 1).y, 4);
    EXPECT_EQ(ChartPixelAtCell(area, 73, 25).x, 317);  // the last cell's centre
    EXPECT_EQ(ChartPixelAtCell(area, 73, 25).y, 196);
    EXPECT_EQ(ChartPixelAtCell(area, 40, 13).x, 160);  // the middle cell
    EXPECT_EQ(ChartPixelAtCell(area, 40, 13).y, 100);
    EXPECT_EQ(ChartPixelAtCell(area, 1, 1).x, 0);  // left of the chart: its edge
    EXPECT_EQ(ChartPixelAtCell(area, 80, 25).x, 319);
    // In pixels, with cells of 10x20: the area starts at pixel 60.
    const TerminalSize size{80, 25, 10, 20};
    EXPECT_EQ(ChartPixelAtPoint(area, size, 61, 1).x, 0);
    EXPECT_EQ(ChartPixelAtPoint(area, size, 61 + 335, 251).x, 160);
    EXPECT_EQ(ChartPixelAtPoint(area, size, 61 + 335, 251).y, 100);
    EXPECT_EQ(ChartPixelAtPoint(area, size, 800, 500).x, 319);
}

// Stars of the dimmest colour on a lattice wide enough that no two share a cell of the
// smallest terminal tested, shifted over the lattice's whole step by the offsets.
int PutStarLattice(GraphicsPage& page, int offsetX, int offsetY) {
    int stars = 0;
    for (int y = 1 + offsetY; y < 150; y += 24) {
        for (int x = 1 + offsetX; x < 319; x += 16) {
            Put(page, x, y, kBlue);
            ++stars;
        }
    }
    return stars;
}

constexpr int kLatticeStepX = 16;
constexpr int kLatticeStepY = 24;

// Any single pixel survives shrinking, at every place on the chart.
TEST(PagePooling, LosesNoStar) {
    for (const auto& [width, height] : {std::pair{134, 50}, std::pair{128, 48}, std::pair{40, 16}}) {
        for (int offsetY = 0; offsetY < kLatticeStepY; ++offsetY) {
            for (int offsetX = 0; offsetX < kLatticeStepX; ++offsetX) {
                GraphicsPage page = FramedPage();
                const int stars = PutStarLattice(page, offsetX, offsetY);
                const IndexedPicture pooled = PoolPage(page, width, height);
                EXPECT_EQ(std::count(pooled.indices.begin(), pooled.indices.end(), kBlue), stars)
                    << offsetX << "," << offsetY << " in " << width << "x" << height;
            }
        }
    }
}

TEST(PagePooling, KeepsTheFrameApartFromStarsBesideIt) {
    GraphicsPage page = FramedPage();
    Put(page, 1, 40, kWhite);
    const IndexedPicture pooled = PoolPage(page, 64, 48);
    for (int y = 0; y < pooled.height; ++y) EXPECT_EQ(pooled.at(0, y), kGreen) << y;  // the frame unbroken
    for (int x = 0; x < pooled.width; ++x) EXPECT_EQ(pooled.at(x, 0), kGreen) << x;
    int whiteAt = -1;
    for (int y = 0; y < pooled.height; ++y) {
        if (pooled.at(1, y) == kWhite) whiteAt = y;
    }
    EXPECT_NE(whiteAt, -1);
}

TEST(PagePooling, LeavesTwoColoursACellCanShow) {
    IndexedPicture picture{4, 2, {kGreen, 0, kWhite, kBlue, kWhite, kDarkGrey, kDarkGrey, kDarkGrey}};
    KeepTwoColoursPerBlock(picture, 2, 2);
    // Green and the star stay, black gives way to the star; the star and the fainter one
    // stay, the grey gives way.
    EXPECT_EQ(picture.indices,
              (std::vector<std::uint8_t>{kGreen, kWhite, kWhite, kBlue, kWhite, kWhite, kBlue, kBlue}));
}

TEST(PagePooling, EnlargesByWholeFactors) {
    GraphicsPage page{};
    Put(page, 319, 199, kWhite);
    const IndexedPicture large = EnlargePage(page, 3);
    EXPECT_EQ(large.width, 960);
    EXPECT_EQ(large.height, 600);
    EXPECT_EQ(large.at(957, 597), kWhite);
    EXPECT_EQ(large.at(956, 597), 0);
}

class ChartSymbols : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pictures = std::make_unique<ChartPictures>(); }
    static void TearDownTestSuite() { pictures.reset(); }
    static std::unique_ptr<ChartPictures> pictures;
};
std::unique_ptr<ChartPictures> ChartSymbols::pictures;

// Which of a cell's four parts (top left, top right, bottom left, bottom right) a block
// symbol inks; nothing for other glyphs.
std::optional<std::array<bool, 4>> InkedParts(char32_t glyph) {
    switch (glyph) {
        case U' ': return std::array{false, false, false, false};
        case U'\u2588': return std::array{true, true, true, true};
        case U'\u2580': return std::array{true, true, false, false};
        case U'\u2584': return std::array{false, false, true, true};
        case U'\u258C': return std::array{true, false, true, false};
        case U'\u2590': return std::array{false, true, false, true};
        case U'\u2598': return std::array{true, false, false, false};
        case U'\u259D': return std::array{false, true, false, false};
        case U'\u2596': return std::array{false, false, true, false};
        case U'\u2597': return std::array{false, false, false, true};
        case U'\u259A': return std::array{true, false, false, true};
        case U'\u259E': return std::array{false, true, true, false};
        case U'\u259B': return std::array{true, true, true, false};
        case U'\u259C': return std::array{true, true, false, true};
        case U'\u2599': return std::array{true, false, true, true};
        case U'\u259F': return std::array{false, true, true, true};
        default: return std::nullopt;
    }
}

// Whatever the parts hold, each cell shows them exactly: libchafa is handed only what a
// cell can show, and must find the symbol for it.
TEST_F(ChartSymbols, ShowEachCellsPartsExactly) {
    GraphicsPage page{};
    std::uint32_t seed = 12345;
    for (std::uint8_t& pixel : page) {
        seed = seed * 1103515245u + 12345u;
        pixel = (seed >> 16) % 97 == 0 ? static_cast<std::uint8_t>((seed >> 8) % 16) : 0;
    }
    const ChartArea area{3, 1, 40, 15};
    IndexedPicture parts = PoolPage(page, area.columns * 2, area.rows * 2);
    KeepTwoColoursPerBlock(parts, 2, 2);
    CellGrid grid(50, 20);
    pictures->drawInSymbols(page, area, grid);
    for (int row = 0; row < area.rows; ++row) {
        for (int column = 0; column < area.columns; ++column) {
            const TerminalCell& cell = grid.at(area.column + column, area.row + row);
            const auto inked = InkedParts(cell.glyph);
            ASSERT_TRUE(inked.has_value()) << std::hex << static_cast<std::uint32_t>(cell.glyph);
            for (int part = 0; part < 4; ++part) {
                const std::uint8_t expected = parts.at(column * 2 + part % 2, row * 2 + part / 2);
                EXPECT_EQ((*inked)[part] ? cell.foreground : cell.background, expected)
                    << "cell " << column << "," << row << " part " << part;
            }
        }
    }
    EXPECT_EQ(grid.at(0, 0), TerminalCell{});  // outside the area nothing is drawn
}

TEST_F(ChartSymbols, KeepEveryStarVisible) {
    for (const TerminalSize& size : {TerminalSize{80, 25}, TerminalSize{80, 24}, TerminalSize{200, 60}}) {
        const ChartArea area = FitChartArea(size, false);
        for (int offsetY = 0; offsetY < kLatticeStepY; offsetY += 5) {
            for (int offsetX = 0; offsetX < kLatticeStepX; offsetX += 3) {
                GraphicsPage page = FramedPage();
                const int stars = PutStarLattice(page, offsetX, offsetY);
                CellGrid grid(size.columns, size.rows);
                pictures->drawInSymbols(page, area, grid);
                const auto showing = std::count_if(grid.cells.begin(), grid.cells.end(), [](const TerminalCell& cell) {
                    return cell.background == kBlue || (cell.glyph != U' ' && cell.foreground == kBlue);
                });
                EXPECT_EQ(showing, stars) << offsetX << "," << offsetY << " on " << size.columns << "x" << size.rows;
            }
        }
    }
}

TEST_F(ChartSymbols, KeepTheCrossWholeOverABrightStar) {
    GraphicsPage page = FramedPage();
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            if (dx * dx + dy * dy <= 9) Put(page, 100 + dx, 60 + dy, kWhite);
        }
    }
    for (int d = -4; d <= 4; ++d) {
        Put(page, 100 + d, 60, kGreen);
        Put(page, 100, 60 + d, kGreen);
    }
    const TerminalSize size{80, 25};
    const ChartArea area = FitChartArea(size, false);
    CellGrid grid(size.columns, size.rows);
    pictures->drawInSymbols(page, area, grid);
    // The cell under the cross's centre shows green, and the star still shows around it.
    const ChartPixel corner{area.column + 100 * area.columns / 320, area.row + 60 * area.rows / 200};
    const TerminalCell centre = grid.at(corner.x, corner.y);
    EXPECT_TRUE(centre.background == kGreen || (centre.glyph != U' ' && centre.foreground == kGreen));
    EXPECT_TRUE(Shows(grid, kWhite));
}

TEST_F(ChartSymbols, PixelPicturesUseTheProtocolAsked) {
    GraphicsPage page = FramedPage();
    const ChartArea area{0, 0, 64, 24};
    const std::string sixel = pictures->drawInPixels(page, area, 10, 20, PixelProtocol::Sixel);
    EXPECT_TRUE(sixel.starts_with("\x1BP")) << sixel.substr(0, 16);
    EXPECT_NE(sixel.find('q'), std::string::npos);
    EXPECT_TRUE(sixel.ends_with("\x1B\\"));
    const std::string kitty = pictures->drawInPixels(page, area, 10, 20, PixelProtocol::Kitty);
    EXPECT_TRUE(kitty.starts_with("\x1B_G")) << kitty.substr(0, 16);
    EXPECT_TRUE(pictures->drawInPixels(page, area, 10, 20, PixelProtocol::None).empty());
}

// A sixel picture says its size in pixels in its raster attributes: "Pan;Pad;Ph;Pv.
std::pair<int, int> SixelRasterSize(const std::string& sixel) {
    const std::size_t raster = sixel.find('"');
    if (raster == std::string::npos) return {-1, -1};
    int aspectNumerator = 0, aspectDenominator = 0, width = -1, height = -1;
    std::sscanf(sixel.c_str() + raster + 1, "%d;%d;%d;%d", &aspectNumerator, &aspectDenominator, &width, &height);
    return {width, height};
}

// Whatever cell size and terminal size come in, the picture stays within what is worth
// sending; an ordinary one keeps its full size.
TEST_F(ChartSymbols, PixelPicturesStayBoundedWhateverTheCellsSize) {
    const GraphicsPage page = FramedPage();
    struct Case {
        ChartArea area;
        int cellWidth, cellHeight;
        int width, height;  // the picture's size when it is exact, 0 for "at most the bound"
    };
    for (const Case& c : {Case{{0, 0, 64, 24}, 10, 20, 640, 480}, Case{{0, 0, 64, 24}, 99999, 99999, 640, 480},
                          Case{{0, 0, 64, 24}, 256, 256, 0, 0}, Case{{0, 0, 1000, 375}, 200, 200, 0, 0}}) {
        const std::string sixel = pictures->drawInPixels(page, c.area, c.cellWidth, c.cellHeight, PixelProtocol::Sixel);
        const auto [width, height] = SixelRasterSize(sixel);
        if (c.width != 0) {
            EXPECT_EQ(width, c.width) << c.cellWidth;
            EXPECT_EQ(height, c.height) << c.cellWidth;
        } else {
            EXPECT_GE(width, kScreenWidth) << c.area.columns << " cells of " << c.cellWidth;
            EXPECT_LE(width, kLargestPictureSide) << c.area.columns << " cells of " << c.cellWidth;
            EXPECT_LE(height, kLargestPictureSide) << c.area.rows << " cells of " << c.cellHeight;
        }
    }
}

TEST(TerminalSize, WhatATerminalClaimsIsBounded) {
    struct Case {
        TerminalSize claimed, taken;
    };
    for (const Case& c : {Case{{80, 25, 10, 20}, {80, 25, 10, 20}},
                          Case{{60000, 60000, 0, 0}, {kLargestTerminalColumns, kLargestTerminalRows, 0, 0}},
                          Case{{0, -3, 8, 16}, {1, 1, 8, 16}}, Case{{300, 100, 99999, 99999}, {300, 100, 0, 0}},
                          Case{{300, 100, 8, 0}, {300, 100, 0, 0}}}) {
        const TerminalSize taken = BoundTerminalSize(c.claimed);
        EXPECT_EQ(std::tie(taken.columns, taken.rows, taken.cellWidth, taken.cellHeight),
                  std::tie(c.taken.columns, c.taken.rows, c.taken.cellWidth, c.taken.cellHeight))
            << c.claimed.columns << "x" << c.claimed.rows << " cells of " << c.claimed.cellWidth << "x"
            << c.claimed.cellHeight;
    }
}

}  // namespace
}  // namespace starchart
