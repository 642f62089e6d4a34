#include "chart/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "chart/star_symbols.h"
#include "chart_test_support.h"
#include "machine/graphics.h"

namespace starchart {
namespace {

using testing::ExactGeometry;
using testing::GeometryFor;
using testing::PixelAt;
using testing::ReferencePosition;
using testing::ReferenceProjection;
using testing::Star;
using testing::StarAtHorizonPosition;
using testing::StarAtProjection;
using testing::TableOf;

constexpr double kDegree = M_PI / 180;

struct Placed {
    std::int32_t index;
    double x, y;
};

std::vector<Placed> StarsInField(const StarTable& stars, const ViewGeometry& geometry) {
    std::vector<Placed> placed;
    StarProjection(geometry).forEachStarInField(stars, [&](std::int32_t index, double x, double y) {
        placed.push_back({index, x, y});
    });
    return placed;
}

ObserverValues Observer(double latitude, double longitude, double azimuth, double altitude, double zoom,
                        std::int16_t month = 12, std::int16_t day = 25, std::int16_t year = 88,
                        std::int16_t hour = 21, std::int16_t minute = 30, std::int16_t zone = 5) {
    ObserverValues values;
    values.latitude = latitude;
    values.longitude = longitude;
    values.azimuth = azimuth;
    values.altitude = altitude;
    values.zoom = zoom;
    values.month = month;
    values.day = day;
    values.year = year;
    values.hour = hour;
    values.minute = minute;
    values.zoneHours = zone;
    return values;
}

// Every star the direct formulas put in the field is there, in the same order, at the same
// position to far better than a pixel, and no other star is.
void ExpectSameAsReference(const StarTable& stars, const ViewGeometry& geometry, double tolerance = 1e-9) {
    const std::vector<Placed> placed = StarsInField(stars, geometry);
    std::size_t next = 0;
    for (std::int32_t i = 1; i <= stars.starCount(); ++i) {
        const ReferencePosition reference = ReferenceProjection(stars[i], geometry);
        if (!reference.inField) {
            ASSERT_TRUE(next == placed.size() || placed[next].index != i) << "star " << i << " is out of the field";
            continue;
        }
        ASSERT_LT(next, placed.size()) << "star " << i << " is missing";
        ASSERT_EQ(placed[next].index, i) << "star " << i << " is missing";
        EXPECT_NEAR(placed[next].x, reference.x, tolerance);
        EXPECT_NEAR(placed[next].y, reference.y, tolerance);
        // Truncated as the table and the symbols truncate them, they are the same pixels.
        ASSERT_EQ(std::trunc(placed[next].x), std::trunc(reference.x)) << "star " << i;
        ASSERT_EQ(std::trunc(placed[next].y), std::trunc(reference.y)) << "star " << i;
        ASSERT_EQ(std::trunc(placed[next].x - 0.5), std::trunc(reference.x - 0.5)) << "star " << i;
        ASSERT_EQ(std::trunc(placed[next].y - 0.5), std::trunc(reference.y - 0.5)) << "star " << i;
        ++next;
    }
    EXPECT_EQ(next, placed.size());
}

// Right ascensions as the catalogue makes them (hours and tenths of minutes) and at random.
StarTable RandomSky(std::mt19937_64& random, int count) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<StarRecord> records;
    for (int i = 0; i < count; ++i) {
        double ra = unit(random) * 2 * M_PI;
        if (i % 3 == 0) ra = (std::floor(unit(random) * 24) + std::floor(unit(random) * 600) / 600) * 0.2617993878;
        records.push_back(Star(ra, std::asin(2 * unit(random) - 1)));
    }
    return TableOf(records);
}

TEST(Projection, AgreesWithTheDirectFormulasOnARandomSky) {
    std::mt19937_64 random(1988);
    std::uniform_real_distribution<double> unit(0, 1);
    const StarTable stars = RandomSky(random, 200000);
    const double zooms[] = {0.1, 0.37, 1, 3.3, 10};
    for (int trial = 0; trial < 25; ++trial) {
        const ObserverValues values =
            Observer(180 * unit(random) - 90, 359.9 * unit(random), 359.9 * unit(random), 90 * unit(random),
                     zooms[trial % 5], static_cast<std::int16_t>(1 + trial % 12), 1 + trial,
                     static_cast<std::int16_t>(trial * 4), static_cast<std::int16_t>(trial % 24), 7, 5);
        SCOPED_TRACE(trial);
        ExpectSameAsReference(stars, GeometryFor(values));
    }
}

// Stars a hair inside and outside each edge of the field, and on pixel edges, where the last
// bit of a sine could tip a decision: they fall as the direct formulas decide. In one view
// every star's angle reaches 2 pi and has 6.283185307 taken off, in the other none does.
TEST(Projection, StarsAtTheFieldEdgesFallAsTheDirectFormulasDecide) {
    int viewsTurned = 0, viewsNotTurned = 0;
    for (const ObserverValues& values : {Observer(51.5, 0.1, 123.4, 33.3, 2.5), Observer(-20, 300, 80, 10, 7.5, 3, 1, 89, 2)}) {
        const ViewGeometry geometry = GeometryFor(values);
        std::vector<StarRecord> records;
        for (double hair : {-3e-14, -1e-15, 0.0, 1e-15, 3e-14}) {
            for (double along : {-0.1, 0.0, 0.05}) {
                const double z = values.zoom;
                records.push_back(StarAtProjection(geometry, 0.16666666666 + hair, along / z));
                records.push_back(StarAtProjection(geometry, -0.16666666666 + hair, along / z));
                records.push_back(StarAtProjection(geometry, along, 0.11666666666 + hair));
                records.push_back(StarAtProjection(geometry, along, -0.11666666666 + hair));
                // Columns 100 and 100.5, rows 50 and 50.5.
                records.push_back(StarAtProjection(geometry, (159.5 - 100) / 957 + hair, along));
                records.push_back(StarAtProjection(geometry, (159.5 - 100.5) / 957 + hair, along));
                records.push_back(StarAtProjection(geometry, along, (99.5 - 50) / 852.8571429 + hair));
                records.push_back(StarAtProjection(geometry, along, (99.5 - 50.5) / 852.8571429 + hair));
            }
        }
        int turned = 0;
        for (const StarRecord& star : records) turned += star.rightAscension + geometry.siderealOffset >= 6.283185307;
        SCOPED_TRACE(values.azimuth);
        viewsTurned += turned == static_cast<int>(records.size());
        viewsNotTurned += turned == 0;
        ExpectSameAsReference(TableOf(records), geometry, 1e-6);
    }
    EXPECT_EQ(viewsTurned, 1);
    EXPECT_EQ(viewsNotTurned, 1);
}

// value moved k units in the last place.
double Stepped(double value, int k) {
    for (int i = 0; i < std::abs(k); ++i) value = std::nextafter(value, k > 0 ? 10.0 : -10.0);
    return value;
}

// Moves the star a few units in the last place of its right ascension and declination, nearest
// first, until it meets the condition; false when it never does. A single coordinate moves a
// projection by dozens of its units in the last place, so an exact value needs both.
template <class Condition>
bool WalkStar(StarRecord& star, Condition condition) {
    const StarRecord start = star;
    for (int k = 0; k <= 120; ++k) {
        for (int raStep : {k, -k}) {
            star.rightAscension = Stepped(start.rightAscension, raStep);
            star.declination = start.declination;
            for (int j = 0; j <= 400; ++j) {
                star.declination = Stepped(start.declination, j);
                if (condition(star)) return true;
                star.declination = Stepped(start.declination, -j);
                if (condition(star)) return true;
            }
        }
    }
    return false;
}

// A star exactly on a field limit, by the direct formulas, is neither drawn nor counted; a
// star a step inside is.
TEST(Projection, AStarExactlyOnALimitIsOutside) {
    const ObserverValues values = Observer(40, 75.2, 180, 20, 1);
    const ViewGeometry geometry = GeometryFor(values);
    auto reference = [&](const StarRecord& s) { return ReferenceProjection(s, geometry); };

    StarRecord onWidthLimit = StarAtProjection(geometry, 0.16666666666, 0.01);
    ASSERT_TRUE(WalkStar(onWidthLimit, [&](const StarRecord& s) { return reference(s).u == 0.16666666666; }));
    StarRecord insideWidth = onWidthLimit;
    ASSERT_TRUE(WalkStar(insideWidth, [&](const StarRecord& s) { return reference(s).inField; }));

    StarRecord onHeightLimit = StarAtProjection(geometry, 0.02, -0.11666666666);
    ASSERT_TRUE(WalkStar(onHeightLimit, [&](const StarRecord& s) { return reference(s).v == -0.11666666666; }));
    StarRecord insideHeight = onHeightLimit;
    ASSERT_TRUE(WalkStar(insideHeight, [&](const StarRecord& s) { return reference(s).inField; }));

    const StarTable stars = TableOf({onWidthLimit, insideWidth, onHeightLimit, insideHeight});
    const std::vector<Placed> placed = StarsInField(stars, geometry);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].index, 2);
    EXPECT_NEAR(placed[0].x, 159.5 - 957 * 0.16666666666, 1e-9);
    EXPECT_EQ(placed[1].index, 4);
    EXPECT_NEAR(placed[1].y, 99.5 + 852.8571429 * 0.11666666666, 1e-9);
}

// Looking straight down the line of sight onto a star: the screen centre, recorded as
// (159, 99), and a disc anchored on the pixel up and left of the centre point.
TEST(Projection, AStarAtTheViewCentre) {
    // Latitude 0 and offset 0 put right ascension 0, declination 0 at the zenith; the view
    // looks at the zenith with an exact cosine of 0.
    const ViewGeometry geometry = ExactGeometry(0, 1, 0, 1, 0, 0, 1);
    const StarTable stars = TableOf({Star(0, 0, 0.5, 0.3)});
    const std::vector<Placed> placed = StarsInField(stars, geometry);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].x, 159.5);
    EXPECT_EQ(placed[0].y, 99.5);

    Machine machine;
    SetGraphicsMode(machine);
    PlottedTable plotted;
    PlotAllStars(machine, stars, geometry, plotted);
    ASSERT_EQ(plotted.plottedCount, 1);
    EXPECT_EQ(plotted.entry(1).starIndex, 1);
    EXPECT_EQ(plotted.entry(1).x, 159);
    EXPECT_EQ(plotted.entry(1).y, 99);
    // Magnitude 0.5: radius 2 about (159, 99).
    EXPECT_EQ(PixelAt(machine, 159, 97), 15);
    EXPECT_EQ(PixelAt(machine, 161, 99), 15);
    EXPECT_EQ(PixelAt(machine, 160, 101), 0);
    EXPECT_EQ(testing::LitPixels(machine).size(), 13u);
}

// Which way is which on the screen: up is up, and the left of the screen is the left of the
// view, east of it when looking south.
TEST(Projection, TheChartKeepsTheSkyTheRightWayRound) {
    const ObserverValues values = Observer(40, 75.2, 180, 20, 1);
    const ViewGeometry geometry = GeometryFor(values);
    const double south = M_PI, altitude = 20 * kDegree;
    const StarTable stars = TableOf({
        StarAtHorizonPosition(geometry, south, altitude + 3 * kDegree),   // above the centre
        StarAtHorizonPosition(geometry, south - 4 * kDegree, altitude),   // east of south: left
        StarAtHorizonPosition(geometry, south + 4 * kDegree, altitude),   // west: right
        StarAtHorizonPosition(geometry, 0, altitude),                     // behind the observer
    });
    const std::vector<Placed> placed = StarsInField(stars, geometry);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_NEAR(placed[0].x, 159.5, 1e-6);
    EXPECT_LT(placed[0].y, 99.5 - 40);
    EXPECT_LT(placed[1].x, 159.5 - 40);
    EXPECT_GT(placed[2].x, 159.5 + 40);
}

// The zoom the geometry carries scales the field about its centre: twice the zoom, twice the
// distance from the centre.
TEST(Projection, TheGeometrysZoomScalesTheField) {
    ViewGeometry geometry = GeometryFor(Observer(40, 75.2, 180, 20, 1));
    const StarTable stars = TableOf({StarAtProjection(geometry, 0.05, -0.02)});
    for (double zoom : {1.0, 2.0, 0.5}) {
        geometry.zoom = zoom;
        const std::vector<Placed> placed = StarsInField(stars, geometry);
        ASSERT_EQ(placed.size(), 1u) << zoom;
        EXPECT_NEAR(placed[0].x, 159.5 - 957 * 0.05 * zoom, 1e-9) << zoom;
        EXPECT_NEAR(placed[0].y, 99.5 + 852.8571429 * 0.02 * zoom, 1e-9) << zoom;
    }
    geometry.zoom = 4;  // u = 0.2 is beyond the field's half width
    EXPECT_TRUE(StarsInField(stars, geometry).empty());
}

// With the view on the zenith, the view azimuth is toward the bottom of the screen; at
// latitude 90 a star's altitude is its declination whatever the time.
TEST(Projection, ZenithViewAndThePole) {
    ObserverValues values = Observer(90, 10, 30, 90, 1);
    ViewGeometry geometry = GeometryFor(values);
    const StarRecord toward = StarAtHorizonPosition(geometry, 30 * kDegree, 86 * kDegree);
    EXPECT_NEAR(toward.declination, 86 * kDegree, 1e-10);
    const std::vector<Placed> placed = StarsInField(TableOf({toward}), geometry);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].x, 159.5, 1e-6);
    EXPECT_GT(placed[0].y, 99.5 + 40);
}

TEST(Projection, StarsBelowTheHorizonAreDrawnAndRecorded) {
    const ObserverValues values = Observer(40, 75.2, 90, 0, 1);
    const ViewGeometry geometry = GeometryFor(values);
    const StarTable stars = TableOf({StarAtHorizonPosition(geometry, 90 * kDegree, -5 * kDegree, 4.0, 0.7)});
    Machine machine;
    SetGraphicsMode(machine);
    PlottedTable plotted;
    PlotAllStars(machine, stars, geometry, plotted);
    ASSERT_EQ(plotted.plottedCount, 1);
    EXPECT_GT(plotted.entry(1).y, 100);
    EXPECT_EQ(PixelAt(machine, plotted.entry(1).x, plotted.entry(1).y), 14);
}

// The 401st and later stars are drawn and counted but not recorded; entries beyond the
// count keep what the earlier chart left.
TEST(PlotAllStars, CountsPastTheTableButRecordsTheFirst400) {
    const ObserverValues values = Observer(40, 75.2, 180, 30, 1);
    const ViewGeometry geometry = GeometryFor(values);
    std::vector<StarRecord> records;
    for (int i = 0; i < 450; ++i) {
        // A grid of dots, a few pixels apart; the last ones yellow.
        const double u = (i % 30 - 14.5) * 0.01, v = (i / 30 - 7) * 0.013;
        records.push_back(StarAtProjection(geometry, u, v, 4.0, i >= 400 ? 0.7 : 0.1));
    }
    StarTable stars = TableOf(records);
    Machine machine;
    SetGraphicsMode(machine);
    PlottedTable plotted;
    PlotAllStars(machine, stars, geometry, plotted);
    EXPECT_EQ(plotted.plottedCount, 450);
    EXPECT_EQ(plotted.recordedCount(), 400);
    for (std::int32_t k = 1; k <= 400; ++k) ASSERT_EQ(plotted.entry(k).starIndex, k);
    const ReferencePosition last = ReferenceProjection(stars[450], geometry);
    EXPECT_EQ(PixelAt(machine, static_cast<int>(last.x), static_cast<int>(last.y)), 14);

    const PlottedStar leftOver = plotted.entry(4);
    const StarTable three = TableOf({records[100], records[200], records[300]});
    PlotAllStars(machine, three, geometry, plotted);
    EXPECT_EQ(plotted.plottedCount, 3);
    EXPECT_EQ(plotted.entry(1).starIndex, 1);
    EXPECT_EQ(plotted.entry(1).x, static_cast<std::int16_t>(ReferenceProjection(records[100], geometry).x));
    EXPECT_EQ(plotted.entry(4).starIndex, leftOver.starIndex);
    EXPECT_EQ(plotted.entry(4).x, leftOver.x);
}

TEST(PlotAllStars, ALaterStarIsDrawnOverAnEarlierOne) {
    const ObserverValues values = Observer(40, 75.2, 180, 30, 1);
    const ViewGeometry geometry = GeometryFor(values);
    const StarRecord blue = StarAtProjection(geometry, 0.01, 0.01, 0.0, -0.3);
    StarRecord red = blue;
    red.magnitude = 1.0;  // a smaller disc on top of the same centre
    red.colourIndex = 1.6;
    Machine machine;
    SetGraphicsMode(machine);
    PlottedTable plotted;
    PlotAllStars(machine, TableOf({blue, red}), geometry, plotted);
    const PlottedStar at = plotted.entry(1);
    EXPECT_EQ(PixelAt(machine, at.x, at.y), 4);
    int blueLeft = 0;
    for (std::uint8_t pixel : machine.video.page) blueLeft += pixel == 1;
    EXPECT_EQ(blueLeft, 29 - 13);
}

TEST(PlotAllStars, AnEmptyTableDrawsNothing) {
    Machine machine;
    SetGraphicsMode(machine);
    PlottedTable plotted;
    plotted.plottedCount = 7;
    PlotAllStars(machine, StarTable{}, GeometryFor(ObserverValues{}), plotted);
    EXPECT_EQ(plotted.plottedCount, 0);
    EXPECT_TRUE(testing::LitPixels(machine).empty());
}

}  // namespace
}  // namespace starchart
