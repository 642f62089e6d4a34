// The figures table: read from its text, and its ends found among a catalogue's stars.

#include "overlays/constellation_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tests/overlays/overlay_support.h"

namespace starchart::testing {
namespace {

// Turns degrees into radians: the figures' text gives its places in degrees, while the parsed
// table holds them in radians.
constexpr double kDegree = std::numbers::pi / 180.0;

TEST(ConstellationFigures, TheBundledTableHasEveryConstellation) {
    const ConstellationFigures& figures = BundledConstellationFigures();
    ASSERT_EQ(figures.constellations.size(), 88u);
    EXPECT_EQ(figures.lines.size(), 676u);
    const auto orion = std::find_if(figures.constellations.begin(), figures.constellations.end(),
                                    [](const Constellation& c) { return c.abbreviation == "Ori"; });
    // Stops the test when the abbreviation is absent, since the next line dereferences the
    // iterator.
    ASSERT_NE(orion, figures.constellations.end());
    EXPECT_EQ(orion->name, "Orion");
    for (const FigureLine& line : figures.lines) {
        // The field is an index into constellations, so a value equal to the size would already
        // read past the end.
        ASSERT_LT(line.constellation, figures.constellations.size());
        for (const FigureEnd& end : line.ends) {
            EXPECT_EQ(end.code.length(), 6u);
            EXPECT_GE(end.place.rightAscension, 0);
            // Right ascension lies in a half-open range, so a full turn has to be stored as 0.
            // Declination may reach either pole exactly, hence LE on the line after.
            EXPECT_LT(end.place.rightAscension, 2 * std::numbers::pi);
            EXPECT_LE(std::fabs(end.place.declination), std::numbers::pi / 2);
        }
    }
}

TEST(ConstellationFigures, ABrokenLineIsNamed) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"name Ori Orion\nline Ori ALPORI 0.5 88.8 +7.4 BETORI 0.2 78.6\n",
         "figures line 2: neither a name nor a line"},
        {"line Ori ALPORI 0.5 88.8 +7.4 BETORI 0.2 78.6 -8.2\n", "figures line 1: no name line before for Ori"},
        {"# a comment\nname Ori Orion\nline Ori ALPORI bright 88.8 +7.4 BETORI 0.2 78.6 -8.2\n",
         "figures line 3: not a number: bright"},
        {"name Ori Orion\n\nline Ori ALPOR 0.5 88.8 +7.4 BETORI 0.2 78.6 -8.2\n",
         "figures line 3: a code has six characters"},
        {"constellation Ori\n", "figures line 1: neither a name nor a line"},
    };
    for (const auto& c : cases) {
        try {
            ParseConstellationFigures(c.text);
            // Reached only if the parser did not throw. The failure is recorded and the loop goes
            // on, so one run shows each text that was wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // This text has no line feed at its end, so the last line must be taken without one. The name
    // holds a space: it runs from the abbreviation to the end of its line.
    const ConstellationFigures two = ParseConstellationFigures(
        "name CVn Canes Venatici\nline CVn ALPCVN 2.9 194.0 +38.3 BETCVN 4.3 188.4 +41.4");
    ASSERT_EQ(two.lines.size(), 1u);
    EXPECT_EQ(two.constellations[0].name, "Canes Venatici");
    EXPECT_EQ(two.lines[0].ends[1].code, "BETCVN");
    EXPECT_NEAR(two.lines[0].ends[0].place.declination, 38.3 * kDegree, 1e-12);
}

TEST(PlaceFigures, EndsGoToTheCataloguesStarsWhateverItsEquinox) {
    const StarTable& bundled = BundledStars();
    const std::vector<PlacedLine> placed = PlaceFigures(BundledConstellationFigures(), bundled);
    int matched = 0, bright = 0;
    // Results are paired with the figures by index, so PlaceFigures has to keep the order of the
    // table's lines.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (int e = 0; e < 2; ++e) {
            const FigureEnd& end = BundledConstellationFigures().lines[i].ends[e];
            // Star number 0 stands for an end with no catalogue star; other numbers index the
            // catalogue.
            if (placed[i].stars[e] != 0) {
                ++matched;
                EXPECT_EQ(bundled[placed[i].stars[e]].code, end.code);
                // Exact equality is meant: a matched end takes the catalogue star's own right
                // ascension, not the nearly equal one in the figures table.
                EXPECT_EQ(placed[i].ends[e].rightAscension, bundled[placed[i].stars[e]].rightAscension);
            }
            if (end.magnitude <= 4.5) {
                ++bright;
                EXPECT_NE(placed[i].stars[e], 0) << end.code;
            }
        }
    }
    // Floors that keep the checks in the loop from passing with hardly a match: 676 lines have
    // 1352 ends, and more than 1200 of them must find their star.
    EXPECT_GT(matched, 1200);
    EXPECT_GT(bright, 900);

    // The same stars two degrees further east, as another equinox would have them: the ends
    // follow, those the catalogue lacks (here every star fainter than 4.0) by as much.
    StarTable moved;
    for (const StarRecord& star : bundled.records()) {
        if (star.magnitude > 4.0) continue;
        StarRecord m = star;
        // The remainder keeps the moved place within one turn: a star at 359 degrees goes to about
        // 1, not 361.
        m.rightAscension = std::fmod(star.rightAscension + 2 * kDegree, 6.283185307);
        moved.add(m);
    }
    const std::vector<PlacedLine> follow = PlaceFigures(BundledConstellationFigures(), moved);
    for (std::size_t i = 0; i < follow.size(); ++i) {
        for (int e = 0; e < 2; ++e) {
            const FigureEnd& end = BundledConstellationFigures().lines[i].ends[e];
            // The signed difference nearest to zero, so that an end carried past 0 still counts as
            // moved east: from 359 to 1 degree the plain difference is -358, which becomes +2.
            const double shift = std::remainder(follow[i].ends[e].rightAscension - end.place.rightAscension,
                                                2 * std::numbers::pi);
            // Starts a little above the cut at 4.0, so an end whose magnitude in the figures
            // differs slightly from the catalogue's is not wrongly expected to lack a star.
            if (end.magnitude > 4.1) {
                EXPECT_EQ(follow[i].stars[e], 0);
                // Within an arcminute: the catalogue's places are rounded to 0.1 minute of time.
                EXPECT_NEAR(shift, 2 * kDegree, kDegree / 60) << end.code;
            }
        }
    }
    // An empty catalogue leaves every end at its own place.
    const std::vector<PlacedLine> alone = PlaceFigures(BundledConstellationFigures(), StarTable{});
    // With no star to follow there is no shift to add, so the place must come back unchanged to
    // the last bit.
    EXPECT_EQ(alone[0].ends[0].rightAscension, BundledConstellationFigures().lines[0].ends[0].place.rightAscension);
    EXPECT_EQ(alone[0].stars[0], 0);
}

}  // namespace
}  // namespace starchart::testing
