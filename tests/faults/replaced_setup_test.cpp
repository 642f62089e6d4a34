// SETUP changed by someone else while the program shows the menu. The program holds its setup
// as texts and reads the file only when told to ("reload setup"); "save setup" writes what
// the menu shows, whole, over whatever SETUP is then, keeping that file's permissions. A
// SETUP that may not be written, or a directory in its place, is left exactly as it is.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <set>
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

// What a save while another program changes SETUP in the menu brought about.
struct SaveRun {
    Outcome outcome;
    VideoMemory final;
    bool endedWithRunError = false;
};

SaveRun EditAndSaveWhile(const WorkDirectory& work, Script script, std::function<void()> replace) {
    MenuActionBackend backend(std::move(script), std::move(replace));
    SaveRun run;
    run.outcome = RunAt(work.path(), backend);
    EXPECT_TRUE(backend.acted());
    run.final = backend.finalScreen();
    run.endedWithRunError = backend.endedWithRunError();
    return run;
}

Script EditSaveQuit() {
    Script script;
    script.enter().line("12.5");
    DownTo(script, 9).enter();
    script.down().down().down().enter();  // quit
    return script;
}

// Whatever another program left as SETUP, a regular file or none, the save writes the texts
// shown; a file keeps its permissions.
struct Replacement {
    const char* what;
    std::function<void(const std::filesystem::path&)> replace;
    mode_t modeAfter;
};

TEST(ReplacedSetup, SavingWritesTheTextsShownOverWhatIsThere) {
    const Replacement replacements[] = {
        {"a new file", [](const auto& directory) { ReplaceByRename(directory, kOtherSetup, 0600); }, 0600},
        {"no file", [](const auto& directory) { std::filesystem::remove(directory / "SETUP"); }, 0},
    };
    for (const Replacement& r : replacements) {
        SCOPED_TRACE(r.what);
        WorkDirectory work;
        CopyFixtures(work.path());
        const Outcome outcome = EditAndSaveWhile(work, EditSaveQuit(), [&] { r.replace(work.path()); }).outcome;
        EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
        EXPECT_EQ(work.read("SETUP"), kEditedSetup);
        if (r.modeAfter != 0) {
            EXPECT_EQ(ModeOf(work.path() / "SETUP"), r.modeAfter);
        }
        EXPECT_EQ(EntriesOf(work.path()), (std::set<std::string>{"STARS.DAT", "SETUP"}));
    }
}

// "reload setup" takes the other program's setup in; saving then writes it back unchanged.
TEST(ReplacedSetup, ReloadingShowsTheNewFileAndSavingKeepsIt) {
    WorkDirectory work;
    CopyFixtures(work.path());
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

// A SETUP that may not be written, or a directory in its place: the save ends with error 5
// behind "save setup" and leaves what is there exactly as it is.
struct Obstacle {
    const char* what;
    std::function<void(WorkDirectory&)> place;
    std::function<void(WorkDirectory&)> expectKept;
};

TEST(ReplacedSetup, WhatMayNotBeWrittenEndsWith5AndIsKept) {
    const Obstacle obstacles[] = {
        {"a read-only file", [](WorkDirectory& w) { ReplaceByRename(w.path(), kOtherSetup, 0444); },
         [](WorkDirectory& w) {
             EXPECT_EQ(w.read("SETUP"), kOtherSetup);
             EXPECT_EQ(ModeOf(w.path() / "SETUP"), 0444u);
         }},
        {"a directory",
         [](WorkDirectory& w) {
             std::filesystem::remove(w.path() / "SETUP");
             std::filesystem::create_directory(w.path() / "SETUP");
             w.write("SETUP/kept", "inside");
         },
         [](WorkDirectory& w) {
             EXPECT_TRUE(std::filesystem::is_directory(w.path() / "SETUP"));
             EXPECT_EQ(w.read("SETUP/kept"), "inside");
         }},
    };
    for (const Obstacle& o : obstacles) {
        SCOPED_TRACE(o.what);
        WorkDirectory work;
        CopyFixtures(work.path());
        const SaveRun run = EditAndSaveWhile(work, EditSaveQuit(), [&] { o.place(work); });
        EXPECT_EQ(run.outcome.exitCode, 5);
        EXPECT_TRUE(run.endedWithRunError);
        EXPECT_EQ(TextRow(run.final, 12), "save setupRuntime error 005 at 0003:00A4.") << ScreenText(run.final);
        o.expectKept(work);
        EXPECT_EQ(EntriesOf(work.path()), (std::set<std::string>{"STARS.DAT", "SETUP"}));
    }
}

// The superuser started in another user's directory, whose SETUP is a link to a file only the
// superuser may write: the save ends with error 5 as it would for any other user, and the file
// is kept. A link the superuser owns is written through as always.
TEST(ReplacedSetup, AnotherUsersLinkIsNeverSavedThrough) {
    if (!IsSuperuser()) GTEST_SKIP() << "only the superuser can give a link to another user";
    const struct {
        uid_t linkOwner;
        int exitCode;
        std::string victimAfter;
    } cases[] = {{65534, 5, kOtherSetup}, {0, 0, std::string("12.5") + (kOtherSetup + 4)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linkOwner);
        WorkDirectory work;
        CopyFixtures(work.path());
        testing::ScratchDirectory elsewhere;
        // A file of the superuser's that the program can read as a setup.
        const std::filesystem::path victim = elsewhere.write("passwd", kOtherSetup);
        ASSERT_EQ(::chmod(victim.c_str(), 0644), 0);
        std::filesystem::remove(work.path() / "SETUP");
        std::filesystem::create_symlink(victim, work.path() / "SETUP");
        ASSERT_EQ(::lchown((work.path() / "SETUP").c_str(), c.linkOwner, c.linkOwner), 0);
        const SaveRun run = EditAndSaveWhile(work, EditSaveQuit(), [] {});
        EXPECT_EQ(run.outcome.exitCode, c.exitCode) << run.outcome.standardError;
        EXPECT_EQ(elsewhere.read("passwd"), c.victimAfter);
        EXPECT_TRUE(std::filesystem::is_symlink(work.path() / "SETUP"));
        if (c.exitCode == 5) {
            EXPECT_EQ(TextRow(run.final, 12), "save setupRuntime error 005 at 0003:00A4.") << ScreenText(run.final);
        }
        EXPECT_EQ(EntriesOf(work.path()), (std::set<std::string>{"STARS.DAT", "SETUP"}));
        EXPECT_EQ(EntriesOf(elsewhere.path()), (std::set<std::string>{"passwd"}));
    }
}

}  // namespace
}  // namespace starchart::testing
