/*
 * Reads star catalogues from files on disk, through the host's own calls or through substitutes
 * that fail on purpose, and checks what comes back. Good input is checked by comparing the table
 * from ReadStarCatalogueFile with the one ReadStarCatalogue builds from the same bytes in memory.
 * Failures arrive as a thrown ProgramEnd, which ReadExpectingEnd catches so that a test can look
 * at its exit code and report. The switches and counters of the substitute calls are static and
 * outlive a test, so FailingCalls and LateFailingCalls are set afresh before each run.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "catalogue/star_catalogue.h"
#include "catalogue_test_support.h"
#include "machine/program_end.h"

namespace starchart {
namespace {

using testing::CatalogueFixture;
using testing::ExpectSameStars;
using testing::ReadBytes;
using testing::ScratchDirectory;

// The 28 columns that are read, then CR LF: 30 bytes in all.
const char kSirius[] = "ALPCMA 06451-1643 -1.4  0.00\r\n";

// Reads the file and returns how the program ended; fails the test when it did not end.
ProgramEnd ReadExpectingEnd(const std::filesystem::path& path, const HostFileCalls& calls = SystemFileCalls()) {
    try {
        ReadStarCatalogueFile(path, calls);
    } catch (const ProgramEnd& end) {
        return end;
    }
    // ADD_FAILURE records the failure and goes on. FAIL would not compile here, since it returns
    // without a value from a function that must give one.
    ADD_FAILURE() << "reading " << path << " did not end the program";
    return ProgramEnd(ProgramEnd::Kind::Closed, -1);  // an ending no test expects
}

TEST(ReadStarCatalogueFile, ReadsTheSameStarsAsTheBytes) {
    for (const char* fixture : {"cr_lf.dat", "mixed_line_ends.dat", "ctrl_z_mid_file.dat", "empty.dat"}) {
        SCOPED_TRACE(fixture);
        const auto path = CatalogueFixture(fixture);
        ExpectSameStars(ReadStarCatalogueFile(path), ReadStarCatalogue(ReadBytes(path)));
    }
}

TEST(ReadStarCatalogueFile, ReadsLongLinesAndLinesAcrossItsReadPieces) {
    ScratchDirectory directory;
    // Lines of a megabyte each.
    std::string bytes = "ALPCMA 06451-1643 -1.4  0.00" + std::string(1 << 20, '9') + "\r\n";
    bytes += "BETORI" + std::string(1 << 20, 'x') + "\r\n";
    // A line whose CR is the last byte of one 64 KiB piece and whose LF the first of the next.
    const std::size_t boundary = (bytes.size() / 65536 + 1) * 65536;
    // The two lines above take 2097190 bytes, so the boundary is 33 * 65536 = 2162688. Blanks fill
    // this line up to offset 2162686, which puts the CR at 2162687 and the LF at 2162688.
    bytes += "DELORI";
    bytes.resize(boundary - 1, ' ');
    bytes += "\r\nGAMORI 05552+0724  0.5  1.85";
    const auto path = directory.write("STARS.DAT", bytes);

    const StarTable table = ReadStarCatalogueFile(path);
    ExpectSameStars(table, ReadStarCatalogue(bytes));
    // Four stars, not five: an LF that opens a new piece still belongs to the CR that closed the
    // piece before. The last line counts too, though the file stops without a line end.
    ASSERT_EQ(table.starCount(), 4);
    EXPECT_DOUBLE_EQ(table[1].colourIndex, 0.0);
    EXPECT_EQ(table[2].code, "BETORI");
    EXPECT_EQ(table[3].code, "DELORI");
    EXPECT_EQ(table[4].code, "GAMORI");
}

TEST(ReadStarCatalogueFile, AMissingFileEndsTheProgramWithError2) {
    ScratchDirectory directory;
    const ProgramEnd end = ReadExpectingEnd(directory.path() / "STARS.DAT");
    EXPECT_EQ(end.kind(), ProgramEnd::Kind::RunError);
    EXPECT_EQ(end.exitCode(), 2);
    EXPECT_EQ(end.report(), "Runtime error 002 at 0002:001A.");
}

TEST(ReadStarCatalogueFile, AMissingDirectoryEndsTheProgramWithError3) {
    ScratchDirectory directory;
    // A POSIX host answers ENOENT here and also for a missing file in an existing directory, so
    // the error number alone cannot tell code 3 from code 2.
    const ProgramEnd end = ReadExpectingEnd(directory.path() / "gone" / "STARS.DAT");
    EXPECT_EQ(end.exitCode(), 3);
    EXPECT_EQ(end.report(), "Runtime error 003 at 0002:001A.");
}

TEST(ReadStarCatalogueFile, ADirectoryInPlaceOfTheFileEndsTheProgramWithError5) {
    ScratchDirectory directory;
    std::filesystem::create_directory(directory.path() / "STARS.DAT");
    // A POSIX host lets a directory be opened for reading and refuses only the read, hence the
    // address 0002:0054 of a failing read and not the 0002:001A of a failing open.
    const ProgramEnd end = ReadExpectingEnd(directory.path() / "STARS.DAT");
    EXPECT_EQ(end.exitCode(), 5);
    EXPECT_EQ(end.report(), "Runtime error 005 at 0002:0054.");
}

// Host calls that fail on demand and count what stays open.
struct FailingCalls {
    // The calls get no argument that could carry state for a test, so the switches and counters
    // are static and keep their values until reset() clears them.
    static inline int failingErrno = 0;
    static inline bool failOpen = false, failRead = false, failClose = false;
    static inline int openFiles = 0;
    static inline std::size_t largestRead = 0;

    static void reset() {
        failOpen = failRead = failClose = false;
        failingErrno = EIO;
        openFiles = 0;
        largestRead = 0;
    }
    static int open(const char* path) {
        // The comma sets errno first and then returns -1, as a failing host call does. No file was
        // opened, so none is counted.
        if (failOpen) return errno = failingErrno, -1;
        const int descriptor = SystemFileCalls().openForReading(path);
        if (descriptor >= 0) ++openFiles;
        return descriptor;
    }
    // One byte at a time, so every line crosses reads.
    static long read(int descriptor, void* buffer, std::size_t count) {
        largestRead = std::max(largestRead, count);
        if (failRead) return errno = failingErrno, -1;
        // A read may give fewer bytes than asked for, and only 0 means the end of the file. A
        // reader that took a short read for the end would stop after one byte.
        return SystemFileCalls().read(descriptor, buffer, count > 0 ? 1 : 0);
    }
    static int close(int descriptor) {
        // The file is really closed even when a failure is asked for, so no descriptor leaks.
        // Closing it twice would leave the count at -1.
        --openFiles;
        SystemFileCalls().close(descriptor);
        // Set after the real close, which could otherwise overwrite errno.
        if (failClose) return errno = failingErrno, -1;
        return 0;
    }
    static constexpr HostFileCalls calls{open, read, close};
};

TEST(ReadStarCatalogueFile, ReadsInPiecesOfBoundedSize) {
    FailingCalls::reset();
    const auto path = CatalogueFixture("mixed_line_ends.dat");
    ExpectSameStars(ReadStarCatalogueFile(path, FailingCalls::calls), ReadStarCatalogue(ReadBytes(path)));
    EXPECT_EQ(FailingCalls::openFiles, 0);
    EXPECT_LE(FailingCalls::largestRead, 65536u);
}

TEST(ReadStarCatalogueFile, EveryFailingFileOperationEndsTheProgramAndClosesTheFile) {
    ScratchDirectory directory;
    const auto path = directory.write("STARS.DAT", kSirius);
    const struct {
        bool* fail;
        int hostError;
        int exitCode;
        const char* report;
    } cases[] = {
        {&FailingCalls::failOpen, EACCES, 5, "Runtime error 005 at 0002:001A."},
        {&FailingCalls::failOpen, EMFILE, 4, "Runtime error 004 at 0002:001A."},
        {&FailingCalls::failRead, EIO, 162, "Runtime error 162 at 0002:0054."},
        {&FailingCalls::failClose, EIO, 162, "Runtime error 162 at 0002:0090."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        // Must come first: it clears the three switches and puts EIO back, which would undo the
        // two settings that follow.
        FailingCalls::reset();
        *c.fail = true;
        FailingCalls::failingErrno = c.hostError;
        const ProgramEnd end = ReadExpectingEnd(path, FailingCalls::calls);
        EXPECT_EQ(end.kind(), ProgramEnd::Kind::RunError);
        EXPECT_EQ(end.exitCode(), c.exitCode);
        EXPECT_EQ(end.report(), c.report);
        EXPECT_EQ(FailingCalls::openFiles, 0);
    }
}

// Every other read is interrupted by a signal before it reads anything.
struct InterruptedCalls {
    static inline int interruptions = 0;
    static long read(int descriptor, void* buffer, std::size_t count) {
        // The count before the increment decides: calls 0, 2, 4 and so on fail with EINTR, and the
        // repeat after each goes through.
        if (interruptions++ % 2 == 0) return errno = EINTR, -1;
        return SystemFileCalls().read(descriptor, buffer, count);
    }
};

TEST(ReadStarCatalogueFile, AnInterruptedReadIsRepeated) {
    const HostFileCalls calls{SystemFileCalls().openForReading, InterruptedCalls::read, SystemFileCalls().close};
    const auto path = CatalogueFixture("cr_lf.dat");
    EXPECT_EQ(ReadStarCatalogueFile(path, calls).starCount(), 3);
    EXPECT_GE(InterruptedCalls::interruptions, 2);
}

// A catalogue large enough that its lines are converted on threads of their own, where the
// machine has the cores: mixed line ends, a line longer than a read, Ctrl-Z near the end.
std::string LargeCatalogue() {
    std::string bytes;
    // One line in three ends with a lone CR and takes 29 bytes; the others end with CR LF and take
    // 30.
    for (int k = 0; k < 80000; ++k) bytes += k % 3 == 0 ? "BETORI 05145-0812  0.1 -0.03\r" : kSirius;
    bytes += "DELORI" + std::string(200000, '9') + "\r\n";
    return bytes += std::string(kSirius) + "GAMORI 05\x1a" + kSirius;
}

TEST(ReadStarCatalogueFile, ALargeFileReadsTheSameStarsAsItsBytes) {
    ScratchDirectory directory;
    const std::string bytes = LargeCatalogue();
    const StarTable table = ReadStarCatalogueFile(directory.write("STARS.DAT", bytes));
    const StarTable expected = ReadStarCatalogue(bytes);
    ExpectSameStars(table, expected);
    EXPECT_EQ(table.looks(), expected.looks());
    EXPECT_EQ(table.roughDirections().z, expected.roughDirections().z);
    // The line cut short by Ctrl-Z still counts as a star. It is number 80003, after the 80000 of
    // the loop, DELORI and one more ALPCMA.
    EXPECT_EQ(table[table.starCount()].code, "GAMORI");
}

// Reads whole pieces, and fails the read it is told to.
struct LateFailingCalls {
    static inline int reads = 0, failingRead = 0, openFiles = 0;
    static int open(const char* path) {
        const int descriptor = SystemFileCalls().openForReading(path);
        if (descriptor >= 0) ++openFiles;
        return descriptor;
    }
    static long read(int descriptor, void* buffer, std::size_t count) {
        // Reads count from 1, since the counter is raised before it is compared. Just this one
        // read fails; the next would succeed.
        if (++reads == failingRead) return errno = EIO, -1;
        return SystemFileCalls().read(descriptor, buffer, count);
    }
    static int close(int descriptor) {
        --openFiles;
        return SystemFileCalls().close(descriptor);
    }
    static constexpr HostFileCalls calls{open, read, close};
};

TEST(ReadStarCatalogueFile, AReadFailingHalfWayThroughALargeFileEndsTheProgramAndClosesIt) {
    ScratchDirectory directory;
    const std::string bytes = LargeCatalogue();
    const auto path = directory.write("STARS.DAT", bytes);
    // Both passes stop at Ctrl-Z, in their last read of 64 KiB: the first pass counts the line
    // ends, the second fails at its start, in its middle and at its last read.
    const int reads = static_cast<int>((bytes.size() + 65535) / 65536);
    // The file has 2573411 bytes, which makes 40 reads a pass, so the failing reads are 3, 41, 60
    // and 80. If the passes took fewer, read 80 would never come and ReadExpectingEnd would fail
    // the test.
    for (const int failingRead : {3, reads + 1, reads + reads / 2, 2 * reads}) {
        SCOPED_TRACE(failingRead);
        LateFailingCalls::reads = 0;
        LateFailingCalls::failingRead = failingRead;
        LateFailingCalls::openFiles = 0;
        const ProgramEnd end = ReadExpectingEnd(path, LateFailingCalls::calls);
        EXPECT_EQ(end.exitCode(), 162);
        EXPECT_EQ(end.report(), "Runtime error 162 at 0002:0054.");
        EXPECT_EQ(LateFailingCalls::openFiles, 0);
    }
}

}  // namespace
}  // namespace starchart
