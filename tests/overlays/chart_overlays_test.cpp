// The overlays on charts of the bundled catalogue: nothing without them, and each changes the
// chart only where it draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/star_symbols.h"
#include "interaction/star_identification.h"
#include "machine/console.h"
#include "overlays/compass.h"
#include "overlays/figure_lines.h"
#include "overlays/labels.h"
#include "overlays/sky_points.h"
#include "tests/overlays/overlay_support.h"

namespace starchart::testing {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

const ObserverValues kOrion = Values(160, 45, 0.5);  // the bundled setup

const OverlaySet kAll{true, true, true, true, true, true};

TEST(Overlays, NoneAskedForDrawsTheChartAsWithoutThem) {
    const ObserverValues setups[] = {kOrion, Values(0, 5, 0.1), Values(100, 10, 0.3), Values(115, 46, 10, 23, 30),
                                     Values(200, 90, 1)};
    for (const ObserverValues& values : setups) {
        const DrawnChart plain = Draw(values, {}, false);
        const DrawnChart hooked = Draw(values, {});
        EXPECT_TRUE(plain.page == hooked.page) << "azimuth " << values.azimuth;
        ExpectSameStars(plain, hooked);
        EXPECT_TRUE(hooked.objects.empty());
    }
}

TEST(Overlays, NoOverlayChangesWhichStarsAreDrawnOrTheirOrder) {
    for (const ObserverValues& values : {kOrion, Values(100, 10, 0.3), Values(251.4, 42.9, 3)}) {
        const DrawnChart plain = Draw(values, {}, false);
        for (bool OverlaySet::*which : {&OverlaySet::lines, &OverlaySet::labels, &OverlaySet::compass,
                                        &OverlaySet::planets, &OverlaySet::deepSky, &OverlaySet::grid}) {
            ExpectSameStars(plain, Draw(values, Only(which)));
        }
        ExpectSameStars(plain, Draw(values, kAll));
    }
}

TEST(FigureLines, DrawnOnlyOnTheDarkSkyAboveTheHorizonBetweenTheFiguresStars) {
    for (const ObserverValues& values : {kOrion, Values(0, 5, 0.1), Values(100, 10, 0.3)}) {
        const DrawnChart plain = Draw(values, {}, false);
        const DrawnChart lines = Draw(values, Only(&OverlaySet::lines));
        const auto changes = Changes(plain, lines);
        EXPECT_GT(changes.size(), 100u);
        for (const ChangedPixel& c : changes) {
            ASSERT_EQ(c.before, 0) << c.x << "," << c.y << ": stars, ground and frame stay over the lines";
            ASSERT_EQ(c.after, kFigureLineColour) << c.x << "," << c.y;
            ASSERT_LT(c.y, plain.geometry.horizonRow);
        }
    }
    // Orion's belt: the line from Alnilam to Alnitak passes through the middle between them.
    const DrawnChart lines = Draw(kOrion, Only(&OverlaySet::lines));
    const PlottedStar alnilam = Find(lines, "EPSORI"), alnitak = Find(lines, "ZETORI");
    for (const double t : {0.3, 0.5, 0.7}) {
        const int x = static_cast<int>(std::lround(alnilam.x + t * (alnitak.x - alnilam.x)));
        const int y = static_cast<int>(std::lround(alnilam.y + t * (alnitak.y - alnilam.y)));
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) near |= lines.at(x + dx, y + dy) == kFigureLineColour;
        EXPECT_TRUE(near) << "no line near " << x << "," << y;
    }
}

TEST(Labels, NamesBesideTheirStarsWithoutCoveringThem) {
    const DrawnChart plain = Draw(kOrion, {}, false);
    const DrawnChart labels = Draw(kOrion, Only(&OverlaySet::labels));
    for (const ChangedPixel& c : Changes(plain, labels)) {
        ASSERT_TRUE(c.after == kStarNameColour || c.after == kConstellationNameColour) << c.x << "," << c.y;
        ASSERT_LT(c.y, plain.geometry.horizonRow);
    }
    for (const char* code : {"ALPORI", "BETORI"}) {  // Betelgeuse and Rigel
        const PlottedStar star = Find(plain, code);
        const int reach = DiscRadiusFor(BundledStars()[star.starIndex].magnitude);
        int nearby = 0;
        for (int y = star.y - reach - 10; y <= star.y + reach + 10; ++y) {
            for (int x = star.x - reach - 10; x <= star.x + reach + 10; ++x) {
                const bool ownBox = std::abs(x - star.x) <= reach + 1 && std::abs(y - star.y) <= reach + 1;
                if (ownBox) {
                    EXPECT_EQ(labels.at(x, y), plain.at(x, y)) << code << " covered at " << x << "," << y;
                } else if (labels.at(x, y) == kStarNameColour && plain.at(x, y) != kStarNameColour) {
                    ++nearby;
                }
            }
        }
        EXPECT_GT(nearby, 10) << "no name beside " << code;
    }
    // The constellation's name is there in full where its figure is wide enough.
    EXPECT_GT(std::count(labels.page.begin(), labels.page.end(), kConstellationNameColour), 100);
}

TEST(LabelLayout, NoLabelOverlapsAnotherOrWhatIsKeptClearAndStarsAreAvoidedWhereTheyCanBe) {
    LabelLayout layout({1, 1, 318, 150});
    layout.keepClear({100, 100, 104, 104});
    int x = 0, y = 0;
    // Each case: corners tried in order, boxes to avoid, and the corner expected (or none).
    struct Case {
        std::vector<std::pair<int, int>> corners;
        std::vector<PixelBox> avoid;
        bool placed;
        int x, y;
    };
    const Case cases[] = {
        {{{98, 98}, {110, 100}}, {}, true, 110, 100},              // the first would cover the kept box
        {{{112, 101}, {10, 10}}, {}, true, 10, 10},                // the first would overlap the label before
        {{{300, 20}, {1, 145}, {40, 40}}, {}, true, 40, 40},       // the right edge and the bottom are out
        {{{60, 60}, {60, 80}}, {{62, 62, 62, 62}}, true, 60, 80},  // a star avoided
        {{{60, 120}}, {{62, 122, 62, 122}}, true, 60, 120},        // ... unless no corner can
        {{{101, 99}, {14, 12}}, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        const bool placed = layout.place(24, 8, c.corners, c.avoid, x, y);
        ASSERT_EQ(placed, c.placed);
        if (placed) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
    const auto& taken = layout.taken();
    for (std::size_t i = 0; i < taken.size(); ++i)
        for (std::size_t j = i + 1; j < taken.size(); ++j) EXPECT_FALSE(taken[i].overlaps(taken[j])) << i << " " << j;
}

TEST(Compass, NorthUnderTheHorizonLineWhenLookingNorthAndAltitudeMarksOnTheFrame) {
    const ObserverValues north = Values(0, 5, 1);
    const DrawnChart plain = Draw(north, {}, false);
    const DrawnChart compass = Draw(north, Only(&OverlaySet::compass));
    const int horizon = plain.geometry.horizonRow;
    ASSERT_LT(horizon, 190);
    int letterPixels = 0, marks = 0;
    for (const ChangedPixel& c : Changes(plain, compass)) {
        if (c.after == kCompassColour) {
            ++letterPixels;
            // The N under the middle of the chart, where azimuth 0 is.
            EXPECT_GE(c.x, 155);
            EXPECT_LE(c.x, 164);
            EXPECT_GT(c.y, horizon);
            EXPECT_LE(c.y, horizon + 1 + kGlyphSize);
        } else {
            ASSERT_EQ(c.after, kAltitudeMarkColour) << c.x << "," << c.y;
            EXPECT_TRUE(c.x <= 6 || c.x >= 313) << c.x;
            ++marks;
        }
    }
    EXPECT_GT(letterPixels, 10);
    // Altitude 10 on each side: a short mark three pixels long, above the horizon.
    EXPECT_EQ(marks, 2 * 3);

    // At a wide field the points between: looking north-east, NE in the middle.
    const ObserverValues northEast = Values(45, 5, 0.3);
    const DrawnChart wide = Draw(northEast, Only(&OverlaySet::compass));
    const auto changes = Changes(Draw(northEast, {}, false), wide);
    const int middle = static_cast<int>(std::count_if(changes.begin(), changes.end(), [](const ChangedPixel& c) {
        return c.after == kCompassColour && c.x >= 150 && c.x <= 169;
    }));
    EXPECT_GT(middle, 15) << "NE has two letters under the middle";
}

TEST(AltitudeOnChart, TheViewsCentreAndItsHorizon) {
    const ViewGeometry g = Draw(Values(30, 20, 1), {}, false).geometry;
    EXPECT_NEAR(AltitudeOnChart(g, 159.5, 99.5), 20 * kDegree, 1e-9);
    EXPECT_NEAR(AltitudeOnChart(g, 159.5, g.horizonRow), 0, 0.002);
    // A direction at the view's own azimuth and altitude projects onto the centre.
    const ScreenPosition centre = PlaceOnChart(DirectProjection(g), HorizonDirection(g, 30 * kDegree, 20 * kDegree));
    ASSERT_TRUE(centre.inField);
    EXPECT_NEAR(centre.x, 159.5, 1e-6);
    EXPECT_NEAR(centre.y, 99.5, 1e-6);
}

// Where astropy (no refraction) sees a body, on the chart of the setup.
ScreenPosition TruePlace(const DrawnChart& chart, double azimuthDegrees, double altitudeDegrees) {
    return PlaceOnChart(DirectProjection(chart.geometry),
                        HorizonDirection(chart.geometry, azimuthDegrees * kDegree, altitudeDegrees * kDegree));
}

const PlottedObject* Object(const DrawnChart& chart, std::string_view name) {
    for (const PlottedObject& object : chart.objects)
        if (object.name == name) return &object;
    return nullptr;
}

TEST(Planets, JupiterAndMarsStandWhereTheSkyHasThemAndAreColoured) {
    // 15 January 2027 at 11:30 p.m. EST from 40 N 75.2 W: astropy puts Jupiter at azimuth
    // 114.9594, altitude 46.4224 and Mars at 104.3947, 33.4243.
    const ObserverValues values = Values(110, 40, 0.5, 23, 30);
    const DrawnChart plain = Draw(values, {}, false);
    const DrawnChart planets = Draw(values, Only(&OverlaySet::planets));
    const struct {
        const char* name;
        double azimuth, altitude;
    } bodies[] = {{"Jupiter", 114.9594, 46.4224}, {"Mars", 104.3947, 33.4243}};
    for (const auto& body : bodies) {
        const PlottedObject* object = Object(planets, body.name);
        ASSERT_NE(object, nullptr) << body.name;
        const ScreenPosition truth = TruePlace(planets, body.azimuth, body.altitude);
        ASSERT_TRUE(truth.inField);
        // Within a pixel and a half (at zoom 0.5 a pixel is 7.2').
        EXPECT_NEAR(object->x + 0.5, truth.x, 1.5) << body.name;
        EXPECT_NEAR(object->y + 0.5, truth.y, 1.5) << body.name;
    }
    // Every change lies in a symbol's five-pixel square, in its colour.
    for (const ChangedPixel& c : Changes(plain, planets)) {
        const auto inSymbol = [&](const PlottedObject& o) {
            return std::abs(c.x - o.x) <= 2 && std::abs(c.y - o.y) <= 2;
        };
        const auto owner = std::find_if(planets.objects.begin(), planets.objects.end(), inSymbol);
        ASSERT_NE(owner, planets.objects.end()) << c.x << "," << c.y;
        EXPECT_EQ(c.after, owner->name == "Jupiter" ? 14 : 12) << owner->name;
    }
}

TEST(Planets, TheMoonsDiscShowsItsPhase) {
    // 15 January 2027 at 9 p.m. EST: the Moon at azimuth 251.4461, altitude 42.8946, a
    // little more than half lit (0.525).
    const DrawnChart moon = Draw(Values(251.4461, 42.8946, 3), Only(&OverlaySet::planets));
    const PlottedObject* object = Object(moon, "Moon");
    ASSERT_NE(object, nullptr);
    EXPECT_NEAR(object->x, 159, 1.5);
    EXPECT_NEAR(object->y, 99, 1.5);
    int lit = 0, dark = 0;
    for (int y = object->y - 20; y <= object->y + 20; ++y) {
        for (int x = object->x - 20; x <= object->x + 20; ++x) {
            lit += moon.at(x, y) == 15;
            dark += moon.at(x, y) == 8;
        }
    }
    // A disc of 15' radius: about 12.7 by 11.3 pixels at zoom 3.
    EXPECT_NEAR(lit + dark, std::numbers::pi * 12.7 * 11.3, 60);
    EXPECT_NEAR(static_cast<double>(lit) / (lit + dark), 0.525, 0.08);
}

TEST(Planets, BelowTheHorizonABodyIsHiddenAndNotNamed) {
    // At 9 p.m. Mars is 4.8 degrees up in the east and Jupiter 18.3; looking east at altitude
    // 2, a chart whose horizon is near the bottom shows both; the Sun far below shows nowhere.
    const DrawnChart chart = Draw(Values(83, 10, 0.5), Only(&OverlaySet::planets));
    EXPECT_NE(Object(chart, "Jupiter"), nullptr);
    EXPECT_NE(Object(chart, "Mars"), nullptr);
    EXPECT_EQ(Object(chart, "Sun"), nullptr);
    for (const PlottedObject& object : chart.objects) EXPECT_LT(object.y, chart.geometry.horizonRow);
}

TEST(Planets, TheCrosshairNamesTheNearestBodyAndStarsAsBefore) {
    const DrawnChart chart = Draw(Values(115, 46, 1, 23, 30), Only(&OverlaySet::planets));
    const PlottedObject* jupiter = Object(chart, "Jupiter");
    ASSERT_NE(jupiter, nullptr);
    EXPECT_EQ(NameScreen(chart, jupiter->x, jupiter->y), "The selected object is Jupiter");
    EXPECT_EQ(NameScreen(chart, jupiter->x + 1, jupiter->y - 1), "The selected object is Jupiter");
    // On a star the star is named as ever; at an equal distance too.
    const PlottedStar star = chart.plotted.entry(1);
    const std::string starLine = NameScreen(Draw(Values(115, 46, 1, 23, 30), {}), star.x, star.y);
    ASSERT_EQ(starLine.rfind("The selected star is ", 0), 0u) << starLine;
    EXPECT_EQ(NameScreen(chart, star.x, star.y), starLine);
    DrawnChart tie = chart;
    tie.objects = {{"Jupiter", static_cast<std::int16_t>(star.x + 3), star.y}};
    tie.plotted.plottedCount = 1;
    EXPECT_EQ(NameScreen(tie, star.x + 1, star.y), starLine.substr(0, starLine.size())) << "nearer the star";
    tie.objects = {{"Jupiter", static_cast<std::int16_t>(star.x + 2), star.y}};
    EXPECT_EQ(NameScreen(tie, star.x + 1, star.y), starLine) << "a tie keeps the star";
    tie.objects = {{"Jupiter", static_cast<std::int16_t>(star.x + 1), star.y}};
    EXPECT_EQ(NameScreen(tie, star.x + 1, star.y), "The selected object is Jupiter");
    // With no star recorded the nearest body is named.
    tie.plotted.plottedCount = 0;
    EXPECT_EQ(NameScreen(tie, 0, 0), "The selected object is Jupiter");
}

}  // namespace
}  // namespace starchart::testing
