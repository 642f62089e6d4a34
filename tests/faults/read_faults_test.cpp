// STARS.DAT and SETUP that cannot be read, at start-up: the report appears right behind the
// start screen's "Reading in star data.", its number is the exit code, and nothing is written.

#include <gtest/gtest.h>

#include <string>

#include "tests/faults/fault_rig.h"

namespace starchart::testing {
namespace {

void ExpectEndedOnTheStartScreen(const HeadlessBackend& backend, const Outcome& outcome, int number,
                                 const std::string& report) {
    EXPECT_EQ(outcome.exitCode, number);
    EXPECT_TRUE(backend.endedWithRunError());
    EXPECT_EQ(TextRow(backend.finalScreen(), 4), "Reading in star data." + report) << ScreenText(backend.finalScreen());
    EXPECT_EQ(outcome.standardError, report + "\n");
}

struct DirectoryCase {
    const char* directoryName;
    const char* report;
};

class DirectoryInPlaceOfAFile : public ::testing::TestWithParam<DirectoryCase> {};

// Opening a directory for reading succeeds on Linux; the first read is refused.
TEST_P(DirectoryInPlaceOfAFile, EndsWith5AtItsFirstRead) {
    const DirectoryCase& c = GetParam();
    WorkDirectory work;
    CopyFixtures(work.path());
    std::filesystem::remove(work.path() / c.directoryName);
    std::filesystem::create_directory(work.path() / c.directoryName);
    work.write(std::string(c.directoryName) + "/kept", "inside");
    const auto before = EntriesOf(work.path());

    HeadlessBackend backend;
    const Outcome outcome = RunAt(work.path(), backend);

    ExpectEndedOnTheStartScreen(backend, outcome, 5, c.report);
    EXPECT_EQ(EntriesOf(work.path()), before);
    EXPECT_EQ(work.read(std::string(c.directoryName) + "/kept"), "inside");
}

INSTANTIATE_TEST_SUITE_P(StartUp, DirectoryInPlaceOfAFile,
                         ::testing::Values(DirectoryCase{"STARS.DAT", "Runtime error 005 at 0002:0054."},
                                           DirectoryCase{"SETUP", "Runtime error 005 at 0003:0040."}));

// A catalogue on a disk whose end is gone: the first 64 KB read well, then the kernel
// reports an I/O error, a general failure of the device. The stars read so far are not used.
TEST(ReadFaults, ACatalogueThatFailsHalfwayEndsWith162) {
    if (!IsSuperuser()) GTEST_SKIP() << "a loop device needs the superuser";
    WorkDirectory work;
    std::string catalogue;
    const std::string fixture = ReadBytes(AppFixture("STARS.DAT"));
    while (catalogue.size() < 300 * 1024) catalogue += fixture;
    const std::string setup = ReadBytes(AppFixture("SETUP"));
    LoopDisk disk(work.path(), {{"SETUP", setup}, {"STARS.DAT", catalogue}});
    if (!disk.ready()) GTEST_SKIP() << "no loop-mounted disk: " << disk.error();
    ASSERT_TRUE(disk.cutBehind("STARS.DAT", 150 * 1024)) << "the catalogue does not lie in order on the disk";

    HeadlessBackend backend;
    const Outcome outcome = RunAt(disk.path(), backend);

    ExpectEndedOnTheStartScreen(backend, outcome, 162, "Runtime error 162 at 0002:0054.");
    EXPECT_EQ(ReadBytes(disk.path() / "SETUP"), setup);
    EXPECT_EQ(EntriesOf(disk.path()), (std::set<std::string>{"STARS.DAT", "SETUP", "lost+found"}));
}

}  // namespace
}  // namespace starchart::testing
