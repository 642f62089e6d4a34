/*
 * Runs the whole program on a headless backend in scratch directories and checks what each run
 * leaves behind: exit codes, standard error, captured screens and the final screen. The tests
 * cover start-up with a missing file, the menu and quitting, a second chart after an edit, and
 * Ctrl-Break. A script of keys is built first and handed to the backend, and its capture steps
 * keep named screens that can be examined once the run is over. Row and column numbers count from
 * 1, and a menu item stands three rows below its number, so latitude, item 1, is on row 4 and
 * quit, item 12, on row 15.
 */
#include <gtest/gtest.h>

#include "tests/app/program_run.h"

namespace starchart::testing {
namespace {

TEST(StartUp, AMissingCatalogueEndsWithTheReportOnTheStartScreen) {
    WorkDirectory directory;
    directory.copyFixture("SETUP");
    HeadlessBackend backend;
    const Outcome outcome = RunIn(directory, backend);

    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(backend.exitCode(), 2);
    EXPECT_TRUE(backend.endedWithRunError());
    const VideoMemory& screen = backend.finalScreen();
    EXPECT_NE(TextRow(screen, 1), "") << "credits";
    EXPECT_NE(TextRow(screen, 2), "") << "credits";
    EXPECT_EQ(TextRow(screen, 3), "");
    EXPECT_EQ(AttributeAt(screen, 1, 1), 0x06) << "the start screen is brown on black";
    EXPECT_EQ(AttributeAt(screen, 21, 4), 0x06);
    // The report starts where the cursor was left, straight after the full stop in column 21, so
    // both texts share row 4. The line end after it takes the cursor to row 5, column 1.
    EXPECT_EQ(TextRow(screen, 4), "Reading in star data.Runtime error 002 at 0002:001A.") << ScreenText(screen);
    EXPECT_EQ(screen.cursorRow, 5);
    EXPECT_EQ(screen.cursorColumn, 1);
    EXPECT_EQ(outcome.standardError, "Runtime error 002 at 0002:001A.\n");
}

// The catalogue is read before SETUP, so the start screen is already complete here, and the
// address in the report differs from the one for a missing catalogue.
TEST(StartUp, AMissingSetupEndsWithTheReportBehindTheStartScreen) {
    WorkDirectory directory;
    directory.copyFixture("STARS.DAT");
    HeadlessBackend backend;
    const Outcome outcome = RunIn(directory, backend);

    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_TRUE(backend.endedWithRunError());
    EXPECT_EQ(TextRow(backend.finalScreen(), 4), "Reading in star data.Runtime error 002 at 0003:0012.")
        << ScreenText(backend.finalScreen());
    EXPECT_EQ(outcome.standardError, "Runtime error 002 at 0003:0012.\n");
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "SETUP")) << "nothing is written";
}

TEST(StartUp, OpensTheMenuOnLatitudeAndQuitClearsTheScreenWithExitCode0) {
    Script script;
    script.capture("menu").up().capture("on quit").enter();
    HeadlessBackend backend(script);
    const Outcome outcome = RunWithFixtures(backend);

    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(backend.exitCode(), 0);
    EXPECT_FALSE(backend.endedWithRunError());
    EXPECT_FALSE(backend.ranOutOfScript());
    EXPECT_EQ(outcome.standardError, "");

    const VideoMemory& menu = backend.capture("menu");
    EXPECT_EQ(TextRow(menu, 2), std::string(38, ' ') + "MENU");
    // 0x60 is the normal 0x06 with foreground and background exchanged, which is how the
    // highlighted item is told from the others.
    EXPECT_EQ(AttributeAt(menu, 1, 4), 0x60) << "latitude is highlighted";
    EXPECT_EQ(AttributeAt(backend.capture("on quit"), 1, 15), 0x60) << "up from latitude is quit";

    const VideoMemory& end = backend.finalScreen();
    EXPECT_EQ(end.mode, VideoMode::Text);
    for (const TextCell& cell : end.cells) {
        ASSERT_EQ(cell, (TextCell{' ', 0x06})) << "the screen is cleared in brown on black";
    }
    EXPECT_EQ(end.cursorColumn, 1);
    EXPECT_EQ(end.cursorRow, 1);
}

TEST(MainLoop, PlotStarsAgainDrawsAFreshChartFromTheEditedSetup) {
    Script script;
    // Leaving the chart with M returns to the menu with the highlight still on "plot stars", item
    // 11, which is where the count below starts.
    PlotFromStart(script).capture("first chart").type("M");
    for (int item = 11; item > 7; --item) script.up();  // to "altitude"
    script.enter().line("30");
    // Four steps down undo the four steps up, since editing altitude leaves the highlight on it.
    for (int item = 7; item < 11; ++item) script.down();
    script.enter().capture("second chart").type("M");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script);
    ASSERT_EQ(RunWithFixtures(backend).exitCode, 0);
    ASSERT_FALSE(backend.ranOutOfScript());

    // The expected page comes from calling the drawing code directly, without menu or backend.
    // Only the machine has to outlive the block, as it holds the page.
    Machine expected;
    {
        SetupFields fields;
        ObserverValues values;
        LoadSetup(AppFixture("SETUP"), fields, values);
        fields.altitudeText = "30";
        // DrawChart takes the values and not the fields, so the new text has to go through the
        // normaliser before it can affect the chart.
        NormaliseAltitude(fields, values);
        const StarTable stars = ReadStarCatalogueFile(AppFixture("STARS.DAT"));
        ViewGeometry geometry;
        PlottedTable plotted;
        DrawChart(expected, stars, values, geometry, plotted);
    }
    const VideoMemory& second = backend.capture("second chart");
    ASSERT_EQ(second.mode, VideoMode::Graphics);
    EXPECT_TRUE(second.page == expected.video.page) << "the chart follows the altitude typed in the menu";
    // Without this check the test would also pass if altitude made no difference to the picture.
    EXPECT_FALSE(second.page == backend.capture("first chart").page);
}

// One moment at which Ctrl-Break is pressed. The row is where ^C must appear, and the cursor is
// then expected at the start of the row below.
struct BreakCase {
    const char* what;
    Script script;
    int row;
    const char* rowText;
};

// GoogleTest finds this by argument-dependent lookup and prints the short description in place of
// the raw bytes of the struct.
void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.what; }

class CtrlBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(CtrlBreak, WritesCaretCAtTheCursorAndEndsWith255) {
    const BreakCase& c = GetParam();
    HeadlessBackend backend(c.script);
    const Outcome outcome = RunWithFixtures(backend);
    EXPECT_EQ(outcome.exitCode, 255) << c.what;
    EXPECT_FALSE(backend.endedWithRunError());
    EXPECT_FALSE(backend.ranOutOfScript()) << c.what;
    // In the menu the cursor stands just behind the nine letters of "longitude", so ^C overwrites
    // columns 10 and 11 and the value further right stays.
    EXPECT_EQ(TextRow(backend.finalScreen(), c.row), c.rowText) << c.what;
    EXPECT_EQ(backend.finalScreen().cursorRow, c.row + 1);
    EXPECT_EQ(backend.finalScreen().cursorColumn, 1);
}

// Both scripts hold a key after the break, which the program must not need: it ends before acting
// on it.
INSTANTIATE_TEST_SUITE_P(
    Moments, CtrlBreak,
    ::testing::Values(BreakCase{"in the menu", Script().down().ctrlBreak().type("x"), 5, "longitude^C   0.0"},
                      BreakCase{"while a line is typed", Script().enter().type("4").ctrlBreak().enter(), 4,
                                "latitude (NN.N) = 4^C"}));

}  // namespace
}  // namespace starchart::testing
