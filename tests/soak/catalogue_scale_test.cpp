// Catalogues far beyond the real one: a million lines, and lines of a megabyte. The file is
// read in pieces, so loading needs the table and little else: the peak resident memory of a
// child process that loads it grows by no more than the table's own size allows.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "catalogue/star_catalogue.h"
#include "tests/app/program_run.h"
#include "tests/soak/memory_use.h"

namespace starchart::testing {
namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr char kStarLine[] = "ALPCMA 06412-1642 -1.4  0.00";  // 28 columns

struct Load {
    std::int32_t starCount = -1;
    std::int64_t peakGrowth = -1;  // bytes
    std::int32_t lastMagnitudeTenths = 0;
};

// Loads the catalogue in a child process of its own, so that the peak belongs to the load
// alone and whatever the test process held before does not count.
Load LoadInChild(const std::filesystem::path& catalogue) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        Load load;
        // A small catalogue first, so that the code and the buffers the reading needs are in
        // memory before the peak starts.
        ReadStarCatalogueFile(AppFixture("STARS.DAT"));
        if (ResetPeakResident()) {
            const std::size_t before = ResidentBytes();
            const StarTable table = ReadStarCatalogueFile(catalogue);
            load.peakGrowth = static_cast<std::int64_t>(PeakResidentBytes()) - static_cast<std::int64_t>(before);
            load.starCount = table.starCount();
            load.lastMagnitudeTenths = static_cast<std::int32_t>(table[table.starCount()].magnitude * 10);
        }
        const bool sent = ::write(channel[1], &load, sizeof load) == static_cast<ssize_t>(sizeof load);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    Load load;
    if (child < 0 || ::read(channel[0], &load, sizeof load) != static_cast<ssize_t>(sizeof load)) load = {};
    ::close(channel[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    return load;
}

// A star's record, its rough direction and its look.
std::size_t TableBytes(std::size_t stars) {
    return stars * (sizeof(StarRecord) + 3 * sizeof(float) + sizeof(std::uint8_t));
}

TEST(CatalogueScale, AMillionLinesLoadIntoATableOfTheirOwnSizeAndNoMore) {
    constexpr std::size_t kLines = 1'000'000;
    WorkDirectory work;
    {
        std::ofstream out(work.path() / "STARS.DAT", std::ios::binary);
        const std::string line = std::string(kStarLine) + "\r\n";
        for (std::size_t k = 0; k < kLines; ++k) out << line;
    }
    const Load load = LoadInChild(work.path() / "STARS.DAT");
    ASSERT_NE(load.peakGrowth, -1) << "the child could not measure its peak";
    EXPECT_EQ(load.starCount, static_cast<std::int32_t>(kLines));
    EXPECT_EQ(load.lastMagnitudeTenths, -14);
    // The table doubles as it grows, so its old half may be there while it is copied; the
    // lines themselves are never held (the test of megabyte lines shows that sharper).
    const auto bound = static_cast<std::int64_t>(2 * TableBytes(kLines) + 16 * kMegabyte);
    EXPECT_LE(load.peakGrowth, bound) << "peak growth " << load.peakGrowth / kMegabyte << " MB for a table of "
                                      << TableBytes(kLines) / kMegabyte << " MB";
    std::printf("[ figures  ] a million lines: peak growth %lld MB, table %zu MB\n",
                static_cast<long long>(load.peakGrowth / static_cast<std::int64_t>(kMegabyte)),
                TableBytes(kLines) / kMegabyte);
}

TEST(CatalogueScale, LinesOfAMegabyteLoadWithoutHoldingTheLines) {
    constexpr std::size_t kLines = 48;
    WorkDirectory work;
    {
        std::ofstream out(work.path() / "STARS.DAT", std::ios::binary);
        const std::string tail(kMegabyte, 'x');
        for (std::size_t k = 0; k < kLines; ++k) out << kStarLine << tail << "\r\n";
    }
    const Load load = LoadInChild(work.path() / "STARS.DAT");
    ASSERT_NE(load.peakGrowth, -1) << "the child could not measure its peak";
    EXPECT_EQ(load.starCount, static_cast<std::int32_t>(kLines));
    EXPECT_EQ(load.lastMagnitudeTenths, -14) << "the columns before the long tail count";
    // 48 MB of file; one line alone would be a megabyte.
    EXPECT_LE(load.peakGrowth, static_cast<std::int64_t>(kMegabyte))
        << "peak growth " << load.peakGrowth / 1024 << " KB";
    std::printf("[ figures  ] %zu lines of a megabyte: peak growth %lld KB\n", kLines,
                static_cast<long long>(load.peakGrowth / 1024));
}

}  // namespace
}  // namespace starchart::testing
