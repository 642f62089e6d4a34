// F5 to F8, F10 and Alt+G in the chart view of the whole program, and the overlays it starts with.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/program_run.h"
#include "tests/overlays/overlay_support.h"

namespace starchart::testing {
namespace {

// Jupiter high in the east-south-east at 11:30 p.m. on 15 January 2027.
constexpr const char* kJupiterSetup = "40.0\r\n 75.2\r\n1/15/27\r\n11:30 PM\r\nEST\r\n110.0\r\n40.0\r\n 0.5\r\n";
// These must match the text of kJupiterSetup (11:30 PM is hour 23, minute 30), because pages drawn
// from them are compared with the ones the program draws from that text.
const ObserverValues kJupiterValues = Values(110, 40, 0.5, 23, 30);

// Runs the whole program in a scratch directory holding the bundled catalogue and the Jupiter
// setup. The overlays go in through the start settings, not the setup file.
Outcome RunOnJupiterSetup(HeadlessBackend& backend, OverlaySet overlays = {}) {
    WorkDirectory directory;
    std::filesystem::copy_file(std::filesystem::path(STARCHART_SOURCE_DIR) / "data" / "STARS.DAT",
                               directory.path() / "STARS.DAT");
    std::ofstream(directory.path() / "SETUP", std::ios::binary) << kJupiterSetup;
    ::testing::internal::CaptureStderr();
    Outcome outcome;
    StartSettings start;
    start.overlays = overlays;
    outcome.exitCode = RunProgram(backend, directory.path(), start);
    outcome.standardError = ::testing::internal::GetCapturedStderr();
    return outcome;
}

TEST(OverlayKeys, EachFunctionKeyTurnsItsOverlayOnAndOffAndTypedCharactersDoNothing) {
    Script script;
    PlotFromStart(script).capture("plain");
    // F6 is pressed while the lines are still on, so the second capture has both overlays;
    // pressing each key once more must then bring back the bare chart.
    script.functionKey(5).capture("lines").functionKey(6).capture("lines and labels");
    script.functionKey(5).functionKey(6).capture("none again");
    // Each key is pressed again before the next one, so that a capture shows a single overlay.
    script.functionKey(7).capture("compass").functionKey(7).functionKey(8).capture("planets").functionKey(8);
    script.functionKey(10).capture("deep sky").functionKey(10);
    script.extended(kGridScanCode).capture("grid").extended(kGridScanCode);
    // Typed alone, the overlay keys' scan codes are characters the chart view ignores.
    script.type("?@ABD\"").capture("typed");
    script.type("M");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script);
    const Outcome outcome = RunOnJupiterSetup(backend);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    ASSERT_FALSE(backend.ranOutOfScript());

    const DrawnChart plain = Draw(kJupiterValues, {}, false);
    EXPECT_TRUE(backend.capture("plain").page == plain.page);
    // The first four flags are lines, labels, compass and planets, in that order; the deep sky and
    // the grid are set by name through Only.
    const struct {
        const char* capture;
        OverlaySet set;
    } cases[] = {
        {"lines", {true, false, false, false}},
        {"lines and labels", {true, true, false, false}},
        {"none again", {}},
        {"compass", {false, false, true, false}},
        {"planets", {false, false, false, true}},
        {"typed", {}},
        {"deep sky", Only(&OverlaySet::deepSky)},
        {"grid", Only(&OverlaySet::grid)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(backend.capture(c.capture).page == Draw(kJupiterValues, c.set).page) << c.capture;
    }
    // Without this, the comparisons above would also hold if the lines drew nothing, in the
    // program and here alike.
    EXPECT_FALSE(backend.capture("lines").page == plain.page);
}

TEST(OverlayKeys, TheCrosshairNamesJupiterAndStartUpOverlaysComeFirst) {
    // The same chart drawn in this process tells where Jupiter stands, which is where the
    // crosshair is steered.
    const DrawnChart planets = Draw(kJupiterValues, {false, false, false, true});
    const PlottedObject* jupiter = nullptr;
    for (const PlottedObject& object : planets.objects)
        if (object.name == "Jupiter") jupiter = &object;
    ASSERT_NE(jupiter, nullptr);

    Script script;
    PlotFromStart(script).capture("chart").type("C");
    SteerCross(script, 160, 100, jupiter->x, jupiter->y);
    script.type("S").capture("name").type("P").capture("back");
    // F8 turns the planets off: the same place then names a star.
    script.functionKey(8).type("C");
    SteerCross(script, 160, 100, jupiter->x, jupiter->y);
    script.type("S").capture("star").type("P").type("M");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script);
    // Only the planets flag is set, so the first capture must show them before any overlay key is
    // pressed.
    const Outcome outcome = RunOnJupiterSetup(backend, {false, false, false, true});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    ASSERT_FALSE(backend.ranOutOfScript());

    EXPECT_TRUE(backend.capture("chart").page == planets.page);
    // The name's row and 24 empty ones make up the 25 rows, so any other text on the screen fails
    // here.
    EXPECT_EQ(ScreenText(backend.capture("name")), "The selected object is Jupiter\n" + std::string(24, '\n'));
    EXPECT_EQ(AttributeAt(backend.capture("name"), 1, 1), 0x06);
    EXPECT_TRUE(backend.capture("back").page == planets.page);
    // rfind from position 0 can match only at the very start, so 0 means the text begins with
    // these words.
    EXPECT_EQ(ScreenText(backend.capture("star")).rfind("The selected star is ", 0), 0u);
}

}  // namespace
}  // namespace starchart::testing
