#include "chart/projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "chart/star_symbols.h"
#include "chart_test_support.h"
#include "machine/graphics.h"

namespace starchart {
namespace {

using testing::ExactGeometry;
using testing::PixelAt;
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
                        std::int16_t month = 12, std::int16_t day = 25, std::int16_t year = 88, std::int16_t hour = 21,
                        std::int16_t minute = 30, std::int16_t zone = 5) {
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

// Every star the direct formulas put in the field is placed, in the same order, at the same
// position to far better than a pixel, and no other star is.
void ExpectPlacedAsDirect(const std::vector<Placed>& placed, const StarTable& stars, const ViewGeometry& geometry,
                          double tolerance) {
    const StarProjection projection(geometry);
    std::size_t next = 0;
    for (std::int32_t i = 1; i <= stars.starCount(); ++i) {
        const ScreenPosition direct = projection.projectDirectly(stars[i]);
        if (!direct.inField) {
            ASSERT_TRUE(next == placed.size() || placed[next].index != i) << "star " << i << " is out of the field";
            continue;
        }
        ASSERT_LT(next, placed.size()) << "star " << i << " is missing";
        ASSERT_EQ(placed[next].index, i) << "star " << i << " is missing";
        EXPECT_NEAR(placed[next].x, direct.x, tolerance);
        EXPECT_NEAR(placed[next].y, direct.y, tolerance);
        // Truncated as the table and the symbols truncate them, they are the same pixels.
        ASSERT_EQ(std::trunc(placed[next].x), std::trunc(direct.x)) << "star " << i;
        ASSERT_EQ(std::trunc(placed[next].y), std::trunc(direct.y)) << "star " << i;
        ASSERT_EQ(std::trunc(placed[next].x - 0.5), std::trunc(direct.x - 0.5)) << "star " << i;
        ASSERT_EQ(std::trunc(placed[next].y - 0.5), std::trunc(direct.y - 0.5)) << "star " << i;
        ++next;
    }
    EXPECT_EQ(next, placed.size());
}

// So in a table's first chart, which looks at the stars in table order, and in every later
// one, which looks at them in sky order.
void ExpectSameAsDirect(const StarTable& stars, const ViewGeometry& geometry, double tolerance = 1e-9) {
    {
        SCOPED_TRACE("a first chart");
        ExpectPlacedAsDirect(StarsInField(TableOf(stars.records()), geometry), stars, geometry, tolerance);
    }
    SCOPED_TRACE("a later chart");
    stars.skyOrder();
    ExpectPlacedAsDirect(StarsInField(stars, geometry), stars, geometry, tolerance);
}

// Right ascensions as the catalogue makes them (hours and tenths of minutes) and at random.
std::vector<StarRecord> RandomStars(std::mt19937_64& random, int count) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<StarRecord> records;
    for (int i = 0; i < count; ++i) {
        double ra = unit(random) * 2 * M_PI;
        if (i % 3 == 0) ra = (std::floor(unit(random) * 24) + std::floor(unit(random) * 600) / 600) * 0.2617993878;
        records.push_back(Star(ra, std::asin(2 * unit(random) - 1)));
    }
    return records;
}

StarTable RandomSky(std::mt19937_64& random, int count) { return TableOf(RandomStars(random, count)); }

// An observer anywhere, looking anywhere above the horizon, on a date and at an hour the trial picks.
ObserverValues RandomView(std::mt19937_64& random, int trial, double zoom) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double latitude = 180 * unit(random) - 90, longitude = 359.9 * unit(random);
    const double azimuth = 359.9 * unit(random), altitude = 90 * unit(random);
    return Observer(latitude, longitude, azimuth, altitude, zoom, static_cast<std::int16_t>(1 + trial % 12),
                    static_cast<std::int16_t>(1 + trial), static_cast<std::int16_t>(trial * 4),
                    static_cast<std::int16_t>(trial % 24), 7, 5);
}

TEST(Projection, AgreesWithTheDirectFormulasOnARandomSky) {
    std::mt19937_64 random(1988);
    const StarTable stars = RandomSky(random, 200000);
    const double zooms[] = {0.1, 0.37, 1, 3.3, 10};
    for (int trial = 0; trial < 25; ++trial) {
        const ObserverValues values = RandomView(random, trial, zooms[trial % 5]);
        SCOPED_TRACE(trial);
        ExpectSameAsDirect(stars, ViewGeometryOf(values));
    }
}

// Stars a hair inside and outside each edge of the field, and on pixel edges, where the last
// bit of a sine could tip a decision: they fall as the direct formulas decide. In one view
// every star's angle reaches 2 pi and has 6.283185307 taken off, in the other none does.
TEST(Projection, StarsAtTheFieldEdgesFallAsTheDirectFormulasDecide) {
    int viewsTurned = 0, viewsNotTurned = 0;
    for (const ObserverValues& values :
         {Observer(51.5, 0.1, 123.4, 33.3, 2.5), Observer(-20, 300, 80, 10, 7.5, 3, 1, 89, 2)}) {
        const ViewGeometry geometry = ViewGeometryOf(values);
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
        ExpectSameAsDirect(TableOf(records), geometry, 1e-6);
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

// A star exactly on a field limit is neither drawn nor counted; a star a step inside is.
// Latitude 0 and offset 0 with the view on the zenith, all its sines and cosines exact, work
// out by hand: a star on the equator at right ascension h has u = -sin h / cos h, and one at
// right ascension 0 and declination d has v = -sin d / cos d, to the last bit.
TEST(Projection, AStarExactlyOnALimitIsOutside) {
    const ViewGeometry geometry = ExactGeometry(0, 1, 0, 1, 0, 0, 1);
    const auto u = [](const StarRecord& s) { return -std::sin(s.rightAscension) / std::cos(s.rightAscension); };
    const auto v = [](const StarRecord& s) { return -std::sin(s.declination) / std::cos(s.declination); };

    // Near the limit a step of the angle moves u by less than a unit in its last place, so
    // some angle gives the limit exactly.
    StarRecord onWidthLimit = Star(std::atan(0.16666666666), 0);
    ASSERT_TRUE(
        WalkStar(onWidthLimit, [&](const StarRecord& s) { return s.declination == 0 && u(s) == -0.16666666666; }));
    StarRecord insideWidth = onWidthLimit;
    insideWidth.rightAscension = Stepped(onWidthLimit.rightAscension, -1);
    ASSERT_GT(u(insideWidth), -0.16666666666);

    StarRecord onHeightLimit = Star(0, std::atan(0.11666666666));
    ASSERT_TRUE(
        WalkStar(onHeightLimit, [&](const StarRecord& s) { return s.rightAscension == 0 && v(s) == -0.11666666666; }));
    StarRecord insideHeight = onHeightLimit;
    insideHeight.declination = Stepped(onHeightLimit.declination, -1);
    ASSERT_GT(v(insideHeight), -0.11666666666);

    const StarTable stars = TableOf({onWidthLimit, insideWidth, onHeightLimit, insideHeight});
    const std::vector<Placed> placed = StarsInField(stars, geometry);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].index, 2);
    EXPECT_NEAR(placed[0].x, 159.5 + 957 * 0.16666666666, 1e-9);
    EXPECT_EQ(placed[1].index, 4);
    EXPECT_NEAR(placed[1].y, 99.5 + 852.8571429 * 0.11666666666, 1e-9);
    for (std::int32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(StarProjection(geometry).projectDirectly(stars[i]).inField, i % 2 == 0) << "star " << i;
    }
}

// Positions computed once by another way than the chart's (ERFA's hour angle to azimuth and
// altitude, and its projection onto the plane touching the sky at the view's centre; see
// erfa_projection_cases.py): the direct formulas and the chart's walk put each star there,
// or leave it out.
struct IndependentCase {
    struct View {
        double latitude, azimuth, altitude;  // degrees
        double offset, zoom;
    } view;
    double rightAscension, declination;
    bool inField;
    double x, y;
};

const IndependentCase kIndependentCases[] = {
    {{40.0, 180.0, 20.0, 1.234, 1.0}, 5.060600005469429, -0.503573905513385, true, 149.930000000, 82.442857142},
    {{40.0, 180.0, 20.0, 1.234, 1.0}, 4.871510462053024, -0.4672292666585224, true, 312.620000000, 56.857142855},
    {{40.0, 180.0, 20.0, 1.234, 1.0}, 5.171122546566773, -0.6197394245389365, true, 63.800000000, 184.785714290},
    {{40.0, 180.0, 20.0, 1.234, 1.0}, 5.243019781758793, -0.515451715327683, false, 0.000000000, 0.000000000},
    {{40.0, 180.0, 20.0, 1.234, 1.0}, 5.049185307179586, -0.6430277016166374, false, 0.000000000, 0.000000000},
    {{40.0, 180.0, 20.0, 1.234, 1.0}, 1.9075926535897931, 1.1726646259971647, false, 0.000000000, 0.000000000},
    {{-33.9, 200.0, 8.0, 5.9, 0.2}, 2.2029522485259623, -1.2673537813509963, true, 15.950000000, 14.214285710},
    {{-33.9, 200.0, 8.0, 5.9, 0.2}, 4.14039821985849, -0.475599804691024, true, 207.350000000, 193.314285719},
    {{-33.9, 200.0, 8.0, 5.9, 0.2}, 4.223085336950225, -1.0159645143781026, true, 159.500000000, 99.500000000},
    {{-33.9, 200.0, 8.0, 5.9, 0.2}, 2.497745527810451, -1.04870038085399, false, 0.000000000, 0.000000000},
    {{-33.9, 200.0, 8.0, 5.9, 0.2}, 0.7960181942381617, 0.6190919485446174, false, 0.000000000, 0.000000000},
    {{90.0, 30.0, 90.0, 0.5, 1.0}, 5.259586531581288, 1.4711276743037347, true, 159.500000000, 14.214285710},
    {{90.0, 30.0, 90.0, 0.5, 1.0}, 0.7921762143234621, 1.4477282646645768, true, 274.340000000, 125.085714287},
    {{90.0, 30.0, 90.0, 0.5, 1.0}, 4.852615746212516, 1.4451447442375036, true, 111.650000000, 0.568571424},
    {{90.0, 30.0, 90.0, 0.5, 1.0}, 5.259586531581288, 0.29999999999999993, false, 0.000000000, 0.000000000},
    {{0.0, 90.0, 0.0, 3.0, 10.0}, 4.85378163397715, 9.999999766676134e-05, true, 158.543000000, 97.794285714},
    {{0.0, 90.0, 0.0, 3.0, 10.0}, 4.8429820776089425, -0.01599766721188765, true, 312.620000000, 5.685714281},
    {{0.0, 90.0, 0.0, 3.0, 10.0}, 4.853981633974483, 0.016668456121420157, false, 0.000000000, 0.000000000},
    {{0.0, 90.0, 0.0, 3.0, 10.0}, 2.0123889803846895, -1.7549246602745153e-16, false, 0.000000000, 0.000000000},
    {{51.5, 0.0, 45.0, 0.0, 2.5}, 3.141592653589793, 1.5013215636863007, true, 159.500000000, 5.685714281},
    {{51.5, 0.0, 45.0, 0.0, 2.5}, 3.4612779344059232, 1.4177167075785417, true, 44.660000000, 167.728571432},
    {{51.5, 0.0, 45.0, 0.0, 2.5}, 1.2558232391247198e-16, -0.37195176201781693, false, 0.000000000, 0.000000000},
    {{-10.0, 300.0, 65.0, 4.4, 0.1}, 1.6050585076372137, -1.0417865518604477, true, 6.380000000, 5.685714281},
    {{-10.0, 300.0, 65.0, 4.4, 0.1}, 1.4271682463187156, 1.11344735291107, true, 303.050000000, 184.785714290},
    {{-10.0, 300.0, 65.0, 4.4, 0.1}, 2.178203923808816, -0.5431388162835676, true, 130.790000000, 1.421428567},
    {{-10.0, 300.0, 65.0, 4.4, 0.1}, 1.9277297940312028, -0.8761513926822098, false, 0.000000000, 0.000000000},
    {{-10.0, 300.0, 65.0, 4.4, 0.1}, 3.2075838218361366, -0.5488751496650015, false, 0.000000000, 0.000000000},
};

TEST(Projection, PlacesStarsWhereAnIndependentComputationDoes) {
    constexpr double kRadiansPerDegree = M_PI / 180;
    for (const IndependentCase& c : kIndependentCases) {
        SCOPED_TRACE(::testing::Message() << "view " << c.view.latitude << " " << c.view.azimuth << " "
                                          << c.view.altitude << ", star " << c.rightAscension << " " << c.declination);
        const double latitude = c.view.latitude * kRadiansPerDegree;
        const double azimuth = c.view.azimuth * kRadiansPerDegree;
        const double altitude = c.view.altitude * kRadiansPerDegree;
        ViewGeometry geometry = ExactGeometry(c.view.offset, std::cos(latitude), std::sin(latitude), std::cos(azimuth),
                                              std::sin(azimuth), std::cos(altitude), std::sin(altitude));
        geometry.zoom = c.view.zoom;
        const StarRecord star = Star(c.rightAscension, c.declination);

        const ScreenPosition direct = StarProjection(geometry).projectDirectly(star);
        const std::vector<Placed> placed = StarsInField(TableOf({star}), geometry);
        ASSERT_EQ(direct.inField, c.inField);
        ASSERT_EQ(placed.size(), c.inField ? 1u : 0u);
        if (!c.inField) continue;
        // Within a hundred-thousandth of a pixel: the chart's 6.283185307 for a turn is a
        // hair short of 2 pi, which the widest zoom shows as a millionth of a pixel.
        EXPECT_NEAR(direct.x, c.x, 1e-5);
        EXPECT_NEAR(direct.y, c.y, 1e-5);
        EXPECT_NEAR(placed[0].x, c.x, 1e-5);
        EXPECT_NEAR(placed[0].y, c.y, 1e-5);
    }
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
    const ViewGeometry geometry = ViewGeometryOf(values);
    const double south = M_PI, altitude = 20 * kDegree;
    const StarTable stars = TableOf({
        StarAtHorizonPosition(geometry, south, altitude + 3 * kDegree),  // above the centre
        StarAtHorizonPosition(geometry, south - 4 * kDegree, altitude),  // east of south: left
        StarAtHorizonPosition(geometry, south + 4 * kDegree, altitude),  // west: right
        StarAtHorizonPosition(geometry, 0, altitude),                    // behind the observer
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
    ViewGeometry geometry = ViewGeometryOf(Observer(40, 75.2, 180, 20, 1));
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
    ViewGeometry geometry = ViewGeometryOf(values);
    const StarRecord toward = StarAtHorizonPosition(geometry, 30 * kDegree, 86 * kDegree);
    EXPECT_NEAR(toward.declination, 86 * kDegree, 1e-10);
    const std::vector<Placed> placed = StarsInField(TableOf({toward}), geometry);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].x, 159.5, 1e-6);
    EXPECT_GT(placed[0].y, 99.5 + 40);
}

TEST(Projection, StarsBelowTheHorizonAreDrawnAndRecorded) {
    const ObserverValues values = Observer(40, 75.2, 90, 0, 1);
    const ViewGeometry geometry = ViewGeometryOf(values);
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
    const ViewGeometry geometry = ViewGeometryOf(values);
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
    // The last star was placed at u = 0.145, v = 0.091.
    EXPECT_EQ(PixelAt(machine, static_cast<int>(159.5 - 957 * 0.145), static_cast<int>(99.5 - 852.8571429 * 0.091)),
              14);

    const PlottedStar leftOver = plotted.entry(4);
    const StarTable three = TableOf({records[100], records[200], records[300]});
    PlotAllStars(machine, three, geometry, plotted);
    EXPECT_EQ(plotted.plottedCount, 3);
    EXPECT_EQ(plotted.entry(1).starIndex, 1);
    EXPECT_EQ(plotted.entry(1).x, static_cast<std::int16_t>(159.5 - 957 * -0.045));  // placed at u = -0.045
    EXPECT_EQ(plotted.entry(4).starIndex, leftOver.starIndex);
    EXPECT_EQ(plotted.entry(4).x, leftOver.x);
}

TEST(PlotAllStars, ALaterStarIsDrawnOverAnEarlierOne) {
    const ObserverValues values = Observer(40, 75.2, 180, 30, 1);
    const ViewGeometry geometry = ViewGeometryOf(values);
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

// The chart as the exact positions draw it: every star forEachStarInField places, drawn by
// DrawStar and recorded, in table order.
void DrawFromExactPositions(Machine& machine, const StarTable& stars, const ViewGeometry& geometry,
                            PlottedTable& plotted) {
    plotted.plottedCount = 0;
    StarProjection(geometry).forEachStarInField(stars, [&](std::int32_t index, double x, double y) {
        StarDrawing drawing;
        drawing.currentStar = stars[index];
        drawing.starScreenX = x;
        drawing.starScreenY = y;
        DrawStar(machine, drawing);
        if (plotted.plottedCount < PlottedTable::kCapacity) {
            plotted.entries[static_cast<std::size_t>(plotted.plottedCount)] = {
                index, static_cast<std::int16_t>(std::trunc(x)), static_cast<std::int16_t>(std::trunc(y))};
        }
        ++plotted.plottedCount;
    });
}

void ExpectSameChart(const Machine& expected, const PlottedTable& expectedTable, const StarTable& stars,
                     const ViewGeometry& geometry) {
    Machine actual;
    SetGraphicsMode(actual);
    PlottedTable actualTable;
    PlotAllStars(actual, stars, geometry, actualTable);
    ASSERT_EQ(actualTable.plottedCount, expectedTable.plottedCount);
    for (std::int32_t k = 1; k <= expectedTable.recordedCount(); ++k) {
        ASSERT_EQ(actualTable.entry(k).starIndex, expectedTable.entry(k).starIndex) << "entry " << k;
        ASSERT_EQ(actualTable.entry(k).x, expectedTable.entry(k).x) << "entry " << k;
        ASSERT_EQ(actualTable.entry(k).y, expectedTable.entry(k).y) << "entry " << k;
    }
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            ASSERT_EQ(PixelAt(actual, x, y), PixelAt(expected, x, y)) << "pixel " << x << ", " << y;
        }
    }
}

// The chart of the stars, as a table's first chart draws it (in table order) and as every
// later one does (in sky order), is the chart of their exact positions.
void ExpectSameChartAsExactPositions(const StarTable& stars, const ViewGeometry& geometry) {
    Machine expected;
    SetGraphicsMode(expected);
    PlottedTable expectedTable;
    DrawFromExactPositions(expected, stars, geometry, expectedTable);
    {
        SCOPED_TRACE("a first chart");
        ExpectSameChart(expected, expectedTable, TableOf(stars.records()), geometry);
    }
    SCOPED_TRACE("a later chart");
    stars.skyOrder();
    ExpectSameChart(expected, expectedTable, stars, geometry);
}

// Most stars of a wide field are placed in single precision alone: every symbol, pixel and
// entry is still where the exact positions put them, at every zoom, for every kind of symbol.
TEST(PlotAllStars, DrawsWhatTheExactPositionsDraw) {
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<StarRecord> records = RandomStars(random, 100000);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Mostly faint, as catalogues are, with discs and pinwheels among them.
        records[i].magnitude = i % 50 == 0 ? 3 * unit(random) - 1 : 1.2 + 7 * unit(random);
        records[i].colourIndex = 2.2 * unit(random) - 0.4;
    }
    const StarTable stars = TableOf(records);
    const double zooms[] = {0.1, 0.25, 0.45, 1, 10};
    for (int trial = 0; trial < 10; ++trial) {
        const ObserverValues values = RandomView(random, trial, zooms[trial % 5]);
        SCOPED_TRACE(trial);
        ExpectSameChartAsExactPositions(stars, ViewGeometryOf(values));
    }
}

// Stars on either side of pixel edges and field limits, by less and by more than single
// precision can tell apart, and the pinwheels and discs that reach past the screen's edges.
TEST(PlotAllStars, StarsAtPixelEdgesAndFieldLimitsAreDrawnWhereTheExactPositionsPutThem) {
    for (double zoom : {0.1, 0.3, 1.0, 4.0}) {
        const ViewGeometry geometry = ViewGeometryOf(Observer(40, 75.2, 200, 35, zoom));
        std::vector<StarRecord> records;
        const double magnitudes[] = {6, 4.5, 3.5, 2, 0.5};
        int kind = 0;
        for (double hair : {-1e-5, -1e-6, -1e-7, -1e-9, 0.0, 1e-9, 1e-7, 1e-6, 1e-5}) {
            for (double edge : {0.0, 0.5, 1.0, 100.0, 100.5, 318.5, 318.0}) {
                const double magnitude = magnitudes[kind++ % 5];
                records.push_back(StarAtProjection(geometry, (159.5 - edge) / 957 + hair, 0.01, magnitude));
                records.push_back(
                    StarAtProjection(geometry, -0.02, (99.5 - edge / 1.6) / 852.8571429 + hair, magnitude));
            }
            for (double along : {-0.1, 0.0, 0.1}) {
                records.push_back(StarAtProjection(geometry, 0.16666666666 + hair, along * 0.11666666666, 1.5));
                records.push_back(StarAtProjection(geometry, -0.16666666666 + hair, along * 0.11666666666, 3.5));
                records.push_back(StarAtProjection(geometry, along * 0.16666666666, 0.11666666666 + hair, 1.5));
                records.push_back(StarAtProjection(geometry, along * 0.16666666666, -0.11666666666 + hair, 3.5));
            }
        }
        SCOPED_TRACE(zoom);
        ExpectSameChartAsExactPositions(TableOf(records), geometry);
    }
}

// A star whose angles are not numbers is nowhere on the chart, and the stars near it in the
// table's sky order are drawn as ever; so are stars added to the table after a chart.
TEST(PlotAllStars, StarsWithNoPositionAndStarsAddedLaterAreChartedAsTheExactPositionsSay) {
    std::mt19937_64 random(31);
    std::vector<StarRecord> records = RandomStars(random, 30000);
    for (std::size_t i = 0; i < records.size(); i += 97) records[i].rightAscension = std::nan("");
    for (std::size_t i = 50; i < records.size(); i += 389) records[i].declination = INFINITY;
    StarTable stars = TableOf(records);
    const double zooms[] = {0.1, 0.3, 1, 4};
    for (int trial = 0; trial < 4; ++trial) {
        const ViewGeometry geometry = ViewGeometryOf(RandomView(random, trial, zooms[trial]));
        SCOPED_TRACE(trial);
        ExpectSameAsDirect(stars, geometry);
        ExpectSameChartAsExactPositions(stars, geometry);
        for (const StarRecord& star : RandomStars(random, 500)) stars.add(star);
        ExpectSameChartAsExactPositions(stars, geometry);
    }
}

// In a table whose order follows the sky, as a catalogue sorted by right ascension does, the
// stars first in the table are far from most fields and the first 400 a chart draws lie deep
// in it; and where stars crowd onto the same few pixels, dots, symbols and discs cover each
// other. Every pixel and entry is still the table order's.
TEST(PlotAllStars, ATableInTheSkysOrderAndCrowdedPixelsAreChartedInTableOrder) {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<StarRecord> records = RandomStars(random, 60000);
    std::sort(records.begin(), records.end(),
              [](const StarRecord& a, const StarRecord& b) { return a.rightAscension < b.rightAscension; });
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].magnitude = i % 40 == 0 ? 3 * unit(random) - 1 : 1.2 + 7 * unit(random);
        records[i].colourIndex = 2.2 * unit(random) - 0.4;
    }
    const ViewGeometry crowded = ViewGeometryOf(Observer(40, 75.2, 180, 30, 0.1));
    const double magnitudes[] = {6, 4.5, 3.5, 2, 0.5, 6, 6};
    for (int i = 0; i < 3000; ++i) {
        records.push_back(
            StarAtProjection(crowded, 0.0012 * (i % 7), 0.0011 * (i % 5), magnitudes[i % 7], 0.3 * (i % 8) - 0.3));
    }
    const StarTable stars = TableOf(records);
    {
        SCOPED_TRACE("crowded");
        ExpectSameChartAsExactPositions(stars, crowded);
    }
    const double zooms[] = {0.1, 0.3, 1, 4};
    for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE(trial);
        ExpectSameChartAsExactPositions(stars, ViewGeometryOf(RandomView(random, trial, zooms[trial])));
    }
}

// What is kept of each pixel from chart to chart holds no later chart back: one star charted
// after thousands on its pixel is drawn there.
TEST(PlotAllStars, AChartIsNotHeldBackByTheChartsBeforeIt) {
    const ViewGeometry geometry = ViewGeometryOf(Observer(40, 75.2, 180, 30, 0.1));
    std::vector<StarRecord> crowd;
    for (int i = 0; i < 5000; ++i) crowd.push_back(StarAtProjection(geometry, 0.0012 * (i % 3), 0.01, 6, 1.6));
    ExpectSameChartAsExactPositions(TableOf(crowd), geometry);
    StarRecord alone = crowd.front();
    alone.colourIndex = -0.3;
    const StarTable one = TableOf({alone});
    ExpectSameChartAsExactPositions(one, geometry);
    Machine machine;
    SetGraphicsMode(machine);
    PlottedTable plotted;
    PlotAllStars(machine, one, geometry, plotted);
    ASSERT_EQ(plotted.plottedCount, 1);
    EXPECT_NE(PixelAt(machine, plotted.entry(1).x, plotted.entry(1).y), 0);
}

TEST(PlotAllStars, AnEmptyTableDrawsNothing) {
    Machine machine;
    SetGraphicsMode(machine);
    PlottedTable plotted;
    plotted.plottedCount = 7;
    PlotAllStars(machine, StarTable{}, ViewGeometryOf(ObserverValues{}), plotted);
    EXPECT_EQ(plotted.plottedCount, 0);
    EXPECT_TRUE(testing::LitPixels(machine).empty());
}

}  // namespace
}  // namespace starchart
