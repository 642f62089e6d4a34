// "save setup" on file systems that refuse it, through the whole program: each ends with the
// run-time error report behind "save setup" on the menu, the error number as exit code, and
// the old SETUP as it was, byte for byte, with nothing left beside it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <set>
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

// A small file system that refuses the save: full, or taking nothing at all (the Linux form
// of a write-protected disk).
struct FileSystemFault {
    const char* what;
    std::function<bool(const SmallTmpfs&)> cause;  // false when it could not be brought about
    int number;
    const char* report;
    std::set<std::string> entriesAfter;
};

TEST(SaveFaults, AFileSystemThatRefusesTheSaveEndsWithItsErrorAndKeepsTheOldSetup) {
    if (!IsSuperuser()) GTEST_SKIP() << "mounting a file system needs the superuser";
    const FileSystemFault faults[] = {
        // The half-written new SETUP is gone again; the filler stays.
        {"full",
         [](const SmallTmpfs& disk) { return disk.fill() > 0; },
         101,
         "Runtime error 101 at 0003:00C8.",
         {"STARS.DAT", "SETUP", "filler"}},
        {"read-only",
         [](const SmallTmpfs& disk) { return disk.remountReadOnly(); },
         150,
         "Runtime error 150 at 0003:00A4.",
         {"STARS.DAT", "SETUP"}},
    };
    for (const FileSystemFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        WorkDirectory work;
        SmallTmpfs disk(work.path() / "disk", "64k");
        if (!disk.mounted()) GTEST_SKIP() << "no tmpfs: " << disk.error();
        CopyFixtures(disk.path());
        const std::string oldSetup = ReadBytes(disk.path() / "SETUP");
        ASSERT_TRUE(fault.cause(disk));

        HeadlessBackend backend(EditThenSave());
        const Outcome outcome = RunAt(disk.path(), backend);

        ExpectEndedOnTheMenu(backend, outcome, fault.number, fault.report);
        EXPECT_EQ(ReadBytes(disk.path() / "SETUP"), oldSetup);
        EXPECT_EQ(EntriesOf(disk.path()), fault.entriesAfter);
    }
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
