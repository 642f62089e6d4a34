/*
 * Checks which star IdentifyStar names for a point and what it leaves on the text screen. TableOf
 * builds the star table and PlottedOf the plotted positions, which refer to stars by their number
 * in that table, counted from 1. IdentifyStar writes its answer to a Machine's screen, and the
 * tests read it back as text. The parameterised cases cover the choice of the nearest star, with
 * ties and extreme coordinates; the single tests cover the limit on entries, entries beyond the
 * count, an unknown constellation, an empty chart and the state of the screen.
 */
#include "interaction/star_identification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_backend.h"

namespace starchart {
namespace {

// A code's place in the list becomes its star number, counted from 1: in kNamed, ALPLYR is star 2.
// Only the code is given; the other fields of the record keep their defaults.
StarTable TableOf(const std::vector<std::string>& codes) {
    StarTable table;
    for (const std::string& code : codes) table.add(StarRecord{FixedText<6>(code)});
    return table;
}

// One plotted star: its number in the star table, counted from 1, and its position on the chart.
struct Placed {
    std::int32_t starIndex;
    std::int16_t x, y;
};

// The count goes up for each star, but only as many as fit are stored, so the count can exceed the
// entries held: 450 stars give a count of 450 with the last 50 kept nowhere. Entry n is at index n
// - 1.
PlottedTable PlottedOf(const std::vector<Placed>& stars) {
    PlottedTable plotted;
    for (const Placed& star : stars) {
        ++plotted.plottedCount;
        if (plotted.plottedCount <= PlottedTable::kCapacity) {
            plotted.entries[plotted.plottedCount - 1] = PlottedStar{star.starIndex, star.x, star.y};
        }
    }
    return plotted;
}

// Takes the point as int so that cases can use plain numbers, and narrows it to the 16 bits
// IdentifyStar expects; the values must fit. Returns the whole screen, rows divided by newlines.
std::string Identify(const StarTable& stars, const PlottedTable& plotted, int x, int y, Machine& machine) {
    IdentifyStar(machine, stars, plotted, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    return ScreenText(machine.video);
}

// Stars 1..4 have distinct names, so the line tells which entry was chosen.
const StarTable kNamed = TableOf({"ALPCMA", "ALPLYR", "ALPUMI", "BETCMA"});

// The stars are listed in entry order, which matters where two are equally near.
struct NearestCase {
    const char* what;
    std::vector<Placed> plotted;
    int x, y;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NearestCase. Without it a failing case would be shown as raw bytes instead of its description.
void PrintTo(const NearestCase& c, std::ostream* out) { *out << c.what; }

class NearestStar : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestStar, NamesTheRecordedStarNearestThePoint) {
    const NearestCase& c = GetParam();
    Machine machine;
    const std::string screen = Identify(kNamed, PlottedOf(c.plotted), c.x, c.y, machine);
    // Only the first row is compared; the rest of the screen is checked in the single tests below.
    EXPECT_EQ(screen.substr(0, screen.find('\n')), c.expected) << c.what;
}

// Distances are compared as sums of squares. In the tie cases both stars are 10 away and the first
// entry wins. In the 16-bit case the farther star gives -32668 - 100 = -32768 and -32718 - 50 =
// -32768, so 2^30 + 2^30 = 2^31, while Vega at (0, 0) gives 2137665748, which is less and still
// fits 32 bits. Only the larger sum would wrap.
INSTANTIATE_TEST_SUITE_P(Cases, NearestStar,
                         ::testing::Values(NearestCase{"one star is named wherever the point is",
                                                       {{2, 10, 10}},
                                                       300,
                                                       190,
                                                       "The selected star is Vega (Alpha Lyrae)"},
                                           NearestCase{"a tie keeps the lower entry",
                                                       {{1, 100, 100}, {2, 120, 100}},
                                                       110,
                                                       100,
                                                       "The selected star is Sirius (Alpha Canis Majoris)"},
                                           NearestCase{"a tie keeps the lower entry, whatever its star",
                                                       {{2, 100, 100}, {1, 120, 100}},
                                                       110,
                                                       100,
                                                       "The selected star is Vega (Alpha Lyrae)"},
                                           NearestCase{"3 right and 2 below (13) beats 4 in a line (16)",
                                                       {{1, 54, 50}, {2, 47, 48}},
                                                       50,
                                                       50,
                                                       "The selected star is Vega (Alpha Lyrae)"},
                                           NearestCase{"the nearest of several wins",
                                                       {{1, 0, 0}, {3, 200, 150}, {2, 199, 150}},
                                                       199,
                                                       151,
                                                       "The selected star is Vega (Alpha Lyrae)"},
                                           NearestCase{"a point off the screen still names the nearest",
                                                       {{1, 10, 190}, {3, 300, 5}},
                                                       2000,
                                                       -500,
                                                       "The selected star is Polaris (Alpha Ursae Minoris)"},
                                           // Both differences at -32768 square to 2^31 together, which 32 bits cannot
                                           // hold: a wrapped sum would come out negative and name the farthest star.
                                           NearestCase{"both differences at their 16-bit extreme",
                                                       {{2, 0, 0}, {1, 100, 50}},
                                                       -32668,
                                                       -32718,
                                                       "The selected star is Vega (Alpha Lyrae)"},
                                           NearestCase{"the extreme alone is still a distance",
                                                       {{1, 100, 50}},
                                                       -32668,
                                                       -32718,
                                                       "The selected star is Sirius (Alpha Canis Majoris)"},
                                           NearestCase{"the largest positive differences",
                                                       {{1, -32768, -32768}, {3, 0, 0}},
                                                       -1,
                                                       -1,
                                                       "The selected star is Polaris (Alpha Ursae Minoris)"},
                                           NearestCase{"a star without a proper name shows the designation alone",
                                                       {{4, 5, 5}},
                                                       5,
                                                       5,
                                                       "The selected star is Beta Canis Majoris"}));

TEST(IdentifyStar, ComparesOnlyTheFirst400Entries) {
    // 450 stars drawn; the one exactly at the point is the 450th and has no entry.
    std::vector<Placed> drawn(449, Placed{2, 0, 0});
    // Puts one different star in entry 1; the 448 behind it stay Vega at (0, 0).
    drawn.front() = Placed{1, 300, 0};
    drawn.push_back(Placed{3, 150, 150});
    PlottedTable plotted = PlottedOf(drawn);
    // The count must tell of all 450 stars drawn, or the test would not show that the comparison
    // stops before the count does.
    ASSERT_EQ(plotted.plottedCount, 450);
    Machine machine;
    // The comma operator runs IdentifyStar before the screen is read. Sirius lies exactly at (300,
    // 0). For the second point, (140, 150), Vega is at 19600 + 22500 = 42100 and Sirius at 25600 +
    // 22500 = 48100, so Vega is named although Polaris, without an entry, would give 100.
    EXPECT_EQ(TextRow((IdentifyStar(machine, kNamed, plotted, 300, 0), machine.video), 1),
              "The selected star is Sirius (Alpha Canis Majoris)");
    // Entry 450 (Polaris) would be 10 pixels away.
    EXPECT_EQ(TextRow((IdentifyStar(machine, kNamed, plotted, 140, 150), machine.video), 1),
              "The selected star is Vega (Alpha Lyrae)");
}

TEST(IdentifyStar, IgnoresEntriesAnEarlierChartLeftBeyondTheCount) {
    PlottedTable plotted = PlottedOf({{1, 10, 10}, {2, 20, 20}});
    // Written straight into the third slot, so the count stays 2. This star lies exactly at the
    // point and would win if the slot were read. Of the two that count, Vega is nearer: 2 * 130^2
    // = 33800 against 2 * 140^2 = 39200.
    plotted.entries[2] = PlottedStar{3, 150, 150};
    Machine machine;
    IdentifyStar(machine, kNamed, plotted, 150, 150);
    EXPECT_EQ(TextRow(machine.video, 1), "The selected star is Vega (Alpha Lyrae)");
}

// The message takes row 1 and a blank row follows, so the name moves down to row 3. The unknown
// XYZ is shown as it stands, while ALP before it is still spelled out as Alpha.
TEST(IdentifyStar, ReportsAConstellationNotInTheTableBeforeTheName) {
    Machine machine;
    IdentifyStar(machine, TableOf({"ALPXYZ"}), PlottedOf({{1, 1, 1}}), 100, 100);
    EXPECT_EQ(TextRow(machine.video, 1), "Constellation not found.");
    EXPECT_EQ(TextRow(machine.video, 2), "");
    EXPECT_EQ(TextRow(machine.video, 3), "The selected star is Alpha XYZ");
    EXPECT_EQ(machine.video.cursorColumn, 1);
    EXPECT_EQ(machine.video.cursorRow, 4);
}

TEST(IdentifyStar, SaysSoWhenNoStarIsPlotted) {
    Machine machine;
    IdentifyStar(machine, kNamed, PlottedTable{}, 160, 100);
    // The message and its line end, then 24 empty rows: the full 25 rows of the screen, with
    // nothing else on it.
    EXPECT_EQ(ScreenText(machine.video), "No star is plotted on this chart.\n" + std::string(24, '\n'));
}

// Starts from graphics mode with each cell filled and the cursor in the middle, so anything that
// is not cleared or reset shows in the checks.
TEST(IdentifyStar, WritesOnAFreshTextScreenInBrownOnBlack) {
    Machine machine;
    machine.video.mode = VideoMode::Graphics;
    machine.video.cells.fill(TextCell{'x', 0x1F});
    machine.video.cursorColumn = 40;
    machine.video.cursorRow = 20;
    IdentifyStar(machine, kNamed, PlottedOf({{1, 3, 3}}), 3, 3);
    EXPECT_EQ(machine.video.mode, VideoMode::Text);
    const std::string line = "The selected star is Sirius (Alpha Canis Majoris)";
    EXPECT_EQ(ScreenText(machine.video), line + "\n" + std::string(24, '\n'));
    for (int column = 1; column <= static_cast<int>(line.size()); ++column) {
        // Stops at the first wrong column instead of reporting the same fault for each character
        // of the line.
        ASSERT_EQ(AttributeAt(machine.video, column, 1), 0x06) << "column " << column;
    }
    // The colour also stays set for whatever is written next.
    EXPECT_EQ(machine.video.attribute, 0x06);
    EXPECT_EQ(machine.video.cursorRow, 2);
}

}  // namespace
}  // namespace starchart
