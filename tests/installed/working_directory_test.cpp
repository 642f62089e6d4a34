// Where the installed program works: the current directory whenever it holds a program file,
// else the user's data directory, seeded once from the packaged copies.

#include "app/working_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace starchart {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ScratchDirectory;

// Parent directories are made first, so a test can name a path deep in a tree that does not exist
// yet. An existing file is replaced, not appended to. The stream is a temporary that closes at the
// end of the statement, so the next line already finds the whole file on disk, and binary mode
// keeps each \r\n as given.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A packaged data directory, a user's one that does not exist yet and an empty current one.
class WorkingDirectoryTest : public ::testing::Test {
protected:
    // Makes the packaged files and the empty current directory, but only names the user's
    // directory: a test that needs it to exist makes it itself.
    WorkingDirectoryTest()
        : current(scratch.path() / "here"),
          installed{scratch.path() / "usr" / "share" / "starchart",
                    scratch.path() / "home" / ".local" / "share" / "starchart"} {
        WriteFile(installed.packaged / "STARS.DAT", "ALPCMA 06439-1642 -1.4  0.01\r\n");
        WriteFile(installed.packaged / "SETUP", "40.0\r\n 75.2\r\n");
        fs::create_directories(current);
    }

    // Each call writes to the same notices stream, so a test that calls this more than once
    // empties the stream in between if it wants to see one call's notice alone.
    fs::path Choose() { return ChooseWorkingDirectory(current, installed, "starchart", notices); }

    // Must stay the first member: current and installed are built from its path, and members are
    // initialised in the order they are declared.
    ScratchDirectory scratch;
    fs::path current;
    InstalledData installed;
    std::ostringstream notices;
};

// The name alone decides, whatever stands behind it: a directory or a link that leads nowhere
// keeps the current directory just as a file does. A check that followed links would miss the last
// case.
TEST_F(WorkingDirectoryTest, AnyProgramFileHereKeepsTheCurrentDirectory) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"STARS.DAT alone", [](const fs::path& d) { WriteFile(d / "STARS.DAT", "x\r\n"); }},
        {"SETUP alone", [](const fs::path& d) { WriteFile(d / "SETUP", "1.0\r\n"); }},
        {"a directory named SETUP", [](const fs::path& d) { fs::create_directory(d / "SETUP"); }},
        {"a broken link named STARS.DAT", [](const fs::path& d) { fs::create_symlink(d / "gone", d / "STARS.DAT"); }},
    };
    for (const auto& c : cases) {
        // Starts each case from an empty directory; otherwise the file made by the case before
        // would be enough to keep the current directory.
        fs::remove_all(current);
        fs::create_directories(current);
        c.make(current);
        EXPECT_EQ(Choose(), current) << c.what;
        EXPECT_FALSE(fs::exists(installed.user)) << c.what;
    }
    // The stream is never emptied in the loop, so this one check covers all four cases.
    EXPECT_EQ(notices.str(), "");
}

// Without installed data there is nowhere else to go, so the result is the current directory
// although it holds no program file, and nothing is copied into it.
TEST_F(WorkingDirectoryTest, NotInstalledKeepsTheCurrentDirectoryEvenWhenEmpty) {
    EXPECT_EQ(ChooseWorkingDirectory(current, std::nullopt, "starchart", notices), current);
    EXPECT_EQ(notices.str(), "");
    EXPECT_TRUE(fs::is_empty(current));
}

TEST_F(WorkingDirectoryTest, FirstRunSeedsTheUserDirectoryAndSaysSoOnce) {
    // An assertion rather than an expectation, since everything after it reads files in the user's
    // directory.
    ASSERT_EQ(Choose(), installed.user);
    EXPECT_EQ(ReadBytes(installed.user / "STARS.DAT"), ReadBytes(installed.packaged / "STARS.DAT"));
    EXPECT_EQ(ReadBytes(installed.user / "SETUP"), ReadBytes(installed.packaged / "SETUP"));
    const std::string notice = notices.str();
    // Searching backwards from position 0 can match only at position 0, so this says that the
    // notice starts with the program's name.
    EXPECT_EQ(notice.rfind("starchart: ", 0), 0u) << notice;
    EXPECT_NE(notice.find(installed.user.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find(installed.packaged.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find("STARS.DAT and SETUP"), std::string::npos) << notice;
    // Both files share a single line of notice, rather than one line each.
    EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 1) << notice;
    // Nothing is left behind but the two files, and nothing is written here.
    EXPECT_EQ(std::distance(fs::directory_iterator(installed.user), fs::directory_iterator()), 2);
    EXPECT_TRUE(fs::is_empty(current));

    // The user's saved setup is the user's from now on, and the next start is silent.
    WriteFile(installed.user / "SETUP", "51.5\r\n");
    // Drops the first run's notice, so that the check below sees only what the second start
    // writes.
    notices.str("");
    EXPECT_EQ(Choose(), installed.user);
    EXPECT_EQ(notices.str(), "");
    // Still the user's 51.5 and not the packaged 40.0: a file that is already there is not seeded
    // again.
    EXPECT_EQ(ReadBytes(installed.user / "SETUP"), "51.5\r\n");
}

TEST_F(WorkingDirectoryTest, OnlyTheMissingFileIsCopiedAgain) {
    WriteFile(installed.user / "SETUP", "51.5\r\n");
    EXPECT_EQ(Choose(), installed.user);
    EXPECT_EQ(ReadBytes(installed.user / "SETUP"), "51.5\r\n");
    EXPECT_EQ(ReadBytes(installed.user / "STARS.DAT"), ReadBytes(installed.packaged / "STARS.DAT"));
    // The word "from" right behind the name matters: a notice that listed both files would read
    // "STARS.DAT and SETUP" and not match.
    EXPECT_NE(notices.str().find("copied STARS.DAT from"), std::string::npos) << notices.str();
}

// In the user's directory, too, a taken name counts as present. Both names are taken here, one by
// a directory and one by a dangling link, so nothing is copied and no notice is written.
TEST_F(WorkingDirectoryTest, WhatIsNoRegularFileInTheUserDirectoryIsLeftAlone) {
    fs::create_directories(installed.user / "STARS.DAT");
    fs::create_symlink(scratch.path() / "nowhere", installed.user / "SETUP");
    EXPECT_EQ(Choose(), installed.user);
    EXPECT_TRUE(fs::is_directory(installed.user / "STARS.DAT"));
    // Asks about the link itself; fs::exists would follow it and answer false, as its target is
    // missing.
    EXPECT_TRUE(fs::is_symlink(installed.user / "SETUP"));
    // A copy written through the link would have created this target.
    EXPECT_FALSE(fs::exists(scratch.path() / "nowhere"));
    EXPECT_EQ(notices.str(), "");
}

TEST_F(WorkingDirectoryTest, AUserDirectoryThatCannotBeMadeIsReportedAndTheCurrentOneKept) {
    // A file where the directory, or one on its way, should be.
    for (const fs::path& blocker : {installed.user, installed.user.parent_path()}) {
        // Clears the blocker of the round before. In the second round the file stands at
        // .local/share, one level higher, and WriteFile can make only the directories above it.
        fs::remove_all(scratch.path() / "home");
        WriteFile(blocker, "mine\n");
        notices.str("");
        EXPECT_EQ(Choose(), current) << blocker;
        EXPECT_EQ(ReadBytes(blocker), "mine\n");
        // The notice names the full user directory in both rounds, even when it is the parent that
        // is in the way.
        EXPECT_EQ(notices.str().rfind("starchart: cannot make " + installed.user.string(), 0), 0u) << notices.str();
    }
}

TEST_F(WorkingDirectoryTest, ACopyThatFailsLeavesNoPartOfTheFile) {
    // Permission bits do not hold back the superuser, so the copy would succeed and there would be
    // no failure to test.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only directory";
    fs::create_directories(installed.user);
    // Read and execute without write: the directory can be listed and entered, but no file can be
    // created in it, so making the directory is no problem and the copy is what fails.
    fs::permissions(installed.user, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Choose(), current);
    EXPECT_NE(notices.str().find("cannot copy"), std::string::npos) << notices.str();
    fs::permissions(installed.user, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(installed.user));
}

TEST_F(WorkingDirectoryTest, APackagedFileThatCannotBeCopiedIsReportedAndLeavesNoPart) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"missing", [](const fs::path& setup) { fs::remove(setup); }},
        {"a directory", [](const fs::path& setup) { fs::remove(setup), fs::create_directory(setup); }},
    };
    // The cases build on each other: the first removes the packaged SETUP, and the remove in the
    // second then finds nothing, which is no error, before a directory takes the name.
    for (const auto& c : cases) {
        // Without this the STARS.DAT copied in the first round would still be there, and the
        // second round would not show that it is copied before SETUP fails.
        fs::remove_all(scratch.path() / "home");
        c.spoil(installed.packaged / "SETUP");
        notices.str("");
        EXPECT_EQ(Choose(), current) << c.what;
        EXPECT_NE(notices.str().find("cannot copy " + (installed.packaged / "SETUP").string()), std::string::npos)
            << notices.str();
        // STARS.DAT came before and stays; of SETUP there is nothing, not even a temporary.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(installed.user)) names.push_back(entry.path().filename());
        // Compares the whole listing, so a leftover under any name fails the test, not just one
        // called SETUP.
        EXPECT_EQ(names, std::vector<std::string>{"STARS.DAT"}) << c.what;
    }
}

// The superuser with another user's HOME (as sudo -E leaves it), with real directories and
// links of user nobody: nothing of that user's is used or made, nowhere that user's links lead
// is written, and the notice says why. A link of the superuser's own is followed as always.
TEST_F(WorkingDirectoryTest, AnotherUsersDirectoriesAndLinksAreNotUsedByTheSuperuser) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give files to another user";
    constexpr uid_t kNobody = 65534;
    const fs::path home = scratch.path() / "home";
    const fs::path rootOnly = scratch.path() / "root-only";
    // lchown changes the owner of a link itself. With chown the link would be followed and its
    // target, such as the root-only directory, would be given away instead. A failed assertion
    // leaves only this lambda, not the test.
    const auto give = [](const fs::path& path, uid_t owner) {
        ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0) << path;
    };
    // Only the link gets the given owner; the directories above it stay the superuser's, so the
    // link is the one thing that can be objected to.
    const auto linkTheDataDirectory = [&](uid_t owner) {
        fs::create_directories(installed.user.parent_path());
        fs::create_directory_symlink(rootOnly, installed.user);
        give(installed.user, owner);
    };
    const struct {
        const char* what;
        std::function<void()> make;
        std::string reason;  // empty: the directory is used
    } cases[] = {
        {"the data directory is the user's link into a root-only directory", [&] { linkTheDataDirectory(kNobody); },
         installed.user.string() + " is a symbolic link that user 65534 owns"},
        {"the home belongs to the user, with nothing in it yet",
         [&] {
             // Here the data directory does not exist, so the reason has to name the home above
             // it, in which it would have to be made.
             fs::create_directory(home);
             give(home, kNobody);
         },
         home.string() + " belongs to user 65534"},
        {"the data directory belongs to the user",
         [&] {
             fs::create_directories(installed.user);
             give(installed.user, kNobody);
         },
         installed.user.string() + " belongs to user 65534"},
        {"its SETUP is the user's link to a file of the superuser's",
         [&] {
             // The directory itself stays the superuser's and only the link in it is given away,
             // which shows that the files' names are checked as well as the directories.
             fs::create_directories(installed.user);
             WriteFile(rootOnly / "passwd", "root:x:0:0\n");
             fs::create_symlink(rootOnly / "passwd", installed.user / "SETUP");
             give(installed.user / "SETUP", kNobody);
         },
         (installed.user / "SETUP").string() + " is a symbolic link that user 65534 owns"},
        {"the superuser's own link", [&] { linkTheDataDirectory(0); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::remove_all(rootOnly);
        fs::create_directory(rootOnly);
        // Open to its owner alone, so the other user could not write here directly but only
        // through a program run by the superuser.
        fs::permissions(rootOnly, fs::perms::owner_all);
        c.make();
        // Counted after the case is set up, because the passwd case already puts one file here;
        // the others start at 0.
        const auto before = std::distance(fs::directory_iterator(rootOnly), fs::directory_iterator());
        notices.str("");
        if (c.reason.empty()) {
            EXPECT_EQ(Choose(), installed.user);
            // The superuser's own link is followed, so the seeded SETUP arrives in the directory
            // it points to.
            EXPECT_EQ(ReadBytes(rootOnly / "SETUP"), ReadBytes(installed.packaged / "SETUP"));
            // The checks below hold only for the cases in which the directory is refused.
            continue;
        }
        EXPECT_EQ(Choose(), current);
        EXPECT_EQ(notices.str(), "starchart: does not use " + installed.user.string() +
                                     " for STARS.DAT and SETUP: " + c.reason + "\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(rootOnly), fs::directory_iterator()), before);
        if (fs::exists(rootOnly / "passwd")) {
            EXPECT_EQ(ReadBytes(rootOnly / "passwd"), "root:x:0:0\n");
        }
        // Nothing was made in the user's directories either.
        EXPECT_FALSE(fs::exists(home / ".local" / "share" / "starchart" / "STARS.DAT"));
        // Catches a .local made on the way and then left empty. In the cases that set it up
        // themselves it holds share and is not empty. The exists test has to come first, as
        // is_empty throws on a missing path.
        EXPECT_FALSE(fs::exists(home / ".local") && fs::is_empty(home / ".local"));
        EXPECT_TRUE(fs::is_empty(current));
    }
}

// An absolute XDG_DATA_HOME wins, even without a home. When it is unset, empty or relative,
// .local/share under the home is used, and if the home is unset, empty or relative as well there
// is no user directory at all.
TEST(UserDataDirectory, FollowsTheXdgRule) {
    const struct {
        const char* xdgDataHome;
        const char* home;
        std::optional<fs::path> expected;
    } cases[] = {
        {"/data", "/home/u", fs::path("/data/starchart")},
        {nullptr, "/home/u", fs::path("/home/u/.local/share/starchart")},
        {"", "/home/u", fs::path("/home/u/.local/share/starchart")},
        {"relative/data", "/home/u", fs::path("/home/u/.local/share/starchart")},
        {"/data", nullptr, fs::path("/data/starchart")},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
        // A relative home is no home: it would be a different one in each directory.
        {nullptr, "home/u", std::nullopt},
        {"relative/data", "./home/u", std::nullopt},
    };
    for (const auto& c : cases) {
        // A null pointer must not be streamed as a string, hence the "(unset)" in its place.
        EXPECT_EQ(UserDataDirectory(c.xdgDataHome, c.home), c.expected)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << ' ' << (c.home ? c.home : "(unset)");
    }
}

TEST(FindPackagedData, OnlyBesideAnInstalledProgramWithBothFiles) {
    ScratchDirectory scratch;
    const fs::path program = scratch.path() / "usr" / "bin" / "starchart";
    const fs::path packaged = scratch.path() / "usr" / "share" / "starchart";
    WriteFile(program, "");
    EXPECT_EQ(FindPackagedData(program, "../share/starchart"), std::nullopt);
    WriteFile(packaged / "STARS.DAT", "x\r\n");
    EXPECT_EQ(FindPackagedData(program, "../share/starchart"), std::nullopt);
    fs::create_directory(packaged / "SETUP");
    EXPECT_EQ(FindPackagedData(program, "../share/starchart"), std::nullopt);
    fs::remove(packaged / "SETUP");
    WriteFile(packaged / "SETUP", "1.0\r\n");
    // Paths are compared by their text, not by what they lead to, so this also requires that the
    // ".." has been resolved out of the result.
    EXPECT_EQ(FindPackagedData(program, "../share/starchart"), packaged);
    // A program run where it was built has no data beside it.
    EXPECT_EQ(FindPackagedData(scratch.path() / "build" / "app" / "starchart", "../share/starchart"), std::nullopt);
}

}  // namespace
}  // namespace starchart
