// The chart view, crosshair mode and the name screen, driven through the whole program.

#include <gtest/gtest.h>

#include "tests/app/program_run.h"

namespace starchart::testing {
namespace {

// The colour value that each visible pixel of a cross must hold in a captured graphics page.
constexpr std::uint8_t kGreen = 2;

// Built on the first call and then shared by the tests in this file that look up a star or compare
// against the fixture page. It is handed out as const, so one test cannot change what a later one
// sees.
const FixtureChart& Chart() {
    static const FixtureChart chart;
    return chart;
}

// True when exactly the first length cells of the row carry attribute 0x60, black on brown. The
// cell after them must differ, so a bar longer than expected fails just as a shorter one does.
// With length 10, columns 1 to 10 must match and column 11 must not.
bool IsHighlighted(const VideoMemory& screen, int row, int length) {
    for (int column = 1; column <= length; ++column) {
        if (AttributeAt(screen, column, row) != 0x60) return false;
    }
    return AttributeAt(screen, length + 1, row) != 0x60;
}

// The ends of both arms of a cross at (x, y) are green.
void ExpectCrossAt(const VideoMemory& screen, int x, int y) {
    // A failed ASSERT leaves this helper but not the calling test. It comes first because the
    // pixel checks mean nothing on a text screen.
    ASSERT_EQ(screen.mode, VideoMode::Graphics);
    // Four pixels are read to either side without clipping, so the centre must lie at least that
    // far inside the screen. Centres nearer the edge need their own checks, as the corner and
    // clipping tests do.
    for (auto [px, py] : {std::pair{x - 4, y}, {x + 4, y}, {x, y - 4}, {x, y + 4}, {x, y}}) {
        EXPECT_EQ(PixelAt(screen, px, py), kGreen) << "cross at " << x << "," << y << ": pixel " << px << "," << py;
    }
}

// Goes once round the whole cycle by keyboard: chart, cross, name screen, chart, menu and a second
// chart. The script is written down in full before the run, and the named captures are compared
// afterwards.
TEST(ChartView, ByKeysTheCrossNamesAStarAndThePlotComesBackUnchanged) {
    const PlottedStar sirius = Chart().find("ALPCMA");
    Script script;
    PlotFromStart(script).capture("chart").type("C").capture("cross at start");
    // The first pair of coordinates must be where the cross stands now, since the arrow keys move
    // it relative to that point. A new chart starts it at (160, 100).
    SteerCross(script, 160, 100, sirius.x, sirius.y).capture("cross on Sirius");
    script.type("S").capture("name").type("P").capture("restored");
    // Enter works here without any menu movement because the entry just used is still highlighted.
    // The small m at the end also checks that the command letters are accepted in either case.
    script.type("M").capture("menu after the chart").enter().capture("second chart").type("m");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script);
    const Outcome outcome = RunWithFixtures(backend);
    ASSERT_EQ(outcome.exitCode, 0);
    ASSERT_FALSE(backend.ranOutOfScript());

    const VideoMemory& chart = backend.capture("chart");
    ASSERT_EQ(chart.mode, VideoMode::Graphics);
    EXPECT_TRUE(chart.page == Chart().page) << "the program draws the fixture chart";
    ExpectCrossAt(backend.capture("cross at start"), 160, 100);
    ExpectCrossAt(backend.capture("cross on Sirius"), sirius.x, sirius.y);

    const VideoMemory& name = backend.capture("name");
    ASSERT_EQ(name.mode, VideoMode::Text);
    // The screen text has 25 rows, each ended by a newline, so the 24 further newlines demand that
    // every row below the name is blank.
    EXPECT_EQ(ScreenText(name), "The selected star is Sirius (Alpha Canis Majoris)\n" + std::string(24, '\n'));
    EXPECT_EQ(AttributeAt(name, 1, 1), 0x06);

    const VideoMemory& restored = backend.capture("restored");
    ASSERT_EQ(restored.mode, VideoMode::Graphics);
    EXPECT_TRUE(restored.page == chart.page) << "the chart comes back pixel for pixel, without the cross";

    const VideoMemory& menu = backend.capture("menu after the chart");
    ASSERT_EQ(menu.mode, VideoMode::Text);
    EXPECT_TRUE(IsHighlighted(menu, 14, 10)) << "plot stars is highlighted";
    EXPECT_FALSE(IsHighlighted(menu, 4, 8));
    EXPECT_TRUE(backend.capture("second chart").page == chart.page) << "Enter draws a fresh chart at once";
}

// The centre outlives the name screen but not the chart. Leaving with P and crossing again finds
// it in place, while plotting anew from the menu puts it back to (160, 100).
TEST(ChartView, TheCrossStaysWhereItWasLeftUntilTheNextChart) {
    Script script;
    // Each arrow press moves the centre by one pixel, so three to the right and one down lead from
    // (160, 100) to (163, 101).
    PlotFromStart(script).type("c").right().right().right().down().type("s").type("p");
    script.type("c").capture("second crossing").type("s").type("p").type("m");
    script.enter().type("c").capture("next chart").type("s").type("p").type("m");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script);
    ASSERT_EQ(RunWithFixtures(backend).exitCode, 0);
    ExpectCrossAt(backend.capture("second crossing"), 163, 101);
    ExpectCrossAt(backend.capture("next chart"), 160, 100);
}

// The scan code after the zero is judged like a typed character, except by the arrow
// handling of crosshair mode.
TEST(ChartView, ExtendedKeysCountByTheirScanCodeCharacter) {
    Script script;
    // None of these may act in the chart view. Up, Left and F1 have the scan codes 72, 75 and 59,
    // which are the characters H, K and a semicolon, not command letters.
    PlotFromStart(script).capture("chart").key('x').enter().up().left().functionKey(1).capture("still the chart");
    script.functionKey(9).capture("F9 crossing");                                         // 0, "C"
    // Delete carries the scan code of S, yet it must not select here: crosshair mode takes the
    // character after a zero as an arrow or drops it. The plain P and x that follow must leave the
    // cross standing too.
    script.del().capture("after Delete").key('P').type("x").capture("after plain keys");  // 0, "S"
    // The capital S typed as a plain character does select. On the name screen neither s nor M may
    // have an effect, so the screen must still be text afterwards.
    script.type("S").capture("name").type("s").type("M").capture("still the name");
    script.down().capture("down arrow returns");   // 0, "P"
    script.right().capture("right arrow leaves");  // 0, "M"
    // The menu is showing by now, so Down is an ordinary arrow again and no longer stands for P.
    script.down().enter();
    HeadlessBackend backend(script);
    ASSERT_EQ(RunWithFixtures(backend).exitCode, 0);
    ASSERT_FALSE(backend.ranOutOfScript());

    const GraphicsPage& chart = backend.capture("chart").page;
    EXPECT_TRUE(backend.capture("still the chart").page == chart) << "other keys are ignored";
    ExpectCrossAt(backend.capture("F9 crossing"), 160, 100);
    ExpectCrossAt(backend.capture("after Delete"), 160, 100);
    ExpectCrossAt(backend.capture("after plain keys"), 160, 100);
    EXPECT_EQ(TextRow(backend.capture("name"), 1), "The selected star is Sirius (Alpha Canis Majoris)");
    EXPECT_EQ(backend.capture("still the name").mode, VideoMode::Text);
    EXPECT_TRUE(backend.capture("down arrow returns").page == chart);
    EXPECT_EQ(backend.capture("down arrow returns").mode, VideoMode::Graphics);
    EXPECT_EQ(backend.capture("right arrow leaves").mode, VideoMode::Text);
    EXPECT_TRUE(IsHighlighted(backend.capture("right arrow leaves"), 14, 10));
}

// The arrow keys stop the centre one pixel short of the edges; the arms may reach them.
TEST(ChartView, ArrowKeysKeepTheCentreOffTheOuterPixels) {
    Script script;
    PlotFromStart(script).capture("chart").type("C");
    for (int i = 0; i < 170; ++i) script.left();
    for (int i = 0; i < 110; ++i) script.up();
    script.capture("top left");
    for (int i = 0; i < 330; ++i) script.right();
    for (int i = 0; i < 210; ++i) script.down();
    script.capture("bottom right").type("S").type("P").capture("restored").type("M");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script);
    ASSERT_EQ(RunWithFixtures(backend).exitCode, 0);

    const VideoMemory& chart = backend.capture("chart");
    // A capture with the centre expected in it. The inward values are the steps, 1 or -1, that
    // lead from that corner towards the middle of the screen.
    struct Corner {
        const char* capture;
        int x, y, inwardX, inwardY;
    };
    for (const Corner& corner : {Corner{"top left", 1, 1, 1, 1}, Corner{"bottom right", 318, 198, -1, -1}}) {
        const VideoMemory& screen = backend.capture(corner.capture);
        // Follows the half of each arm that points inward, which is visible in full. For the top
        // left these are (1, 1) to (1, 5) and (1, 1) to (5, 1).
        for (int d = 0; d <= 4; ++d) {
            EXPECT_EQ(PixelAt(screen, corner.x, corner.y + d * corner.inwardY), kGreen) << corner.capture;
            EXPECT_EQ(PixelAt(screen, corner.x + d * corner.inwardX, corner.y), kGreen) << corner.capture;
        }
        // The next column and row inward hold the chart: the centre sits exactly on (x, y).
        for (int d = 1; d <= 4; ++d) {
            // For the top left this walks (2, 2) to (2, 5), then (2, 2) to (5, 2). A centre one
            // pixel too far inward would put an arm on one of these lines.
            const int x = corner.x + corner.inwardX, y = corner.y + d * corner.inwardY;
            EXPECT_EQ(PixelAt(screen, x, y), PixelAt(chart, x, y)) << corner.capture << " " << x << "," << y;
            const int x2 = corner.x + d * corner.inwardX, y2 = corner.y + corner.inwardY;
            EXPECT_EQ(PixelAt(screen, x2, y2), PixelAt(chart, x2, y2)) << corner.capture << " " << x2 << "," << y2;
        }
    }
    // Parts of both crosses lay beyond the edge, so this also shows that clipped arms are put back
    // without disturbing other pixels.
    EXPECT_TRUE(backend.capture("restored").page == chart.page);
}

TEST(ChartView, ByMouseAClickCrossesTheMouseSteersAndClicksSelectAndReturn) {
    const PlottedStar sirius = Chart().find("ALPCMA");
    Script script;
    PlotFromStart(script).capture("chart");
    ClickLeft(script).capture("crossing");
    // The idle passes give crosshair mode time to read the new position and redraw before the
    // capture.
    script.mouseToPixel(sirius.x, sirius.y).idle(2).capture("cross on Sirius");
    ClickLeft(script).capture("name");
    script.type("M");  // not read on the name screen; the chart view reads it afterwards
    // The capture falls between press and release, so the chart must be back while the button is
    // still down. The waiting M then leads to the menu.
    script.idle(2).press().capture("restored").idle(2).release();
    script.idle(3).capture("menu after the chart");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script, /*pointer=*/true);
    const Outcome outcome = RunWithFixtures(backend);
    ASSERT_EQ(outcome.exitCode, 0);
    ASSERT_FALSE(backend.ranOutOfScript());

    const VideoMemory& chart = backend.capture("chart");
    EXPECT_EQ(TextRow(backend.capture("menu after the chart"), 18),
              "       Clicking the left mouse button will cause crosshairs to appear.");
    ASSERT_EQ(backend.capture("crossing").mode, VideoMode::Graphics);
    ExpectCrossAt(backend.capture("cross on Sirius"), sirius.x, sirius.y);
    EXPECT_EQ(TextRow(backend.capture("name"), 1), "The selected star is Sirius (Alpha Canis Majoris)");
    EXPECT_TRUE(backend.capture("restored").page == chart.page);
    EXPECT_TRUE(IsHighlighted(backend.capture("menu after the chart"), 14, 10));
}

// The first pass draws the cross at the stored centre; the mouse's position counts from the
// next pass. Keys typed meanwhile wait for the chart view.
TEST(ChartView, WithAMouseTheCrossStartsAtTheStoredCentreAndKeysWait) {
    Script script;
    PlotFromStart(script).capture("chart").mouseToPixel(60, 40);
    script.idle(2).press().idle(4).release().capture("first pass");
    script.type("S").idle(2).capture("followed the mouse");
    ClickLeft(script);
    // This click returns from the name screen, and the mouse moves while the chart is showing. The
    // stored centre must not follow it there.
    ClickLeft(script).mouseToPixel(200, 150);
    script.idle(2).press().idle(4).release().capture("second crossing");
    ClickLeft(script);
    ClickLeft(script).type("M");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script, /*pointer=*/true);
    ASSERT_EQ(RunWithFixtures(backend).exitCode, 0);
    ASSERT_FALSE(backend.ranOutOfScript());

    const GraphicsPage& chart = backend.capture("chart").page;
    const VideoMemory& first = backend.capture("first pass");
    ExpectCrossAt(first, 160, 100);
    // The page is stored row by row, so pixel (60, 40) is at index 40 * kScreenWidth + 60. It must
    // still hold the chart's colour, as no arm of the first cross reaches it.
    EXPECT_EQ(PixelAt(first, 60, 40), chart[40 * kScreenWidth + 60]);
    const VideoMemory& followed = backend.capture("followed the mouse");
    ExpectCrossAt(followed, 60, 40);
    EXPECT_EQ(PixelAt(followed, 160, 100), chart[100 * kScreenWidth + 160]) << "a typed S does not select";
    ExpectCrossAt(backend.capture("second crossing"), 60, 40);
    EXPECT_EQ(PixelAt(backend.capture("second crossing"), 200, 150), chart[150 * kScreenWidth + 200]);
}

// Runs in a directory of its own with an empty star file and the usual SETUP, so a chart is drawn
// but no star is recorded on it.
TEST(ChartView, WithoutAStarOnTheChartTheNameScreenSaysSoAndReturnsAsUsual) {
    WorkDirectory directory;
    directory.write("STARS.DAT", "");
    directory.copyFixture("SETUP");
    Script script;
    PlotFromStart(script).capture("chart").type("CS").capture("name").type("P").capture("restored").type("M");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script);
    ASSERT_EQ(RunIn(directory, backend).exitCode, 0);
    EXPECT_EQ(ScreenText(backend.capture("name")), "No star is plotted on this chart.\n" + std::string(24, '\n'));
    EXPECT_TRUE(backend.capture("restored").page == backend.capture("chart").page);
}

TEST(ChartView, AKeyWinsOverAClickAtTheSameTime) {
    Script script;
    // No idle pass separates the press from the key, so both are waiting when the chart view next
    // looks.
    PlotFromStart(script).idle().press().key('M').release().capture("menu");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script, /*pointer=*/true);
    ASSERT_EQ(RunWithFixtures(backend).exitCode, 0) << "a click would have started crosshair mode";
    EXPECT_EQ(backend.capture("menu").mode, VideoMode::Text);
}

TEST(ChartView, TheMouseIsTakenUnclampedAndTheCrossClipped) {
    Script script;
    PlotFromStart(script).capture("chart");
    // Raw mouse units: four horizontal units make one pixel, while vertical units are pixels
    // already. So 403 / 4 gives column 100, and 202 stays row 202.
    ClickLeft(script).mouseTo(403, 202).idle(2).capture("below the screen");
    script.mouseTo(-9, 50).idle(2).capture("left of the screen");
    ClickLeft(script).capture("name");
    ClickLeft(script).type("M");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script, /*pointer=*/true);
    ASSERT_EQ(RunWithFixtures(backend).exitCode, 0);

    const GraphicsPage& chart = backend.capture("chart").page;
    // Centre (100, 202): only the vertical arm's rows 198 and 199 are on the screen.
    GraphicsPage expected = chart;
    // The whole page is compared below, so a pixel wrapped to another row would fail as surely as
    // a missing one.
    expected[198 * kScreenWidth + 100] = kGreen;
    expected[199 * kScreenWidth + 100] = kGreen;
    EXPECT_TRUE(backend.capture("below the screen").page == expected);
    // Centre (-2, 50): -9 / 4 truncates toward zero; the horizontal arm keeps columns 0 to 2.
    expected = chart;
    // The arm spans columns -6 to 2. Rounding -9 / 4 down would give centre -3 and lose column 2.
    // Starting again from the plain chart also demands that the previous cross has gone.
    for (int x = 0; x <= 2; ++x) expected[50 * kScreenWidth + x] = kGreen;
    EXPECT_TRUE(backend.capture("left of the screen").page == expected);
    EXPECT_EQ(backend.capture("name").mode, VideoMode::Text);
}

// Right, middle, or the left button with another, never count as a click: not in the chart
// view, not in crosshair mode, not on the name screen.
class OtherButtons : public ::testing::TestWithParam<std::uint8_t> {};

// Tries the same buttons on three screens, with genuine left clicks in between to move on. A
// wrongly counted click would show at once: as a cross on the chart, as the name screen in place
// of the cross, or as graphics in place of the name.
TEST_P(OtherButtons, NeverClick) {
    const std::uint8_t buttons = GetParam();
    auto notAClick = [buttons](Script& script) -> Script& {
        // The idle passes before, during and after the press let the program see each button state
        // separately.
        return script.idle(2).buttons(buttons).idle(2).release().idle(2);
    };
    Script script;
    PlotFromStart(script).capture("chart");
    notAClick(script).capture("chart view");
    ClickLeft(script).mouseToPixel(150, 60).idle(2);
    notAClick(script).capture("crosshair mode");
    ClickLeft(script);
    notAClick(script).capture("name screen");
    ClickLeft(script).type("M");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script, /*pointer=*/true);
    ASSERT_EQ(RunWithFixtures(backend).exitCode, 0);

    EXPECT_TRUE(backend.capture("chart view").page == backend.capture("chart").page);
    ExpectCrossAt(backend.capture("crosshair mode"), 150, 60);
    EXPECT_EQ(backend.capture("name screen").mode, VideoMode::Text);
}

// The values are button bits: 1 is left, 2 right and 4 middle. So 3 and 5 are left with one other
// button, and 7 is all three.
INSTANTIATE_TEST_SUITE_P(Buttons, OtherButtons, ::testing::Values(2, 4, 3, 5, 7));

}  // namespace
}  // namespace starchart::testing
