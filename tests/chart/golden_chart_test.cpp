// Whole charts from small catalogues and setups, read by the program's own readers and
// drawn by DrawChart: each page is pinned by a checksum, and a few pixels and table
// entries, worked out independently of this code, say what the page shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/star_catalogue.h"
#include "chart/chart.h"
#include "chart_test_support.h"
#include "setup/setup_file.h"

namespace starchart {
namespace {

using testing::PageChecksum;
using testing::PixelAt;

struct Chart {
    StarTable stars;
    SetupFields fields;
    ObserverValues values;
    ViewGeometry geometry;
    PlottedTable plotted;
    Machine machine;
};

Chart DrawFixture(const std::string& name) {
    const std::filesystem::path directory = std::filesystem::path(STARCHART_FIXTURES) / "chart" / name;
    Chart chart;
    chart.stars = ReadStarCatalogueFile(directory / "STARS.DAT");
    LoadSetup(directory / "SETUP", chart.fields, chart.values);
    DrawChart(chart.machine, chart.stars, chart.values, chart.geometry, chart.plotted);
    return chart;
}

struct Entry {
    std::int32_t starIndex;
    std::int16_t x, y;
};

void ExpectEntries(const PlottedTable& plotted, const std::vector<Entry>& expected) {
    ASSERT_EQ(plotted.plottedCount, static_cast<std::int32_t>(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const PlottedStar& entry = plotted.entry(static_cast<std::int32_t>(k + 1));
        EXPECT_EQ(entry.starIndex, expected[k].starIndex) << "entry " << k + 1;
        EXPECT_EQ(entry.x, expected[k].x) << "entry " << k + 1;
        EXPECT_EQ(entry.y, expected[k].y) << "entry " << k + 1;
    }
}

void ExpectGreenCorners(const Machine& machine) {
    for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 199}, {319, 199}, {0, 100}, {160, 0}}) {
        EXPECT_EQ(PixelAt(machine, x, y), 2) << x << "," << y;
    }
}

// Orion from latitude 40 on a December evening, 40 degrees up in the south-east; the
// horizon lies below the chart.
TEST(GoldenChart, Orion) {
    const Chart chart = DrawFixture("orion");
    EXPECT_EQ(chart.geometry.horizonRow, 385);
    ExpectEntries(chart.plotted, {{1, 112, 57},
                                  {2, 223, 109},
                                  {3, 159, 41},
                                  {4, 171, 81},
                                  {5, 168, 88},
                                  {6, 164, 96},
                                  {7, 179, 141},
                                  {8, 132, 29},
                                  {14, 210, 10},
                                  {15, 189, 86},
                                  {16, 185, 112},
                                  {17, 184, 121},
                                  {18, 169, 98},
                                  {19, 163, 62}});
    const Machine& m = chart.machine;
    // Betelgeuse, magnitude 0.5 and B-V 1.85: a red disc of radius 2 about (111, 57).
    EXPECT_EQ(PixelAt(m, 111, 57), 4);
    EXPECT_EQ(PixelAt(m, 113, 57), 4);
    EXPECT_EQ(PixelAt(m, 112, 58), 4);
    EXPECT_EQ(PixelAt(m, 113, 59), 0);
    // Rigel, 0.1 and -0.03: light blue, radius 3 about (222, 109).
    EXPECT_EQ(PixelAt(m, 225, 109), 9);
    EXPECT_EQ(PixelAt(m, 226, 109), 0);
    // Bellatrix, 1.6 and -0.22: a blue pinwheel on (159, 40).
    for (auto [x, y] : {std::pair{159, 39}, {161, 40}, {160, 42}, {158, 41}, {160, 41}}) EXPECT_EQ(PixelAt(m, x, y), 1);
    EXPECT_EQ(PixelAt(m, 158, 39), 0);
    // Pi-3, 3.2 and 0.45: a white pair on row 10. Lambda, 3.4: a light blue dot.
    EXPECT_EQ(PixelAt(m, 209, 10), 15);
    EXPECT_EQ(PixelAt(m, 210, 10), 15);
    EXPECT_EQ(PixelAt(m, 132, 29), 9);
    // The faint ones are grey whatever their colour: 4.8 light, 5.9 dark.
    EXPECT_EQ(PixelAt(m, 184, 121), 7);
    EXPECT_EQ(PixelAt(m, 163, 62), 8);
    ExpectGreenCorners(m);
    EXPECT_EQ(testing::CountPixels(m, 8), 1);
    EXPECT_EQ(PageChecksum(m.video.page), 0x838fe6805a943ec2ull);
}

// The southern sky from Sydney on 1 March of year 0, the day after its leap day, low over
// the south-west: Canopus, below the horizon, is recorded but covered by the ground.
TEST(GoldenChart, SouthernSkyOverTheGround) {
    const Chart chart = DrawFixture("south");
    EXPECT_EQ(chart.geometry.horizonRow, 124);
    // The latitude field holds four characters: "-33.9" is read as -33.
    EXPECT_EQ(chart.values.latitude, -33);
    ExpectEntries(chart.plotted, {{1, 192, 38},
                                  {2, 207, 32},
                                  {3, 214, 41},
                                  {4, 206, 47},
                                  {5, 201, 42},
                                  {8, 76, 137},
                                  {9, 135, 74},
                                  {12, 172, 30},
                                  {13, 177, 27},
                                  {14, 247, 42}});
    const Machine& m = chart.machine;
    EXPECT_EQ(PixelAt(m, 76, 137), 8);
    for (int x = 1; x <= 318; ++x) {
        ASSERT_EQ(PixelAt(m, x, 124), 8) << x;
        ASSERT_EQ(PixelAt(m, x, 198), 8) << x;
    }
    EXPECT_EQ(PixelAt(m, 0, 124), 2);
    // Acrux, 0.8 and -0.24: a blue disc of radius 2; Gamma Crucis, 1.6 and 1.59: a red
    // pinwheel; Epsilon, 3.6 and 1.42: a light red dot.
    EXPECT_EQ(PixelAt(m, 194, 38), 1);
    EXPECT_EQ(PixelAt(m, 214, 40), 4);
    EXPECT_EQ(PixelAt(m, 201, 42), 12);
    ExpectGreenCorners(m);
    EXPECT_EQ(PageChecksum(m.video.page), 0x9ae7e9b70de93dfeull);
}

// 500 stars round the pole seen from the pole: all drawn, the first 400 recorded.
TEST(GoldenChart, MoreStarsThanTheTableHolds) {
    const Chart chart = DrawFixture("crowded");
    EXPECT_EQ(chart.plotted.plottedCount, 500);
    EXPECT_EQ(chart.plotted.recordedCount(), 400);
    for (std::int32_t k = 1; k <= 400; ++k) ASSERT_EQ(chart.plotted.entry(k).starIndex, k);
    ExpectGreenCorners(chart.machine);
    EXPECT_EQ(PageChecksum(chart.machine.video.page), 0x32812d4c1c2f5e62ull);
}

}  // namespace
}  // namespace starchart
