// The coordinate grid: dim lines under the stars, the equator where the sky has it.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "overlays/coordinate_grid.h"
#include "tests/overlays/overlay_support.h"

namespace starchart::testing {
namespace {

// Each changed pixel counts as the grid's, since both charts share the same values and differ only
// in the overlay hook.
TEST(CoordinateGrid, DrawnOnlyInItsColoursUnderTheStarsAndLabelledInside) {
    const std::set<std::uint8_t> colours{kGridColour, kEquatorColour, kEclipticColour, kGridLabelColour};
    for (const ObserverValues& values :
         {Values(160, 45, 0.5), Values(90, 10, 0.3), Values(0, 40, 10), Values(200, 90, 0.1), Values(250, 30, 3)}) {
        const DrawnChart plain = Draw(values, {}, false);
        const DrawnChart grid = Draw(values, Only(&OverlaySet::grid));
        const auto changes = Changes(plain, grid);
        // The floor of 100 keeps the pixel loop below from passing on a grid that drew little or
        // nothing.
        EXPECT_GT(changes.size(), 100u) << values.azimuth;
        for (const ChangedPixel& p : changes) {
            EXPECT_TRUE(colours.contains(p.after)) << p.x << "," << p.y;
            EXPECT_LT(p.y, grid.geometry.horizonRow);
            // The page is 320 by 200, so these ranges leave out the outermost rows and columns,
            // which hold the frame.
            EXPECT_TRUE(p.x >= 1 && p.x <= 318 && p.y >= 1 && p.y <= 198);
        }
        ExpectSameStars(plain, grid);
        EXPECT_TRUE(grid.objects.empty());
    }
}

TEST(CoordinateGrid, TheEquatorCrossesTheHorizonDueEastAndDueWest) {
    // Looking due east or west the view's middle column is that point of the horizon; the
    // equator meets the horizon there at every latitude, date and hour.
    const struct {
        double latitude;
        double azimuth;
        int hour;
        double zoom;
    } cases[] = {{40, 90, 21, 1}, {40, 270, 3, 1}, {-33.9, 90, 18, 2}, {64.1, 270, 23, 0.5}, {0.5, 90, 12, 4}};
    for (const auto& c : cases) {
        // Tilted up so that the horizon runs some 50 rows below the middle.
        const double altitude = std::atan(50 / (852.857 * c.zoom)) * 180 / 3.141592653589793;
        // The tilt shrinks as the zoom grows: about 3.36 degrees at zoom 1 and 0.84 at zoom 4,
        // which puts the horizon near the same row in each case.
        ObserverValues values = Values(c.azimuth, altitude, c.zoom, c.hour);
        values.latitude = c.latitude;
        const DrawnChart grid = Draw(values, Only(&OverlaySet::grid));
        // The grid stops above the horizon row, so the row just above it is the lowest that can
        // show the equator.
        const int row = grid.geometry.horizonRow - 1;
        ASSERT_TRUE(row > 100 && row < 198) << "the horizon shows";
        std::vector<int> columns;
        for (int x = 1; x <= 318; ++x)
            if (grid.at(x, row) == kEquatorColour) columns.push_back(x);
        ASSERT_FALSE(columns.empty()) << c.latitude << " " << c.azimuth;
        // The middle of columns 0 to 319 is 159.5, so columns 157 to 162 pass.
        for (const int x : columns) EXPECT_LE(std::abs(x - 159.5), 2.5) << c.latitude << " " << c.azimuth;
    }
}

TEST(CoordinateGrid, LinesCloseUpAtHighZoomAndSpreadTowardThePoles) {
    const struct {
        double zoom, declinationDegrees;
        double rightAscension, declination;
    } cases[] = {
        {0.1, 0, 15, 10},  {0.5, 0, 15, 10},    {1, 0, 7.5, 5}, {2, 0, 2.5, 2},
        {10, 0, 0.5, 0.5}, {10, 89.5, 15, 0.5}, {1, 60, 15, 5},
    };
    for (const auto& c : cases) {
        // The table gives declinations in degrees and GridSpacingAt takes radians. At zoom 10,
        // going from declination 0 to 89.5 widens the right ascension step from 0.5 to 15 while
        // the declination step stays 0.5.
        const GridSpacing spacing = GridSpacingAt(c.zoom, c.declinationDegrees * 3.141592653589793 / 180);
        EXPECT_DOUBLE_EQ(spacing.rightAscension, c.rightAscension) << c.zoom << " " << c.declinationDegrees;
        EXPECT_DOUBLE_EQ(spacing.declination, c.declination) << c.zoom << " " << c.declinationDegrees;
    }
}

}  // namespace
}  // namespace starchart::testing
