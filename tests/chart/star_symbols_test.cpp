#include "chart/star_symbols.h"

#include <gtest/gtest.h>

#include <set>

#include "chart_test_support.h"
#include "machine/graphics.h"

namespace starchart {
namespace {

using testing::LitPixels;
using testing::Pixel;
using testing::PixelAt;

// Draws one star of this magnitude and colour index at (x, y) on a cleared page.
Machine DrawnStar(double magnitude, double colourIndex, double x, double y, StarDrawing* after = nullptr) {
    Machine machine;
    SetGraphicsMode(machine);
    StarDrawing drawing;
    drawing.currentStar.magnitude = magnitude;
    drawing.currentStar.colourIndex = colourIndex;
    drawing.starScreenX = x;
    drawing.starScreenY = y;
    DrawStar(machine, drawing);
    if (after != nullptr) *after = drawing;
    return machine;
}

std::set<Pixel> Shifted(const std::set<Pixel>& shape, int dx, int dy) {
    std::set<Pixel> moved;
    for (auto [x, y] : shape) moved.insert({x + dx, y + dy});
    return moved;
}

TEST(StarColour, FollowsTheColourIndexBands) {
    struct Case {
        double colourIndex;
        std::int16_t colour;
    };
    for (const Case& c : {Case{-0.5, 1}, Case{-0.2001, 1}, Case{-0.2, 9}, Case{-0.01, 9}, Case{0, 15}, Case{0.49, 15},
                          Case{0.5, 14}, Case{0.99, 14}, Case{1.0, 12}, Case{1.49, 12}, Case{1.5, 4}, Case{3.2, 4}}) {
        EXPECT_EQ(StarColourFor(c.colourIndex), c.colour) << c.colourIndex;
        // Discs and the symbols of classes 1 to 5 all take the colour-index colour.
        for (double magnitude : {-1.0, 1.3, 2.0, 3.0, 3.5, 4.0}) {
            const Machine machine = DrawnStar(magnitude, c.colourIndex, 100.7, 50.2);
            EXPECT_EQ(PixelAt(machine, 100, 50), c.colour) << magnitude;
        }
    }
}

TEST(StarSymbols, FaintStarsAreGreyDots) {
    struct Case {
        double magnitude;
        std::uint8_t colour;
    };
    for (const Case& c : {Case{3.209, 14}, Case{4.0, 14}, Case{4.714, 14}, Case{4.715, 7}, Case{5.0, 7}, Case{5.468, 8},
                          Case{6.0, 8}, Case{9.9, 8}, Case{9e9, 8}}) {
        const Machine machine = DrawnStar(c.magnitude, 0.7, 100.7, 50.2);
        EXPECT_EQ(LitPixels(machine), (std::set<Pixel>{{100, 50}})) << c.magnitude;
        EXPECT_EQ(PixelAt(machine, 100, 50), c.colour) << c.magnitude;
    }
}

// Each symbol's pixels about a star at (100.7, 50.2): the dot and the pair in y take the
// position itself, the rest the position less half a pixel, (100, 49).
TEST(StarSymbols, EachClassHasItsPixels) {
    const std::set<Pixel> plus{{100, 48}, {99, 49}, {100, 49}, {101, 49}, {100, 50}};
    const std::set<Pixel> pinwheel{{100, 49}, {101, 49}, {100, 50}, {101, 50},
                                   {100, 48}, {102, 49}, {101, 51}, {99, 50}};
    struct Case {
        double magnitude;
        std::set<Pixel> pixels;
        std::int16_t sizeClass;
    };
    for (const Case& c :
         {Case{1.19, plus, 0}, Case{1.2, pinwheel, 1}, Case{1.702, pinwheel, 1},
          Case{1.703, {{100, 49}, {101, 49}, {100, 50}, {101, 50}}, 2},
          Case{2.455, {{100, 49}, {101, 49}, {100, 50}, {101, 50}}, 2}, Case{2.456, {{100, 50}, {101, 50}}, 3},
          Case{3.208, {{100, 50}, {101, 50}}, 3}, Case{3.209, {{100, 50}}, 4}, Case{3.962, {{100, 50}}, 4}}) {
        StarDrawing drawing;
        const Machine machine = DrawnStar(c.magnitude, 0.2, 100.7, 50.2, &drawing);
        EXPECT_EQ(LitPixels(machine), c.pixels) << c.magnitude;
        EXPECT_EQ(drawing.sizeClass, c.sizeClass) << c.magnitude;
    }
}

TEST(StarSymbols, DiscsGrowWithBrightness) {
    struct Case {
        double magnitude;
        std::int16_t radius;
        std::size_t pixels;
    };
    for (const Case& c : {Case{1.19, 1, 5}, Case{1.151, 1, 5}, Case{1.149, 2, 13}, Case{1.0, 2, 13}, Case{0.27, 2, 13},
                          Case{0.269, 3, 29}, Case{0.0, 3, 29}, Case{-0.356, 4, 49}, Case{-0.84, 5, 81},
                          Case{-1.46, 6, 113}, Case{-1.86, 7, 149}}) {
        EXPECT_EQ(DiscRadiusFor(c.magnitude), c.radius) << c.magnitude;
        const Machine machine = DrawnStar(c.magnitude, 0.2, 160.2, 100.9);
        const std::set<Pixel> lit = LitPixels(machine);
        EXPECT_EQ(lit.size(), c.pixels) << c.magnitude;
        // Centred on (159, 100), symmetric about it.
        for (auto [x, y] : lit) EXPECT_TRUE(lit.count({2 * 159 - x, 2 * 100 - y}) == 1) << c.magnitude;
        EXPECT_TRUE(lit.count({159 + c.radius, 100}) == 1 && lit.count({159 + c.radius + 1, 100}) == 0);
    }
}

// Beyond magnitude -7.9 the radius stays at 127, which the 16-bit disc test still holds.
TEST(StarSymbols, TheBrightestDiscsStopAtRadius127) {
    EXPECT_EQ(DiscRadiusFor(-7.8), 123);
    EXPECT_EQ(DiscRadiusFor(-7.86), 126);
    EXPECT_EQ(DiscRadiusFor(-7.9), 127);
    EXPECT_EQ(DiscRadiusFor(-12), 127);
    EXPECT_EQ(DiscRadiusFor(-1e30), 127);
    const Machine machine = DrawnStar(-50, 0.2, 160.2, 100.9);
    // The disc covers the page but for the corners beyond 127 pixels of (159, 100).
    EXPECT_EQ(PixelAt(machine, 159, 0), 15);
    EXPECT_EQ(PixelAt(machine, 159 + 127, 100), 15);
    EXPECT_EQ(PixelAt(machine, 159 + 128, 100), 0);
    EXPECT_EQ(PixelAt(machine, 0, 0), 0);
}

TEST(StarSymbols, PiecesOffTheScreenAreDroppedOneByOne) {
    // x 0.3: the anchor trunc(-0.2) is column 0, not -1.
    EXPECT_EQ(LitPixels(DrawnStar(3.0, 0.2, 0.3, 50.2)), (std::set<Pixel>{{0, 50}, {1, 50}}));
    EXPECT_EQ(LitPixels(DrawnStar(2.0, 0.2, 0.3, 50.2)), (std::set<Pixel>{{0, 49}, {1, 49}, {0, 50}, {1, 50}}));
    // A pinwheel anchored on column 0 loses only its pixel at column -1; one on row 198 only
    // its pixel on row 200.
    const std::set<Pixel> pinwheel{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 0}, {3, 1}, {2, 3}, {0, 2}};
    std::set<Pixel> left = Shifted(pinwheel, -1, 48);
    left.erase({-1, 50});
    EXPECT_EQ(LitPixels(DrawnStar(1.5, 0.2, 1.2, 50.2)), left);
    std::set<Pixel> bottom = Shifted(pinwheel, 99, 197);
    bottom.erase({101, 200});
    EXPECT_EQ(LitPixels(DrawnStar(1.5, 0.2, 100.7, 198.7)), bottom);
    // A disc in the corner is cut at both edges, nothing wraps to the far side.
    const std::set<Pixel> corner = LitPixels(DrawnStar(-1.46, 0.2, 318.9, 0.2));
    // Radius 6 about (318, 0): the part with x <= 319 and y >= 0.
    EXPECT_EQ(corner.size(), 41u);
    for (auto [x, y] : corner) EXPECT_TRUE(x >= 312 && y <= 6) << x << "," << y;
}

TEST(StarSymbols, PlotPointWritesOnlyOnTheScreen) {
    Machine machine;
    SetGraphicsMode(machine);
    StarDrawing drawing;
    drawing.starColour = 14;
    for (auto [x, y] : {Pixel{-1, 0}, Pixel{320, 0}, Pixel{0, -1}, Pixel{0, 200}, Pixel{-32768, 32767}}) {
        PlotPoint(machine, drawing, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    }
    EXPECT_TRUE(LitPixels(machine).empty());
    PlotPoint(machine, drawing, 319, 199);
    EXPECT_EQ(PixelAt(machine, 319, 199), 14);
}

TEST(StarSymbols, TheDotLeavesTheAnchorAlone) {
    Machine machine;
    SetGraphicsMode(machine);
    StarDrawing drawing;
    drawing.glyphX = 17;
    drawing.glyphY = 23;
    drawing.starScreenX = 200.9;
    drawing.starScreenY = 10.9;
    DrawDot(machine, drawing);
    EXPECT_EQ(drawing.glyphX, 17);
    EXPECT_EQ(drawing.glyphY, 23);
}

}  // namespace
}  // namespace starchart
