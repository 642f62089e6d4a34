// SETUP changed by someone else while the program shows the menu. The program holds its setup
// as texts and reads the file only when told to ("reload setup"); "save setup" writes what
// the menu shows, whole, over whatever SETUP is then, keeping that file's permissions. A
// SETUP that may not be written, or a directory in its place, is left exactly as it is.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tests/faults/fault_rig.h"

namespace starchart::testing {
namespace {

constexpr char kOtherSetup[] = "51.5\r\n  0.1\r\n6/21/90\r\n10:15 PM\r\nGMT\r\n90.0\r\n30.0\r\n 2.0\r\n";

// The fixture's texts with the latitude typed as 12.5.
constexpr char kEditedSetup[] = "12.5\r\n  0.0\r\n1/1/89\r\n12:00 AM\r\nGMT\r\n 0.0\r\n90.0\r\n 1.0\r\n";

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 0777;
}

// Another program writes a new SETUP beside the old one and renames it over it, as editors do.
void ReplaceByRename(const std::filesystem::path& directory, const std::string& bytes, mode_t mode) {
    const std::filesystem::path fresh = directory / "SETUP.other";
    std::ofstream(fresh, std::ios::binary) << bytes;
    ASSERT_EQ(::chmod(fresh.c_str(), mode), 0);
    ASSERT_EQ(std::rename(fresh.c_str(), (directory / "SETUP").c_str()), 0);
}

class ReplacedSetup : public ::testing::Test {
protected:
    void SetUp() override { CopyFixtures(work.path()); }

    Outcome run(Script script, std::function<void()> replace) {
        MenuActionBackend backend(std::move(script), std::move(replace));
        Outcome outcome = RunAt(work.path(), backend);
        EXPECT_TRUE(backend.acted());
        final = backend.finalScreen();
        endedWithRunError = backend.endedWithRunError();
        return outcome;
    }

    WorkDirectory work;
    VideoMemory final;
    bool endedWithRunError = false;
};

Script EditSaveQuit() {
    Script script;
    script.enter().line("12.5");
    DownTo(script, 9).enter();
    script.down().down().down().enter();  // quit
    return script;
}

TEST_F(ReplacedSetup, SavingWritesTheTextsShownOverTheNewFileAndKeepsItsMode) {
    const Outcome outcome = run(EditSaveQuit(), [&] { ReplaceByRename(work.path(), kOtherSetup, 0600); });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_EQ(work.read("SETUP"), kEditedSetup);
    EXPECT_EQ(ModeOf(work.path() / "SETUP"), 0600u);
    EXPECT_EQ(EntriesOf(work.path()), (std::set<std::string>{"STARS.DAT", "SETUP"}));
}

// "reload setup" takes the other program's setup in; saving then writes it back unchanged.
TEST_F(ReplacedSetup, ReloadingShowsTheNewFileAndSavingKeepsIt) {
    Script script;
    DownTo(script, 10).enter().capture("reloaded");
    script.up().enter().down().down().down().enter();  // save, then quit
    MenuActionBackend backend(std::move(script), [&] { ReplaceByRename(work.path(), kOtherSetup, 0644); });
    const Outcome outcome = RunAt(work.path(), backend);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_EQ(TextRow(backend.capture("reloaded"), 4), "latitude = 51.5");
    EXPECT_EQ(TextRow(backend.capture("reloaded"), 7), "time = 10:15 PM");
    EXPECT_EQ(work.read("SETUP"), kOtherSetup);
    EXPECT_EQ(EntriesOf(work.path()), (std::set<std::string>{"STARS.DAT", "SETUP"}));
}

TEST_F(ReplacedSetup, ASetupRemovedMeanwhileIsWrittenAnew) {
    const Outcome outcome = run(EditSaveQuit(), [&] { std::filesystem::remove(work.path() / "SETUP"); });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_EQ(work.read("SETUP"), kEditedSetup);
    EXPECT_EQ(EntriesOf(work.path()), (std::set<std::string>{"STARS.DAT", "SETUP"}));
}

TEST_F(ReplacedSetup, AReadOnlyReplacementEndsWith5AndIsKeptByteForByte) {
    const Outcome outcome = run(EditSaveQuit(), [&] { ReplaceByRename(work.path(), kOtherSetup, 0444); });
    EXPECT_EQ(outcome.exitCode, 5);
    EXPECT_TRUE(endedWithRunError);
    EXPECT_EQ(TextRow(final, 12), "save setupRuntime error 005 at 0003:00A4.") << ScreenText(final);
    EXPECT_EQ(work.read("SETUP"), kOtherSetup);
    EXPECT_EQ(ModeOf(work.path() / "SETUP"), 0444u);
    EXPECT_EQ(EntriesOf(work.path()), (std::set<std::string>{"STARS.DAT", "SETUP"}));
}

TEST_F(ReplacedSetup, ADirectoryInItsPlaceEndsWith5AndIsKept) {
    const Outcome outcome = run(EditSaveQuit(), [&] {
        std::filesystem::remove(work.path() / "SETUP");
        std::filesystem::create_directory(work.path() / "SETUP");
        work.write("SETUP/kept", "inside");
    });
    EXPECT_EQ(outcome.exitCode, 5);
    EXPECT_EQ(TextRow(final, 12), "save setupRuntime error 005 at 0003:00A4.") << ScreenText(final);
    EXPECT_TRUE(std::filesystem::is_directory(work.path() / "SETUP"));
    EXPECT_EQ(work.read("SETUP/kept"), "inside");
    EXPECT_EQ(EntriesOf(work.path()), (std::set<std::string>{"STARS.DAT", "SETUP"}));
}

}  // namespace
}  // namespace starchart::testing
