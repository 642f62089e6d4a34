// Looking around from the chart view, through the whole program on the bundled catalogue:
// every chart a step leaves is the chart of the fields the menu then shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "options/start_settings.h"
#include "tests/app/program_run.h"

namespace starchart::testing {
namespace {

constexpr std::uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlUp = 0x8D, kCtrlDown = 0x91, kCtrlPageUp = 0x84,
                       kCtrlPageDown = 0x76, kCtrlEnd = 0x75, kCtrlHome = 0x77;

// The bundled setup's texts: New Jersey, 1/15/27 9 PM, looking at 160 degrees, 45 up, zoom 0.5.
const std::array<std::string, 8> kBundled{"40.0", " 75.2", "1/15/27", "09:00 PM", "EST", "160.0", "45.0", " 0.5"};

std::string SetupText(const std::array<std::string, 8>& texts) {
    std::string text;
    for (const std::string& line : texts) text += line + "\r\n";
    return text;
}

// A working directory with the bundled catalogue and a setup of these texts.
struct SkyDirectory : WorkDirectory {
    explicit SkyDirectory(const std::array<std::string, 8>& texts = kBundled) {
        std::filesystem::copy_file(std::filesystem::path(STARCHART_SOURCE_DIR) / "data" / "STARS.DAT",
                                   path() / "STARS.DAT");
        std::ofstream(path() / "SETUP", std::ios::binary) << SetupText(texts);
    }
    std::string setup() const {
        std::ifstream file(path() / "SETUP", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
};

// The eight field texts as the menu screen shows them ("latitude = 40.0" on rows 4 to 11).
std::array<std::string, 8> MenuFields(const VideoMemory& menu) {
    std::array<std::string, 8> texts;
    for (int row = 4; row <= 11; ++row) {
        const std::string line = TextRow(menu, row);
        const std::size_t equals = line.find(" = ");
        EXPECT_NE(equals, std::string::npos) << "row " << row << ": " << line;
        texts[static_cast<std::size_t>(row - 4)] = line.substr(equals + 3);
    }
    return texts;
}

// The chart the fields give, drawn by the chart code itself, as the render tool draws it.
GraphicsPage ChartOf(const std::array<std::string, 8>& texts) {
    static const StarTable stars = ReadStarCatalogueFile(std::filesystem::path(STARCHART_SOURCE_DIR) / "data" /
                                                         "STARS.DAT");
    SetupFields fields = SetupFieldsFrom(texts);
    ObserverValues values;
    NormaliseAllFields(fields, values);
    Machine machine;
    ViewGeometry geometry;
    PlottedTable plotted;
    DrawChart(machine, stars, values, geometry, plotted);
    return machine.video.page;
}

int DifferingFields(const std::array<std::string, 8>& a, const std::array<std::string, 8>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

// Plots, does what `keys` adds, waits for the chart (with a mouse, the chart view reads the
// zero and the scan code in two rounds of polling), keeps it and the menu after M, and quits.
template <typename Keys>
Script AfterPlotting(Keys keys) {
    Script script;
    PlotFromStart(script).capture("first chart");
    keys(script);
    script.idle(3).capture("chart").type("M").idle(3).capture("menu");
    QuitFromPlotStars(script);
    return script;
}

struct KeyCase {
    const char* name;
    std::uint8_t scanCode;  // 0: the wheel
    int wheel;
    std::size_t field;  // the field it changes (2 for the clock: date and time)
};

const KeyCase kKeyCases[] = {
    {"CtrlLeft", kCtrlLeft, 0, 5}, {"CtrlRight", kCtrlRight, 0, 5},   {"CtrlUp", kCtrlUp, 0, 6},
    {"CtrlDown", kCtrlDown, 0, 6}, {"CtrlPageUp", kCtrlPageUp, 0, 7}, {"CtrlPageDown", kCtrlPageDown, 0, 7},
    {"CtrlEnd", kCtrlEnd, 0, 3},   {"CtrlHome", kCtrlHome, 0, 3},     {"WheelAway", 0, 1, 7},
    {"WheelTowards", 0, -1, 7},
};

class LookKey : public ::testing::TestWithParam<std::tuple<KeyCase, bool>> {};

TEST_P(LookKey, StepsItsFieldAndDrawsTheChartOfTheFields) {
    const auto& [c, mouse] = GetParam();
    const SkyDirectory directory;
    HeadlessBackend backend(AfterPlotting([&](Script& script) {
                                if (mouse) script.idle(2);  // the buttons seen up
                                if (c.scanCode != 0) {
                                    script.extended(c.scanCode);
                                } else {
                                    script.wheel(c.wheel);
                                }
                            }),
                            mouse);
    const Outcome outcome = RunIn(directory, backend);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    ASSERT_FALSE(backend.ranOutOfScript());

    EXPECT_TRUE(backend.capture("first chart").page == ChartOf(kBundled));
    ASSERT_EQ(backend.capture("menu").mode, VideoMode::Text);
    const std::array<std::string, 8> fields = MenuFields(backend.capture("menu"));
    // Only its own field changed (the clock keys change the time, and the date with it at
    // midnight only).
    EXPECT_NE(fields[c.field], kBundled[c.field]);
    EXPECT_EQ(DifferingFields(fields, kBundled), 1);
    const VideoMemory& chart = backend.capture("chart");
    ASSERT_EQ(chart.mode, VideoMode::Graphics);
    EXPECT_TRUE(chart.page == ChartOf(fields)) << "the chart of the fields the menu shows";
    EXPECT_FALSE(chart.page == ChartOf(kBundled));
    EXPECT_EQ(directory.setup(), SetupText(kBundled)) << "SETUP changes only on save setup";
}

INSTANTIATE_TEST_SUITE_P(Keys, LookKey, ::testing::Combine(::testing::ValuesIn(kKeyCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithAMouse" : "WithoutAMouse");
                         });

TEST(LookAroundRun, AtTheLimitsTheKeysDoNothingAndTheClockSaysWhy) {
    // Looking at the zenith at zoom 10, at the last hour the setup's years hold.
    const std::array<std::string, 8> edge{"40.0", " 75.2", "12/31/49", "11:00 PM", "EST", "160.0", "90.0", "10.0"};
    const SkyDirectory directory(edge);
    HeadlessBackend backend(
        AfterPlotting([](Script& script) { script.extended(kCtrlUp).extended(kCtrlPageUp).extended(kCtrlEnd); }));
    const Outcome outcome = RunIn(directory, backend);
    ASSERT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(MenuFields(backend.capture("menu")), edge);
    EXPECT_TRUE(backend.capture("chart").page == ChartOf(edge));
    // Not written while the screen is the program's: a terminal's screen would take it.
    EXPECT_EQ(outcome.standardError.find("1950 to 2049"), std::string::npos) << outcome.standardError;
    EXPECT_NE(outcome.notice.find("1950 to 2049"), std::string::npos) << outcome.notice;
    ASSERT_EQ(backend.announced().size(), 1u) << "said once, for the one key refused";
    EXPECT_NE(backend.announced()[0].find("1950 to 2049"), std::string::npos);
}

TEST(LookAroundRun, AHeldKeyAddsUpToOneChartAndRightStillGoesToTheMenu) {
    // Five presses that come before the chart could be drawn, then the right arrow ("M").
    const auto run = [](bool held) {
        Script script;
        PlotFromStart(script);
        for (int i = 0; i < 5; ++i) {
            script.extended(kCtrlRight);
            if (!held) script.idle();
        }
        script.idle().capture("chart").right().capture("menu");
        QuitFromPlotStars(script);
        auto backend = std::make_unique<HeadlessBackend>(script);
        const SkyDirectory directory;
        EXPECT_EQ(RunIn(directory, *backend).exitCode, 0);
        EXPECT_FALSE(backend->ranOutOfScript());
        return backend;
    };
    const auto held = run(true);
    const auto oneByOne = run(false);
    const std::array<std::string, 8> fields = MenuFields(held->capture("menu"));
    EXPECT_EQ(fields, MenuFields(oneByOne->capture("menu"))) << "five steps either way";
    EXPECT_EQ(fields[5], "226.5") << "five turns of 13.26 degrees from 160, each to a tenth";
    EXPECT_TRUE(held->capture("chart").page == ChartOf(fields));
    // One by one the screen showed four charts more.
    EXPECT_EQ(oneByOne->presentCount() - held->presentCount(), 4);
}

TEST(LookAroundRun, ExtrasOutsideTheChartViewDoNothing) {
    // In the menu, in crosshair mode and on the name screen the keys and the wheel do
    // nothing, and are not kept for the chart view either.
    Script script;
    script.extended(kCtrlUp).wheel(3).extended(kCtrlLeft);
    PlotFromStart(script).capture("chart").type("C").extended(kCtrlUp).wheel(1).type("S");
    script.extended(kCtrlDown).wheel(-1).type("P").idle().capture("back").type("M").capture("menu");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script);
    const SkyDirectory directory;
    ASSERT_EQ(RunIn(directory, backend).exitCode, 0);
    EXPECT_EQ(MenuFields(backend.capture("menu")), kBundled);
    EXPECT_TRUE(backend.capture("back").page == ChartOf(kBundled));
}

// 2027-01-16 02:00:30 at Greenwich: 9:00 PM and 30 seconds on the setup's Eastern time.
const auto kNinePm = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'064'830));

TEST(LiveSky, DrawsTheChartAgainWhenTheMinuteTurnsAndSleepsBetween) {
    using std::chrono::seconds;
    Script script;
    script.clockAt(kNinePm);
    PlotFromStart(script).capture("9:00");
    script.clockAt(kNinePm + seconds(10)).capture("9:00 later");
    script.clockAt(kNinePm + seconds(30)).idle().capture("9:01");
    script.type("M").capture("menu");
    // The menu ends following: a later chart keeps the fields' clock.
    script.clockAt(kNinePm + seconds(150)).enter().capture("from the menu").type("M");
    QuitFromPlotStars(script);
    HeadlessBackend backend(script);
    const SkyDirectory directory;
    StartSettings live;
    live.live = true;
    ::testing::internal::CaptureStderr();
    const int exitCode = RunProgram(backend, directory.path(), live);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(exitCode, 0);
    ASSERT_FALSE(backend.ranOutOfScript());

    std::array<std::string, 8> nine = kBundled;
    EXPECT_TRUE(backend.capture("9:00").page == ChartOf(nine));
    EXPECT_TRUE(backend.capture("9:00 later").page == ChartOf(nine));
    std::array<std::string, 8> nineOne = kBundled;
    nineOne[3] = "09:01 PM";
    EXPECT_TRUE(backend.capture("9:01").page == ChartOf(nineOne));
    EXPECT_EQ(MenuFields(backend.capture("menu")), nineOne);
    EXPECT_TRUE(backend.capture("from the menu").page == ChartOf(nineOne));

    // Between the charts the program waited twice, each time until the minute turns: 30 s
    // from 9:00:30, then the 20 s left.
    const auto& timeouts = backend.waitTimeouts();
    const auto found = std::find(timeouts.begin(), timeouts.end(), std::chrono::milliseconds(30'000));
    ASSERT_NE(found, timeouts.end());
    ASSERT_LT(std::next(found), timeouts.end());
    EXPECT_EQ(*std::next(found), std::chrono::milliseconds(20'000));
}

}  // namespace
}  // namespace starchart::testing
