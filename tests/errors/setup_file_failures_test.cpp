#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "machine/program_end.h"
#include "setup/setup_file.h"
#include "tests/support/scratch_directory.h"

namespace starchart {
namespace {

const std::string kOldSetup = "40.0\r\n 75.2\r\n12/25/88\r\n09:30 PM\r\nEST\r\n180.0\r\n20.0\r\n 1.0\r\n";

SetupFields NewFields() {
    return SetupFieldsFrom({"-45.", "359.9", "12/31/99", "11:59 PM", "PDT", "359.9", "90.0", "10.0"});
}

// The ending an operation brought about; fails the test when it returned instead.
std::optional<ProgramEnd> EndingOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const ProgramEnd& end) {
        return end;
    }
    ADD_FAILURE() << "the operation returned";
    return std::nullopt;
}

void ExpectRunError(const std::optional<ProgramEnd>& end, int number, const std::string& report) {
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), ProgramEnd::Kind::RunError);
    EXPECT_EQ(end->exitCode(), number);
    if (!report.empty()) {
        EXPECT_EQ(end->report(), report);
    }
}

void Load(const std::filesystem::path& path) {
    SetupFields fields;
    ObserverValues values;
    LoadSetup(path, fields, values);
}

// What stands where SETUP is read from, and the ending it brings.
struct LoadCase {
    const char* what;
    std::function<std::filesystem::path(testing::ScratchDirectory&)> place;
    int number;
    const char* report;
};

TEST(LoadSetupFailure, EachMissingOrWrongFileEndsWithItsReport) {
    const LoadCase cases[] = {
        {"no SETUP", [](auto& d) { return d / "SETUP"; }, 2, "Runtime error 002 at 0003:0012."},
        {"no directory", [](auto& d) { return d / "gone" / "SETUP"; }, 3, "Runtime error 003 at 0003:0012."},
        {"a directory named SETUP",
         [](auto& d) {
             std::filesystem::create_directory(d / "SETUP");
             return d / "SETUP";
         },
         5, "Runtime error 005 at 0003:0040."},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScratchDirectory directory;
        const std::filesystem::path path = c.place(directory);
        ExpectRunError(EndingOf([&] { Load(path); }), c.number, c.report);
    }
}

// A limit of no more open files than are open already stands in for a full handle table.
TEST(LoadSetupFailure, TooManyOpenFilesEndsWithError4) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers need descriptors of their own to check the ending";
#endif
    testing::ScratchDirectory directory;
    directory.write("SETUP", kOldSetup);
    const int lowestFree = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit none = before;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);  // the next open needs one over the limit

    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    const std::optional<ProgramEnd> end = EndingOf([&] { Load(directory / "SETUP"); });
    ::setrlimit(RLIMIT_NOFILE, &before);
    ExpectRunError(end, 4, "Runtime error 004 at 0003:0012.");
}

// After every failed save the old SETUP is there byte for byte, and nothing else is.
class SaveSetupFailure : public ::testing::Test {
protected:
    void SetUp() override { directory.write("SETUP", kOldSetup); }

    void ExpectOldSetupAlone() {
        EXPECT_EQ(directory.read("SETUP"), kOldSetup);
        EXPECT_EQ(directory.entries(), std::set<std::string>{"SETUP"});
    }

    testing::ScratchDirectory directory;
};

// The superuser may write any file, so this holds whoever runs it: no write bits, no save.
TEST_F(SaveSetupFailure, ReadOnlySetupEndsWithError5AndKeepsItsBytes) {
    ASSERT_EQ(::chmod((directory / "SETUP").c_str(), 0444), 0);
    ExpectRunError(EndingOf([&] { SaveSetup(directory / "SETUP", NewFields()); }), 5,
                   "Runtime error 005 at 0003:00A4.");
    ExpectOldSetupAlone();
    struct stat status {};
    ASSERT_EQ(::stat((directory / "SETUP").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
}

// The file size limit stands in for a disk that fills up halfway through the save.
TEST_F(SaveSetupFailure, DiskFullHalfwayEndsWithError101AndKeepsTheOldSetup) {
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    struct rlimit small = before;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    const std::optional<ProgramEnd> end = EndingOf([&] { SaveSetup(directory / "SETUP", NewFields()); });

    ::setrlimit(RLIMIT_FSIZE, &before);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    ExpectRunError(end, 101, "Runtime error 101 at 0003:00C8.");
    ExpectOldSetupAlone();
}

TEST_F(SaveSetupFailure, DirectoryNamedSetupEndsWithError5) {
    std::filesystem::remove(directory / "SETUP");
    std::filesystem::create_directory(directory / "SETUP");
    directory.write("SETUP/inside", "kept");
    ExpectRunError(EndingOf([&] { SaveSetup(directory / "SETUP", NewFields()); }), 5, "");
    EXPECT_TRUE(std::filesystem::is_directory(directory / "SETUP"));
    EXPECT_EQ(directory.read("SETUP/inside"), "kept");
    EXPECT_EQ(directory.entries(), std::set<std::string>{"SETUP"});
}

// Where the new SETUP cannot go, and the error that tells why.
struct SavePlaceCase {
    const char* what;
    const char* path;  // below the scratch directory
    int number;
};

TEST_F(SaveSetupFailure, NoPlaceForTheNewSetupEndsWithItsError) {
    const SavePlaceCase cases[] = {
        {"no directory", "gone/SETUP", 3},
        {"a file where a directory should be", "SETUP/SETUP", 3},
    };
    for (const SavePlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRunError(EndingOf([&] { SaveSetup(directory / c.path, NewFields()); }), c.number, "");
        ExpectOldSetupAlone();
    }
}

// A directory that takes no new files: the new SETUP cannot be written beside the old one.
TEST_F(SaveSetupFailure, UnwritableDirectoryEndsWithError5) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into any directory";
    ASSERT_EQ(::chmod(directory.path().c_str(), 0555), 0);
    const std::optional<ProgramEnd> end = EndingOf([&] { SaveSetup(directory / "SETUP", NewFields()); });
    ::chmod(directory.path().c_str(), 0755);
    ExpectRunError(end, 5, "");
    ExpectOldSetupAlone();
}

}  // namespace
}  // namespace starchart
