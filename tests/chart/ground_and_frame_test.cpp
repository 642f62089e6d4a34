/*
 * Checks which pixels the ground and the frame claim for a given horizon row, and how a straight
 * line treats direction and slope. The first two tests draw through GroundAndFrameAt and judge the
 * page row by row with RowIs: 2 is the frame, 8 the ground and 15 what neither touched. The last
 * compares sets of lit pixels.
 */
#include "chart/ground_and_frame.h"

#include <gtest/gtest.h>

#include <set>

#include "chart_test_support.h"
#include "machine/graphics.h"

namespace starchart {
namespace {

using testing::LitPixels;
using testing::Pixel;
using testing::PixelAt;

Machine GroundAndFrameAt(std::int16_t horizonRow) {
    Machine machine;
    SetGraphicsMode(machine);
    // Stars everywhere first: what the ground and frame leave of them shows the order.
    machine.video.page.fill(15);
    ViewGeometry geometry;
    geometry.horizonRow = horizonRow;
    DrawGroundAndFrame(machine, geometry);
    return machine;
}

// The colours of a row from column 0 to 319, as runs.
bool RowIs(const Machine& machine, int y, std::uint8_t edges, std::uint8_t inside) {
    if (PixelAt(machine, 0, y) != edges || PixelAt(machine, 319, y) != edges) return false;
    for (int x = 1; x <= 318; ++x) {
        if (PixelAt(machine, x, y) != inside) return false;
    }
    return true;
}

TEST(GroundAndFrame, HorizonAtTheCentre) {
    const Machine machine = GroundAndFrameAt(100);
    EXPECT_TRUE(RowIs(machine, 0, 2, 2));
    EXPECT_TRUE(RowIs(machine, 99, 2, 15));
    // The horizon runs the full width, but the frame covers its two ends.
    EXPECT_TRUE(RowIs(machine, 100, 2, 8));
    for (int y = 101; y <= 198; ++y) ASSERT_TRUE(RowIs(machine, y, 2, 8)) << y;
    EXPECT_TRUE(RowIs(machine, 199, 2, 2));
}

TEST(GroundAndFrame, LowHorizons) {
    struct Case {
        std::int16_t horizonRow;
        int greyRows;
    };
    // Ground shows from the horizon row down to 198, so 197 leaves two grey rows and 198 leaves
    // one. At 199 the frame's bottom edge covers the horizon, and 200 and 949 lie below the page.
    for (const Case& c : {Case{197, 2}, Case{198, 1}, Case{199, 0}, Case{200, 0}, Case{949, 0}}) {
        const Machine machine = GroundAndFrameAt(c.horizonRow);
        int greyRows = 0;
        for (int y = 1; y <= 198; ++y) {
            if (RowIs(machine, y, 2, 8)) {
                ++greyRows;
                // Together with the count below, this fixes which rows are grey: two rows, both at
                // least 197, can only be 197 and 198.
                EXPECT_GE(y, c.horizonRow);
            } else {
                EXPECT_TRUE(RowIs(machine, y, 2, 15)) << y;
            }
        }
        EXPECT_EQ(greyRows, c.greyRows) << c.horizonRow;
        EXPECT_TRUE(RowIs(machine, 0, 2, 2));
        EXPECT_TRUE(RowIs(machine, 199, 2, 2));
    }
}

TEST(StraightLine, RunsEitherWayAndOnlyStraight) {
    auto drawn = [](std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2) {
        Machine machine;
        // A cleared page for each call, so the set holds this line's pixels alone.
        SetGraphicsMode(machine);
        DrawStraightLine(machine, x1, y1, x2, y2, 2);
        return LitPixels(machine);
    };
    // Both ends are drawn: columns 0 to 319 make 320 pixels, and rows 0 to 199 below make 200.
    const std::set<Pixel> bottom = drawn(0, 199, 319, 199);
    EXPECT_EQ(bottom.size(), 320u);
    EXPECT_EQ(drawn(319, 199, 0, 199), bottom);
    const std::set<Pixel> right = drawn(319, 199, 319, 0);
    EXPECT_EQ(right.size(), 200u);
    EXPECT_TRUE(right.count({319, 0}) == 1 && right.count({319, 199}) == 1);
    EXPECT_EQ(drawn(5, 5, 5, 5), (std::set<Pixel>{{5, 5}}));
    // The ends share neither a row nor a column, so nothing is drawn, not even the end points.
    EXPECT_TRUE(drawn(0, 0, 10, 10).empty());
}

}  // namespace
}  // namespace starchart
