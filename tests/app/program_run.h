#pragma once

// Running the real program on the headless backend in a working directory of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "app/program.h"
#include "catalogue/star_catalogue.h"
#include "chart/chart.h"
#include "setup/normalisers.h"
#include "setup/setup_file.h"
#include "tests/support/headless_backend.h"
#include "tests/support/scratch_directory.h"

namespace starchart::testing {

inline std::filesystem::path AppFixture(std::string_view name) {
    return std::filesystem::path(STARCHART_FIXTURES) / "app" / name;
}

// A scratch directory that takes the app fixtures.
class WorkDirectory : public ScratchDirectory {
public:
    void copyFixture(std::string_view name) const { std::filesystem::copy_file(AppFixture(name), path() / name); }
};

// What a run left behind.
struct Outcome {
    int exitCode = -1;
    std::string standardError;
    std::string notice;  // what the program leaves for standard error once the screen is back
};

// Runs the program with the fixture STARS.DAT and SETUP (unless told otherwise) on backend.
inline Outcome RunIn(const WorkDirectory& directory, HeadlessBackend& backend) {
    ::testing::internal::CaptureStderr();
    Outcome outcome;
    outcome.exitCode = RunProgram(backend, directory.path(), {}, &outcome.notice);
    outcome.standardError = ::testing::internal::GetCapturedStderr();
    return outcome;
}

inline Outcome RunWithFixtures(HeadlessBackend& backend) {
    WorkDirectory directory;
    directory.copyFixture("STARS.DAT");
    directory.copyFixture("SETUP");
    return RunIn(directory, backend);
}

// The chart the fixture setup gives, drawn by the chart code itself, for finding where
// its stars stand.
struct FixtureChart {
    StarTable stars;
    PlottedTable plotted;
    GraphicsPage page{};

    FixtureChart() {
        stars = ReadStarCatalogueFile(AppFixture("STARS.DAT"));
        SetupFields fields;
        ObserverValues values;
        LoadSetup(AppFixture("SETUP"), fields, values);
        Machine machine;
        ViewGeometry geometry;
        DrawChart(machine, stars, values, geometry, plotted);
        page = machine.video.page;
    }

    // Where the star with this code was recorded.
    PlottedStar find(std::string_view code) const {
        for (std::int32_t k = 1; k <= plotted.recordedCount(); ++k) {
            if (stars[plotted.entry(k).starIndex].code == code) return plotted.entry(k);
        }
        ADD_FAILURE() << code << " is not on the fixture chart";
        return {};
    }
};

// Arrow keys that steer the cross from one centre to another.
inline Script& SteerCross(Script& script, int fromX, int fromY, int toX, int toY) {
    for (int x = fromX; x < toX; ++x) script.right();
    for (int x = fromX; x > toX; --x) script.left();
    for (int y = fromY; y < toY; ++y) script.down();
    for (int y = fromY; y > toY; --y) script.up();
    return script;
}

// A left click as a user makes it: the buttons are seen up, then down for a while, then up.
inline Script& ClickLeft(Script& script) { return script.idle(2).press().idle(4).release().idle(2); }

// From the start-up highlight on "latitude" to "plot stars" (up wraps to "quit", then up).
inline Script& PlotFromStart(Script& script) { return script.up().up().enter(); }

// From a highlight on "plot stars" to "quit".
inline Script& QuitFromPlotStars(Script& script) { return script.down().enter(); }

inline int CountPixels(const VideoMemory& video, std::uint8_t colour) {
    int count = 0;
    for (std::uint8_t pixel : video.page) count += pixel == colour;
    return count;
}

}  // namespace starchart::testing
