/*
 * Checks the path from a failed file operation to the program's end. A host errno becomes a report
 * number, either from the errno alone or with the file's path as a second clue. That number and a
 * code location are formatted into one line of text, and StopWithRunError throws a ProgramEnd
 * carrying the text and the exit code. The last test keeps the locations distinct.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <exception>
#include <set>
#include <utility>
#include <vector>

#include "machine/code_locations.h"
#include "machine/program_end.h"
#include "tests/support/scratch_directory.h"

namespace starchart {
namespace {

TEST(ComposeRunErrorReport, ThreeDecimalDigitsAndUpperCaseHexLocation) {
    struct ReportCase {
        int number;
        CodeLocation where;
        const char* report;
    };
    // Short values are padded with zeros and hex letters come out in upper case however the
    // literal was written: 42 gives 042, and 0x00ef gives 00EF.
    const std::vector<ReportCase> cases = {
        {2, {0x0003, 0x0012}, "Runtime error 002 at 0003:0012."},
        {5, {0x0000, 0x0000}, "Runtime error 005 at 0000:0000."},
        {101, {0xABCD, 0x00ef}, "Runtime error 101 at ABCD:00EF."},
        {150, {0xFFFF, 0xFFFF}, "Runtime error 150 at FFFF:FFFF."},
        {42, {0x1a2b, 0x3c4d}, "Runtime error 042 at 1A2B:3C4D."},
    };
    for (const ReportCase& c : cases) {
        EXPECT_EQ(ComposeRunErrorReport(c.number, c.where), c.report);
    }
}

TEST(StopWithRunError, EndsTheProgramWithTheNumberAsExitCode) {
    try {
        StopWithRunError(101, code_locations::kWriteSetup);
        // Without this, a StopWithRunError that returned normally would skip the catch block and
        // the test would pass with nothing checked.
        FAIL() << "StopWithRunError returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.kind(), ProgramEnd::Kind::RunError);
        EXPECT_EQ(end.exitCode(), 101);
        EXPECT_EQ(end.report(), "Runtime error 101 at 0003:00C8.");
    }
}

// The program's end is no failure: a handler for failures on the way lets it pass.
TEST(StopWithRunError, PassesAHandlerForFailuresOnItsWayOut) {
    bool caughtAsFailure = false;
    try {
        try {
            // ProgramEnd must not derive from std::exception, or the inner handler would swallow
            // it and the outer one would never see the exit code.
            StopWithRunError(2, code_locations::kOpenSetup);
        } catch (const std::exception&) {
            caughtAsFailure = true;
        }
        FAIL() << "StopWithRunError returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode(), 2);
    }
    EXPECT_FALSE(caughtAsFailure);
}

TEST(RunErrorNumberForHostError, MapsTheHostErrorsToTheReportNumbers) {
    // Several host errors share one number, so the errno can't be recovered from the report:
    // ENOSPC, EDQUOT and EFBIG all give 101.
    const std::vector<std::pair<int, int>> table = {
        {ENOENT, 2},  {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},    {EMFILE, 4},   {ENFILE, 4},
        {EACCES, 5},  {EPERM, 5},   {EISDIR, 5},       {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101},
        {EROFS, 150}, {ENXIO, 152}, {ENODEV, 152},     {EIO, 162},    {EBUSY, 162},
    };
    for (const auto& [hostError, number] : table) {
        EXPECT_EQ(RunErrorNumberForHostError(hostError), number) << "errno " << hostError;
    }
}

TEST(RunErrorNumberForFileError, TellsAMissingDirectoryFromAMissingFile) {
    testing::ScratchDirectory directory;
    EXPECT_EQ(RunErrorNumberForFileError(ENOENT, directory / "SETUP"), 2);
    // Nothing creates "gone", so the same ENOENT now gives 3 instead of 2.
    EXPECT_EQ(RunErrorNumberForFileError(ENOENT, directory / "gone" / "SETUP"), 3);
    EXPECT_EQ(RunErrorNumberForFileError(ENOENT, "SETUP"), 2);  // the current directory exists
    // The missing directory matters only for ENOENT; EACCES stays 5 here.
    EXPECT_EQ(RunErrorNumberForFileError(EACCES, directory / "gone" / "SETUP"), 5);
}

// Each failing check has a location of its own, so a report tells which one failed.
TEST(CodeLocations, EveryFileCheckHasItsOwnLocation) {
    using namespace code_locations;
    // This list is kept by hand: a new location is compared with the others only once it is added
    // here.
    const std::vector<CodeLocation> all = {kOpenStarCatalogue,  kReadStarCatalogue,
                                           kCloseStarCatalogue, kOpenSetup,
                                           kReadSetup,          kCloseSetupAfterReading,
                                           kCreateSetup,        kWriteSetup,
                                           kFlushSetup,         kCloseSetupAfterWriting,
                                           kReplaceSetup,       kWritePicture};
    // Two locations equal in both segment and offset would merge into one entry, leaving the set
    // smaller than the list.
    std::set<std::pair<int, int>> distinct;
    for (const CodeLocation& where : all) distinct.insert({where.segment, where.offset});
    EXPECT_EQ(distinct.size(), all.size());
}

}  // namespace
}  // namespace starchart
