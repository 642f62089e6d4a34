#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "catalogue/parallel_star_reader.h"
#include "catalogue/star_catalogue.h"
#include "catalogue_test_support.h"

namespace starchart {
namespace {

using testing::CatalogueFixture;
using testing::ExpectSameStars;
using testing::ReadBytes;

// Reads bytes as the program reads a file: each piece into the room the reader gives, at most
// pieceSize bytes (fewer when reads come short), until Ctrl-Z or the end.
StarTable ReadInParallel(std::string_view bytes, int threads, std::size_t pieceSize, std::size_t shortEvery = 0) {
    StarTable table;
    ParallelStarReader reader(table, threads, pieceSize);
    std::size_t at = 0, reads = 0;
    while (at < bytes.size() && !reader.ended()) {
        const std::span<char> room = reader.piece();
        EXPECT_EQ(room.size(), pieceSize);
        std::size_t count = std::min(pieceSize, bytes.size() - at);
        if (shortEvery != 0 && ++reads % shortEvery == 0) count = std::min<std::size_t>(count, 1);
        std::copy_n(bytes.data() + at, count, room.data());
        reader.feed({room.data(), count});
        at += count;
    }
    reader.finish();
    return table;
}

// Besides the records, what a table keeps of each star for its charts.
void ExpectSameDirectionsAndLooks(const StarTable& actual, const StarTable& expected) {
    EXPECT_EQ(actual.looks(), expected.looks());
    EXPECT_EQ(actual.roughDirections().x, expected.roughDirections().x);
    EXPECT_EQ(actual.roughDirections().y, expected.roughDirections().y);
    EXPECT_EQ(actual.roughDirections().z, expected.roughDirections().z);
}

// Every kind of line end, empty lines, lines longer than a piece, malformed columns, and at
// the end each fixture's own ending (Ctrl-Z in a line, at a line start, no final line end).
std::string AwkwardCatalogue(std::string_view ending) {
    std::string bytes;
    for (int k = 0; k < 120; ++k) {
        for (const char* fixture : {"cr_lf.dat", "cr_only.dat", "mixed_line_ends.dat", "long_lines.dat",
                                    "empty_lines.dat", "lf_only.dat", "short_lines.dat"})
            bytes += ReadBytes(CatalogueFixture(fixture));
        bytes += "\r\n";
        if (k % 40 == 0) bytes += "ALPCMA 06451-1643 -1.4  0.00" + std::string(5000, 'x') + "\r";
        // Pieces of many stars, then of few, which are converted sooner.
        if (k == 60) bytes += std::string(20000, '\r');
    }
    return bytes += ending;
}

TEST(ParallelStarReader, GivesTheStarsOfTheReaderInTheirSlots) {
    for (const char* ending : {"ctrl_z_in_line.dat", "ctrl_z_mid_file.dat", "no_final_line_end.dat", "cr_lf.dat"}) {
        const std::string bytes = AwkwardCatalogue(ReadBytes(CatalogueFixture(ending)));
        const StarTable expected = ReadStarCatalogue(bytes);
        ASSERT_GT(expected.starCount(), 2000);
        const struct {
            int threads;
            std::size_t pieceSize, shortEvery;
        } cases[] = {{1, 4096, 0}, {3, 65536, 0}, {4, 7, 0}, {2, 333, 3}, {8, 29, 0}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(ending) + ", threads " + std::to_string(c.threads) + ", pieces of " +
                         std::to_string(c.pieceSize));
            const StarTable table = ReadInParallel(bytes, c.threads, c.pieceSize, c.shortEvery);
            ExpectSameStars(table, expected);
            ExpectSameDirectionsAndLooks(table, expected);
        }
    }
}

TEST(ParallelStarReader, ALargeTableFilledInPartsIsTheSameAsOneFilledAStarAtATime) {
    // Enough stars that each thread's sines come from its cache after its first 4,096, and a
    // table already in sky order when more parts are added, which puts its directions back in
    // table order.
    std::string bytes;
    for (int k = 0; k < 40000; ++k) {
        char line[40];
        std::snprintf(line, sizeof line, "ALPCMA %02d%03d%c%02d%02d %4.1f %5.2f\r\n", k % 24, k * 7 % 600,
                      k % 3 == 0 ? '-' : '+', k % 90, k % 60, k % 70 / 10.0, k % 20 / 10.0);
        bytes += line;
    }
    const StarTable expected = ReadStarCatalogue(bytes);
    StarTable table = ReadInParallel(std::string_view(bytes).substr(0, bytes.size() / 2), 2, 1000);
    table.skyOrder();
    StarTable rest = ReadInParallel(std::string_view(bytes).substr(bytes.size() / 2), 2, 700);
    table.moveStarsFrom(rest);
    EXPECT_EQ(rest.starCount(), 0);
    ExpectSameStars(table, expected);
    ExpectSameDirectionsAndLooks(table, expected);
}

TEST(ParallelStarReader, AReaderLeftBeforeItsEndStopsItsThreads) {
    const std::string bytes = AwkwardCatalogue("");
    const StarTable whole = ReadStarCatalogue(bytes);
    for (const std::size_t handedOver : {0u, 1u, 5u, 50u}) {
        SCOPED_TRACE(handedOver);
        StarTable table;
        {
            ParallelStarReader reader(table, 4, 512);
            for (std::size_t k = 0; k < handedOver; ++k) {
                const std::span<char> room = reader.piece();
                std::copy_n(bytes.data() + k * 512, 512, room.data());
                reader.feed({room.data(), 512});
            }
        }  // as a failed read leaves it: without finish(), and nothing waits for ever
        // Whatever was added is the catalogue's first stars, in order.
        ASSERT_LE(table.starCount(), whole.starCount());
        for (std::int32_t slot = 1; slot <= table.starCount(); ++slot) ASSERT_EQ(table[slot].code, whole[slot].code);
    }
}

// In a child process: as a user a limit on processes holds for, with none left, so that the
// system gives no thread. 0 when the reader starts none and the file reads the same stars.
int ReadWithoutThreads(const std::filesystem::path& path, const StarTable& expected) {
    constexpr uid_t kNobody = 65534;
    const rlimit none{0, 0};
    if ((::getuid() == 0 && ::setuid(kNobody) != 0) || ::setrlimit(RLIMIT_NPROC, &none) != 0) return 2;
    StarTable table;
    if (ParallelStarReader(table, 4, 4096).threads() != 0) return 3;
    const StarTable read = ReadStarCatalogueFile(path);
    const bool same = read.starCount() == expected.starCount() && read.looks() == expected.looks() &&
                      read.roughDirections().x == expected.roughDirections().x &&
                      read[read.starCount()].code == expected[expected.starCount()].code;
    return same ? 0 : 4;
}

// Where the system gives no thread, a large file is read on one, the same stars.
TEST(ParallelStarReaderDeathTest, WithoutThreadsToBeHadALargeFileIsReadOnOne) {
    testing::ScratchDirectory directory;
    std::string bytes;
    for (int k = 0; k < 70000; ++k)
        bytes += k % 2 == 0 ? "ALPCMA 06451-1643 -1.4  0.00\r\n" : "BETORI 05145-0812  0.1 -0.03\r";
    const auto path = directory.write("STARS.DAT", bytes);
    std::filesystem::permissions(directory.path(), std::filesystem::perms::all);
    std::filesystem::permissions(path, std::filesystem::perms::all);
    const StarTable expected = ReadStarCatalogue(bytes);
    EXPECT_EXIT(std::_Exit(ReadWithoutThreads(path, expected)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace starchart
