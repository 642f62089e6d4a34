// Night vision in the whole program: Shift+F11 on every screen turns it on and off and
// changes nothing the program shows; --night starts with it.

#include <gtest/gtest.h>

#include "machine/extra_keys.h"
#include "tests/app/program_run.h"

namespace starchart::testing {
namespace {

// The night vision flag is left out on purpose, so a run with it on can be compared with one
// without. Pixels count only in graphics mode; on a text screen a differing page is ignored.
bool SameScreen(const VideoMemory& a, const VideoMemory& b) {
    return a.mode == b.mode && a.cells == b.cells && (a.mode == VideoMode::Text || a.page == b.page);
}

TEST(NightVision, ShiftF11OnEveryScreenTurnsItOnAndOffAndTheScreensStayTheSame) {
    Script plain, night;
    // The menu, the chart view, crosshair mode and the name screen, with and without the key
    // pressed on each.
    for (Script* script : {&plain, &night}) {
        const bool keys = script == &night;
        // Both scripts capture under the same names, but only the night script presses the key
        // first, so the two runs differ in nothing else.
        auto toggle = [&](const char* name) {
            if (keys) script->extended(kNightVisionScanCode);
            script->capture(name);
        };
        toggle("menu");
        PlotFromStart(*script);
        toggle("chart");
        script->key('C');
        toggle("crosshair");
        script->key('S');
        toggle("name");
        script->key('P');
        toggle("chart again");
        // Back in the menu the highlight must be on "plot stars", since quitting from there is one
        // step down.
        script->key('M');
        toggle("menu again");
        QuitFromPlotStars(*script);
    }
    HeadlessBackend plainBackend(plain), nightBackend(night);
    ASSERT_EQ(RunWithFixtures(plainBackend).exitCode, 0);
    const Outcome outcome = RunWithFixtures(nightBackend);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    ASSERT_FALSE(nightBackend.ranOutOfScript());
    // Flipped before each check, because each capture follows one more press: menu on, chart off,
    // crosshair on, and so on to off at the last. The names must keep the script's order.
    bool on = false;
    for (const char* name : {"menu", "chart", "crosshair", "name", "chart again", "menu again"}) {
        on = !on;
        EXPECT_TRUE(SameScreen(plainBackend.capture(name), nightBackend.capture(name))) << name;
        EXPECT_FALSE(plainBackend.capture(name).nightVision) << name;
        EXPECT_EQ(nightBackend.capture(name).nightVision, on) << name;
    }
}

TEST(NightVision, TheStartOptionBeginsWithIt) {
    Script script;
    script.capture("menu").extended(kNightVisionScanCode).capture("off");
    // Two steps up from "latitude" wrap past "quit" to "plot stars", without Enter, so no chart is
    // drawn.
    QuitFromPlotStars(script.up().up());
    HeadlessBackend backend(script);
    WorkDirectory directory;
    directory.copyFixture("STARS.DAT");
    directory.copyFixture("SETUP");
    // RunWithFixtures passes default settings, so this test calls RunProgram itself.
    StartSettings start;
    start.nightVision = true;
    ::testing::internal::CaptureStderr();
    const int exitCode = RunProgram(backend, directory.path(), start);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(exitCode, 0) << errors;
    EXPECT_TRUE(backend.capture("menu").nightVision);
    EXPECT_FALSE(backend.capture("off").nightVision);
}

}  // namespace
}  // namespace starchart::testing
