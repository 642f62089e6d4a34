// The start-up options in the running program: typed into the fields once SETUP is loaded,
// kept out of SETUP until "save setup", dropped by "reload setup".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/start_settings.h"
#include "tests/app/program_run.h"

namespace starchart::testing {
namespace {

struct RunResult {
    int exitCode = -1;
    std::string notice;
    std::string standardError;
};

RunResult RunWith(const WorkDirectory& directory, HeadlessBackend& backend, const StartOptions& options) {
    const StartSettings settings = ResolveStartOptions(options);
    RunResult run;
    ::testing::internal::CaptureStderr();
    run.exitCode = RunProgram(backend, directory.path(), settings, &run.notice);
    run.standardError = ::testing::internal::GetCapturedStderr();
    return run;
}

StartOptions SydneyAfterMidnight() {
    StartOptions options;
    options.latitude = "33.87S";
    options.longitude = "151.21E";
    options.time = "2027-01-01 00:30+11:00";
    options.zoom = "2";
    return options;
}

// From latitude down to "save setup" and Enter, then up to "quit" and Enter.
Script& SaveThenQuit(Script& script) {
    for (int item = 1; item < 9; ++item) script.down();
    script.enter();
    for (int item = 9; item > 0; --item) script.up();
    return script.enter();
}

class StartOptionsInTheProgram : public ::testing::Test {
protected:
    StartOptionsInTheProgram() {
        directory.copyFixture("STARS.DAT");
        directory.copyFixture("SETUP");
    }
    std::string setup() const { return ReadBytes(directory.path() / "SETUP"); }

    WorkDirectory directory;
    const std::string original = ReadBytes(AppFixture("SETUP"));
};

TEST_F(StartOptionsInTheProgram, SaveSetupWritesTheTypedFields) {
    Script script;
    SaveThenQuit(script);
    HeadlessBackend backend(script);
    const RunResult run = RunWith(directory, backend, SydneyAfterMidnight());
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.notice, "");
    EXPECT_EQ(setup(), "-34.\r\n208.8\r\n12/31/26\r\n01:30 PM\r\nGMT\r\n 0.0\r\n90.0\r\n 2.0\r\n");
}

TEST_F(StartOptionsInTheProgram, SetupIsWrittenOnlyBySaveSetup) {
    Script script;
    script.up().enter();  // quit at once
    HeadlessBackend backend(script);
    ASSERT_EQ(RunWith(directory, backend, SydneyAfterMidnight()).exitCode, 0);
    EXPECT_EQ(setup(), original);
}

TEST_F(StartOptionsInTheProgram, ReloadSetupDropsThem) {
    Script script;
    for (int item = 1; item < 10; ++item) script.down();
    script.enter();                       // reload setup
    script.up().enter();                  // save setup
    script.down().down().down().enter();  // quit
    HeadlessBackend backend(script);
    ASSERT_EQ(RunWith(directory, backend, SydneyAfterMidnight()).exitCode, 0);
    ASSERT_FALSE(backend.ranOutOfScript());
    EXPECT_EQ(setup(), original);
}

TEST_F(StartOptionsInTheProgram, WhatTheOptionsChoseIsAnnouncedAndToldAfterwards) {
    struct Case {
        const char* what;
        StartOptions options;
        std::vector<std::string> starts;  // the beginnings of the lines announced
        bool toldAfterwards;              // a line known only once SETUP is loaded is in the notice
    };
    StartOptions tonight;
    tonight.tonight = true;
    tonight.latitude = "48.85";
    tonight.longitude = "2.35";
    tonight.time = "2027-01-04 15:00+01:00";
    StartOptions polarDay;  // SETUP's own moment, at 75 S in its January: the Sun is up
    polarDay.latitude = "75S";
    StartOptions none;
    none.zoom = "2";
    const Case cases[] = {
        {"tonight", tonight, {"Tonight at 48.85 N 2.35 E: "}, false},
        {"the Sun up at SETUP's moment", polarDay, {"The Sun is up, "}, true},
        {"nothing to tell", none, {}, false},
    };
    for (const Case& c : cases) {
        Script script;
        if (c.options.tonight) {
            script.key('M').down().enter();  // it opens on the chart; "plot stars", then quit
        } else {
            script.up().enter();  // quit
        }
        HeadlessBackend backend(script);
        const RunResult run = RunWith(directory, backend, c.options);
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.standardError;
        ASSERT_EQ(backend.announced().size(), c.starts.size()) << c.what;
        for (std::size_t k = 0; k < c.starts.size(); ++k) {
            EXPECT_TRUE(backend.announced()[k].starts_with(c.starts[k])) << c.what << ": " << backend.announced()[k];
        }
        EXPECT_EQ(run.notice.starts_with("The Sun is up, "), c.toldAfterwards) << c.what << ": " << run.notice;
    }
}

TEST_F(StartOptionsInTheProgram, FindTurnsTheViewFromTheLoadedSetup) {
    // The fixture's observer stands at the north pole, where a star's altitude is its
    // declination at every hour: Vega's 38 degrees 47 minutes.
    StartOptions options;
    options.find = "vega";
    Script script;
    SaveThenQuit(script);
    HeadlessBackend backend(script);
    ASSERT_EQ(RunWith(directory, backend, options).exitCode, 0);
    const std::string saved = setup();
    EXPECT_NE(saved.find("\r\n38.8\r\n 1.0\r\n"), std::string::npos) << saved;
    EXPECT_TRUE(saved.starts_with("90.0\r\n  0.0\r\n1/1/89\r\n12:00 AM\r\nGMT\r\n")) << saved;
}

TEST_F(StartOptionsInTheProgram, AStarNotInTheCatalogueEndsWithCode2AndItsReason) {
    StartOptions options;
    options.find = "Betelgeuse";  // not in the fixture's catalogue
    Script script;
    HeadlessBackend backend(script);
    const RunResult run = RunWith(directory, backend, options);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(backend.exitCode(), 2);
    EXPECT_EQ(run.notice.find("--find 'Betelgeuse': STARS.DAT has no star ALPORI"), 0u) << run.notice;
    EXPECT_FALSE(backend.ranOutOfScript()) << "nothing was asked of the user";
    EXPECT_EQ(setup(), original);
}

TEST(StartOptionsAndFiles, AMissingFileIsNamedWithTheSystemsReason) {
    for (const char* present : {"SETUP", "STARS.DAT"}) {
        WorkDirectory directory;
        directory.copyFixture(present);
        Script script;
        HeadlessBackend backend(script);
        const RunResult run = RunWith(directory, backend, {});
        EXPECT_EQ(run.exitCode, 2);
        const std::string missing = std::string(present) == "SETUP" ? "STARS.DAT" : "SETUP";
        // Named by its path, since the program's directory is not the current one here.
        EXPECT_EQ(run.notice, (directory.path() / missing).string() + ": No such file or directory");
        // The report itself is as it always was.
        EXPECT_TRUE(run.standardError.starts_with("Runtime error 002 at ")) << run.standardError;
        EXPECT_EQ(run.standardError.find("No such file"), std::string::npos);
    }
}

}  // namespace
}  // namespace starchart::testing
