// The one way files are written, on real files, links, FIFOs, pipes and device nodes in
// scratch directories: a regular file is replaced whole, everything else is written in
// place, a link planted beside the target is never followed, and a killed write leaves
// nothing behind.

#include "files/file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "machine/code_locations.h"
#include "tests/support/scratch_directory.h"

namespace starchart {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

constexpr WriteLocations kHere = WriteLocations::All(code_locations::kWritePicture);

void Write(const fs::path& path, std::string_view text) {
    WriteWholeFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, kHere);
}

// The program end a write caused, if it caused one.
std::optional<ProgramEnd> EndOfWriting(const fs::path& path, std::string_view text) {
    try {
        Write(path, text);
    } catch (const ProgramEnd& end) {
        return end;
    }
    return std::nullopt;
}

struct stat StatusOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

bool IsSuperuser() { return ::geteuid() == 0; }

TEST(WriteWholeFile, ReplacesRegularFilesWholeAndWritesThroughLinks) {
    struct Case {
        const char* what;
        std::function<void(const ScratchDirectory&)> prepare;
        const char* written;  // the name the bytes must end up in
        std::set<std::string> entries;
    };
    const std::vector<Case> cases{
        {"a new name", [](const ScratchDirectory&) {}, "out", {"out"}},
        {"an old file", [](const ScratchDirectory& d) { d.write("out", std::string(5000, 'o')); }, "out", {"out"}},
        {"a link to a file",
         [](const ScratchDirectory& d) {
             fs::create_directory(d / "kept");
             d.write("kept/file", "old");
             fs::create_symlink("kept/file", d / "out");
         },
         "kept/file",
         {"out", "kept"}},
        {"a link to nothing yet",
         [](const ScratchDirectory& d) { fs::create_symlink("made", d / "out"); },
         "made",
         {"out", "made"}},
        {"a chain of links",
         [](const ScratchDirectory& d) {
             d.write("last", "old");
             fs::create_symlink("last", d / "middle");
             fs::create_symlink(d / "middle", d / "out");
         },
         "last",
         {"out", "middle", "last"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory directory;
        c.prepare(directory);
        const bool wasLink = fs::is_symlink(directory / "out");
        Write(directory / "out", "new bytes");
        EXPECT_EQ(directory.read(c.written), "new bytes");
        EXPECT_EQ(fs::is_symlink(directory / "out"), wasLink);
        EXPECT_EQ(directory.entries(), c.entries) << "nothing is left beside it";
    }
}

// A reader that holds the old file open keeps the old bytes: the file was replaced, not
// rewritten, so no one ever sees half of it.
TEST(WriteWholeFile, AReaderOfTheOldFileNeverSeesTheNewBytes) {
    ScratchDirectory directory;
    directory.write("out", "old bytes");
    const int reader = ::open((directory / "out").c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    Write(directory / "out", "new bytes, longer");
    char seen[32] = {};
    EXPECT_EQ(::pread(reader, seen, sizeof seen, 0), 9);
    EXPECT_STREQ(seen, "old bytes");
    ::close(reader);
    EXPECT_EQ(directory.read("out"), "new bytes, longer");
}

TEST(WriteWholeFile, KeepsOrRefusesOldPermissionsAsAsked) {
    ScratchDirectory directory;
    directory.write("kept", "old");
    ASSERT_EQ(::chmod((directory / "kept").c_str(), 0604), 0);
    const std::string_view text = "new";
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    WriteWholeFile(directory / "kept", bytes, kHere, {.keepPermissions = true});
    EXPECT_EQ(StatusOf(directory / "kept").st_mode & 07777, 0604u);

    ASSERT_EQ(::chmod((directory / "kept").c_str(), 0444), 0);
    std::optional<ProgramEnd> end;
    try {
        WriteWholeFile(directory / "kept", bytes, kHere, {.refuseReadOnly = true});
    } catch (const ProgramEnd& e) {
        end = e;
    }
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exitCode(), 5);
    EXPECT_EQ(directory.read("kept"), "new");
}

// A copy of the null device, made in the scratch directory: it must stay a device.
TEST(WriteWholeFile, WritesADeviceInPlace) {
    if (!IsSuperuser()) GTEST_SKIP() << "making a device node needs the superuser";
    ScratchDirectory directory;
    const fs::path device = directory / "null";
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0) << std::strerror(errno);
    Write(device, "into the void");
    const struct stat status = StatusOf(device);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(status.st_rdev, ::makedev(1, 3));
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"null"}));
}

TEST(WriteWholeFile, WritesAFifoInPlaceAndSaysWhenNoOneReads) {
    ScratchDirectory directory;
    const fs::path fifo = directory / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // No reader: the write does not wait for ever but fails as a drive that is not ready.
    const std::optional<ProgramEnd> end = EndOfWriting(fifo, "lost");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exitCode(), 152);

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Write(fifo, "through the fifo");
    char seen[32] = {};
    EXPECT_EQ(::read(reader, seen, sizeof seen), 16);
    EXPECT_STREQ(seen, "through the fifo");
    ::close(reader);
    EXPECT_TRUE(S_ISFIFO(StatusOf(fifo).st_mode));
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"fifo"}));
}

// A link to an open file of the process (as /dev/stdout is) names that open file: the
// bytes go into it, and the link stays.
TEST(WriteWholeFile, WritesThroughALinkToAnOpenFileInPlace) {
    ScratchDirectory directory;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), directory / "pipe");
    Write(directory / "pipe", "down the pipe");
    char seen[32] = {};
    EXPECT_EQ(::read(ends[0], seen, sizeof seen), 13);
    EXPECT_STREQ(seen, "down the pipe");
    ::close(ends[0]);
    ::close(ends[1]);

    // An open regular file too: written where it is open, not replaced by another.
    const int file = ::open((directory / "open").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    fs::create_symlink("/proc/self/fd/" + std::to_string(file), directory / "stdout");
    Write(directory / "stdout", "in place");
    EXPECT_EQ(::pread(file, seen, sizeof seen, 0), 8);
    ::close(file);
    EXPECT_TRUE(fs::is_symlink(directory / "stdout"));
    EXPECT_EQ(directory.read("open"), "in place");
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"pipe", "stdout", "open"}));
}

TEST(WriteWholeFile, ADirectoryInThePlaceIsRefusedAndKept) {
    ScratchDirectory directory;
    fs::create_directory(directory / "out");
    directory.write("out/inside", "kept");
    const std::optional<ProgramEnd> end = EndOfWriting(directory / "out", "bytes");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exitCode(), 5);
    EXPECT_EQ(directory.read("out/inside"), "kept");
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"out"}));
}

// Links planted where a temporary file might be made: at the names an earlier version used
// (NAME.partial-PID), and at every short name beside the target. None is followed.
TEST(WriteWholeFile, NeverFollowsALinkPlantedBesideTheTarget) {
    ScratchDirectory directory;
    directory.write("victim", "precious");
    std::set<std::string> expected{"victim", "out"};
    for (const std::string& name : {"out.partial-" + std::to_string(::getpid()), std::string("out.tmp"),
                                    std::string(".out"), std::string("out~")}) {
        fs::create_symlink(directory / "victim", directory / name);
        expected.insert(name);
    }
    for (int i = 0; i < 20; ++i) Write(directory / "out", "written " + std::to_string(i));
    EXPECT_EQ(directory.read("victim"), "precious");
    EXPECT_EQ(directory.read("out"), "written 19");
    EXPECT_EQ(directory.entries(), expected);
}

// Killed at any moment, a write leaves the old file or the new one, and nothing else, once
// everything it started has ended: what it left to a process of its own is adopted here
// and waited for.
TEST(WriteWholeFile, AKilledWriteLeavesNothingBehind) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    ScratchDirectory directory;
    const std::string big(8 << 20, 'b');
    directory.write("out", "old");
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) Write(directory / "out", big);
        }
        ::usleep(static_cast<useconds_t>(3000 + round * 2500));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
        EXPECT_EQ(directory.entries(), (std::set<std::string>{"out"})) << "round " << round;
        const std::string now = directory.read("out");
        EXPECT_TRUE(now == "old" || now == big) << now.size() << " bytes";
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Without /proc an unnamed file cannot be given a name: the write makes the file under a
// fresh name instead, and still follows no planted link and leaves nothing behind.
TEST(WriteWholeFile, WithoutProcAFreshNameIsUsed) {
    if (!IsSuperuser()) GTEST_SKIP() << "a mount namespace of its own needs the superuser";
    ScratchDirectory directory;
    directory.write("victim", "precious");
    directory.write("out", "old");
    fs::create_symlink(directory / "victim", directory / "out.partial-1");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // /proc goes away for this process alone.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::umount2("/proc", MNT_DETACH) != 0) {
            ::_exit(77);
        }
        if (::access("/proc/self/fd", F_OK) == 0) ::_exit(78);
        try {
            Write(directory / "out", "new");
        } catch (const ProgramEnd& end) {
            ::_exit(end.exitCode() == 0 ? 1 : end.exitCode());
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(directory.read("out"), "new");
    EXPECT_EQ(directory.read("victim"), "precious");
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"out", "out.partial-1", "victim"}));
}

}  // namespace
}  // namespace starchart
