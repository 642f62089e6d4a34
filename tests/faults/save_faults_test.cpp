// "save setup" on file systems that refuse it, through the whole program: each ends with the
// run-time error report behind "save setup" on the menu, the error number as exit code, and
// the old SETUP as it was, byte for byte, with nothing left beside it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/faults/fault_rig.h"

namespace starchart::testing {
namespace {

// Latitude typed as 12.5, then "save setup": a save that would change the file.
Script EditThenSave() {
    Script script;
    script.enter().line("12.5");
    DownTo(script, 9).enter();
    return script;
}

void ExpectEndedOnTheMenu(const HeadlessBackend& backend, const Outcome& outcome, int number,
                          const std::string& report) {
    EXPECT_EQ(outcome.exitCode, number);
    EXPECT_TRUE(backend.endedWithRunError());
    const VideoMemory& screen = backend.finalScreen();
    EXPECT_EQ(TextAt(screen, 39, 2, 4), "MENU") << ScreenText(screen);
    EXPECT_EQ(TextRow(screen, 4), "latitude = 12.5") << "the edit is on the screen still";
    EXPECT_EQ(TextRow(screen, 12), "save setup" + report) << ScreenText(screen);
    EXPECT_EQ(outcome.standardError, report + "\n");
}

TEST(SaveFaults, AFullFileSystemEndsWith101AndKeepsTheOldSetup) {
    if (!IsSuperuser()) GTEST_SKIP() << "mounting a file system needs the superuser";
    WorkDirectory work;
    SmallTmpfs disk(work.path() / "disk", "64k");
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs to fill: " << disk.error();
    CopyFixtures(disk.path());
    const std::string oldSetup = ReadBytes(disk.path() / "SETUP");
    ASSERT_GT(disk.fill(), 0u);

    HeadlessBackend backend(EditThenSave());
    const Outcome outcome = RunAt(disk.path(), backend);

    ExpectEndedOnTheMenu(backend, outcome, 101, "Runtime error 101 at 0003:00C8.");
    EXPECT_EQ(ReadBytes(disk.path() / "SETUP"), oldSetup);
    EXPECT_EQ(EntriesOf(disk.path()), (std::set<std::string>{"STARS.DAT", "SETUP", "filler"}))
        << "the half-written new SETUP is gone";
}

// The file system takes nothing at all: the Linux form of a write-protected disk.
TEST(SaveFaults, AReadOnlyFileSystemEndsWith150AndKeepsTheOldSetup) {
    if (!IsSuperuser()) GTEST_SKIP() << "mounting a file system needs the superuser";
    WorkDirectory work;
    SmallTmpfs disk(work.path() / "disk", "64k");
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs: " << disk.error();
    CopyFixtures(disk.path());
    const std::string oldSetup = ReadBytes(disk.path() / "SETUP");
    ASSERT_TRUE(disk.remountReadOnly());

    HeadlessBackend backend(EditThenSave());
    const Outcome outcome = RunAt(disk.path(), backend);

    ExpectEndedOnTheMenu(backend, outcome, 150, "Runtime error 150 at 0003:00A4.");
    EXPECT_EQ(ReadBytes(disk.path() / "SETUP"), oldSetup);
    EXPECT_EQ(EntriesOf(disk.path()), (std::set<std::string>{"STARS.DAT", "SETUP"}));
}

// The superuser may write any file; a SETUP without write bits is refused all the same.
TEST(SaveFaults, AReadOnlySetupEndsWith5AndKeepsItsBytesAndMode) {
    WorkDirectory work;
    CopyFixtures(work.path());
    const std::string oldSetup = work.read("SETUP");
    ASSERT_EQ(::chmod((work.path() / "SETUP").c_str(), 0444), 0);

    HeadlessBackend backend(EditThenSave());
    const Outcome outcome = RunAt(work.path(), backend);

    ExpectEndedOnTheMenu(backend, outcome, 5, "Runtime error 005 at 0003:00A4.");
    EXPECT_EQ(work.read("SETUP"), oldSetup);
    struct stat status {};
    ASSERT_EQ(::stat((work.path() / "SETUP").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
    EXPECT_EQ(EntriesOf(work.path()), (std::set<std::string>{"STARS.DAT", "SETUP"}));
}

}  // namespace
}  // namespace starchart::testing
