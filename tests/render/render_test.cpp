/*
 * Runs the built starchart-render command in scratch directories and checks what its user gets:
 * the exit status, the printed text, the files left behind and the pixels of the picture. Where
 * the pixels matter, the expected page is drawn in this process by DrawChart and compared with the
 * indices libpng decodes from the written file, so no reference picture is stored. Each test has a
 * directory of its own, and comparing its whole listing shows both that the right output appeared
 * and that nothing else was left there.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/star_catalogue.h"
#include "chart/chart.h"
#include "machine/palette.h"
#include "overlays/chart_overlays.h"
#include "setup/setup_file.h"
#include "tests/render/render_run.h"
#include "tests/support/scratch_directory.h"

namespace starchart {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::Render;
using testing::WorkDirectory;

// An indexed PNG as libpng reads it: size, palette and one index a pixel.
struct IndexedImage {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    std::vector<Rgb> palette;
    // One byte a pixel, row after row, whatever the depth in the file; this is the layout of the
    // machine's page, so the two compare directly.
    std::vector<std::uint8_t> indices;
};

// Kept free of C++ objects with destructors between setjmp and its longjmp.
bool ReadIndexedPng(std::FILE* file, IndexedImage& image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first reached. If a libpng call below fails, control jumps back here
    // with another value, the structures are freed and the image may be left partly filled. It has
    // to stand before the first call that reads the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    image.bitDepth = png_get_bit_depth(png, info);
    image.colourType = png_get_color_type(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    // The colours belong to libpng and go with the info structure, so they are copied out here.
    if (png_get_PLTE(png, info, &colours, &count) != 0) {
        for (int i = 0; i < count; ++i) image.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    }
    // Packing spreads the 4-bit pixels to one byte each; otherwise a byte would hold two pixels
    // and the indices would not line up. The update call makes the change take effect and must
    // come before the rows are read. The bit depth was taken earlier, so it is the file's own.
    png_set_packing(png);
    png_read_update_info(png, info);
    // The cast makes the product a size_t, so it is not cut to 32 bits.
    image.indices.resize(static_cast<std::size_t>(image.width) * image.height);
    for (png_uint_32 row = 0; row < image.height; ++row)
        png_read_row(png, image.indices.data() + row * image.width, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// A file that is missing or unreadable is recorded as a failure, yet an image still comes back,
// empty or partly filled. A caller that indexes into it must check its size first.
IndexedImage ReadPicture(const fs::path& path) {
    IndexedImage image;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file == nullptr) return image;
    EXPECT_TRUE(ReadIndexedPng(file, image)) << path;
    std::fclose(file);
    return image;
}

// The chart of a fixture, drawn in this process.
struct Chart {
    StarTable stars;
    PlottedTable plotted;
    Machine machine;
    explicit Chart(const std::string& name) {
        const fs::path directory = fs::path(STARCHART_FIXTURES) / "chart" / name;
        stars = ReadStarCatalogueFile(directory / "STARS.DAT");
        SetupFields fields;
        ObserverValues values;
        LoadSetup(directory / "SETUP", fields, values);
        ViewGeometry geometry;
        // No overlay hook is passed, so this page matches only a run without overlay options.
        DrawChart(machine, stars, values, geometry, plotted);
    }
};

TEST(Render, WritesTheChartAsAnIndexedPngInTheStandardPalette) {
    WorkDirectory directory;
    directory.copyChartFixture("south");
    const Outcome run = Render(directory, "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    // With no options the picture goes to chart.png, and no temporary file may stay beside it.
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"SETUP", "STARS.DAT", "chart.png"}));

    const IndexedImage image = ReadPicture(directory.path() / "chart.png");
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    EXPECT_EQ(image.colourType, PNG_COLOR_TYPE_PALETTE);
    // Four bits hold the indices 0 to 15, enough for a palette of at most 16 colours.
    EXPECT_EQ(image.bitDepth, 4);
    ASSERT_EQ(image.palette.size(), kPalette.size());
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        EXPECT_EQ(image.palette[i].red, kPalette[i].red) << i;
        EXPECT_EQ(image.palette[i].green, kPalette[i].green) << i;
        EXPECT_EQ(image.palette[i].blue, kPalette[i].blue) << i;
    }
    const Chart chart("south");
    // With both ends given, std::equal also fails when the picture and the page differ in length.
    EXPECT_TRUE(std::equal(image.indices.begin(), image.indices.end(), chart.machine.video.page.begin(),
                           chart.machine.video.page.end()));
}

// With every overlay on and night vision, each pixel the picture shows is a red: the same
// picture as by day, in the reds of its colours.
TEST(Render, NightVisionWritesThePictureInRedsOnly) {
    WorkDirectory directory;
    directory.copyChartFixture("orion");
    const std::string overlays = "--lines --labels --compass --planets --deep-sky --grid";
    ASSERT_EQ(Render(directory, overlays + " --out day.png").exitCode, 0);
    const Outcome run = Render(directory, overlays + " --night --out night.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const IndexedImage day = ReadPicture(directory.path() / "day.png");
    const IndexedImage night = ReadPicture(directory.path() / "night.png");
    // Night vision may change the palette only: every pixel keeps its index.
    EXPECT_EQ(day.indices, night.indices);
    ASSERT_EQ(night.palette.size(), kPalette.size());
    // Only indices that occur in the picture are checked, so an unused palette entry may hold
    // another colour.
    std::set<int> shown(night.indices.begin(), night.indices.end());
    // A nearly empty picture would pass the check for reds without proving much, hence the demand
    // for more than eight colours.
    EXPECT_GT(shown.size(), 8u) << "a colourful chart";
    for (const int index : shown) {
        EXPECT_EQ(night.palette[static_cast<std::size_t>(index)].green, 0) << index;
        EXPECT_EQ(night.palette[static_cast<std::size_t>(index)].blue, 0) << index;
    }
}

// Scale 3: 960 x 720, every page column three times, every page row 3.6 times on average.
TEST(Render, ScalesToTheScreensShapeSharply) {
    WorkDirectory directory;
    directory.copyChartFixture("orion");
    const Outcome run = Render(directory, "--scale 3 --out sky.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const IndexedImage image = ReadPicture(directory.path() / "sky.png");
    ASSERT_EQ(image.width, 960u);
    ASSERT_EQ(image.height, 720u);
    const Chart chart("orion");
    std::vector<int> rowsOfPageRow(200, 0);
    for (png_uint_32 y = 0; y < image.height; ++y) {
        // The middle of the picture row picks the page row. At 720 rows, y = 3 gives 7 * 200 /
        // 1440 = 0 and y = 4 gives 9 * 200 / 1440 = 1, so page row 0 fills four picture rows; page
        // row 1 fills the next three, 4 to 6.
        const int pageRow = static_cast<int>((y * 2 + 1) * 200 / (2 * image.height));
        ++rowsOfPageRow[pageRow];
        for (png_uint_32 x = 0; x < image.width; ++x) {
            // Whole-number division takes picture columns 0, 1 and 2 from page column 0. An exact
            // match also rules out blended colours at the edges.
            ASSERT_EQ(image.indices[y * image.width + x], chart.machine.video.page[pageRow * 320 + x / 3])
                << x << "," << y;
        }
    }
    // 720 rows over 200 page rows is 3.6 each, which whole rows can only meet with a mix: 120 page
    // rows four times and 80 three times.
    for (int count : rowsOfPageRow) EXPECT_TRUE(count == 3 || count == 4);
}

TEST(Render, WritesThePlottedTable) {
    WorkDirectory directory;
    directory.copyChartFixture("crowded");
    const Outcome run = Render(directory, "--table plotted.tsv");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Only the table was asked for.
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"SETUP", "STARS.DAT", "plotted.tsv"}));
    std::istringstream table(testing::ReadBytes(directory.path() / "plotted.tsv"));
    std::string line;
    std::getline(table, line);
    EXPECT_EQ(line, "entry\tstarIndex\tx\ty\tcode\tmagnitude");
    const Chart chart("crowded");
    // The table has 400 entry lines although its last line counts 500 stars: those beyond the
    // recorded entries are counted without a line of their own.
    for (std::int32_t k = 1; k <= 400; ++k) {
        std::getline(table, line);
        const PlottedStar& entry = chart.plotted.entry(k);
        const StarRecord& star = chart.stars[entry.starIndex];
        // A stream writes the magnitude in its shortest default form, without trailing zeros, and
        // the table is expected to do the same.
        std::ostringstream magnitude;
        magnitude << star.magnitude;
        ASSERT_EQ(line, std::to_string(k) + "\t" + std::to_string(entry.starIndex) + "\t" + std::to_string(entry.x) +
                            "\t" + std::to_string(entry.y) + "\t" + star.code.str() + "\t" + magnitude.str());
    }
    std::getline(table, line);
    EXPECT_EQ(line, "plottedCount\t500");
    // Nothing may follow the count.
    EXPECT_FALSE(std::getline(table, line));
}

TEST(Render, PrintsTheNormalisedSetup) {
    WorkDirectory directory;
    directory.copyChartFixture("south");
    const Outcome run = Render(directory, "--print-setup");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The first eight lines are the setup's fields as text, the rest the values read from them:
    // 10:00 PM becomes hour 22 and GMT becomes zoneHours 0.
    EXPECT_EQ(run.out,
              "-33.\n208.8\n3/1/0\n10:00 PM\nGMT\n200.0\n 8.0\n 0.2\n"
              "latitude\t-33\nlongitude\t208.8\nmonth\t3\nday\t1\nyear\t0\nhour\t22\nminute\t0\n"
              "zoneHours\t0\nazimuth\t200\naltitude\t8\nzoom\t0.2\n");
    // Printing the setup alone writes no picture.
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"SETUP", "STARS.DAT"}));
}

TEST(Render, IdentifiesTheStarNearestAPoint) {
    WorkDirectory directory;
    directory.copyChartFixture("orion");
    // Betelgeuse is recorded at (112, 57); ALPORI has a proper name.
    Outcome run = Render(directory, "--identify 110 60");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The point asked for is 2 columns and 3 rows away from the recorded star, so this needs the
    // nearest star and not an exact hit.
    EXPECT_EQ(run.out, "The selected star is Betelgeuse (Alpha Orionis)\n");
    // XYZABC, at (163, 62), names no constellation.
    run = Render(directory, "--identify 163 63 --out chart.png");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 25), "Constellation not found.\n");
    // The name screen leaves a blank row before the name, and so does the printout.
    EXPECT_EQ(run.out, "Constellation not found.\n\nThe selected star is XYZ ABC\n");
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"SETUP", "STARS.DAT", "chart.png"}));
}

TEST(Render, AMissingFileGivesTheRunTimeErrorReport) {
    WorkDirectory directory;
    Outcome run = Render(directory, "--table t.tsv");
    // The exit status is the number of the runtime error: 2 here, 3 and 5 for the unwritable
    // outputs and 203 for the heap overflow in the tests below.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "Runtime error 002 at 0002:001A.\nstarchart-render: STARS.DAT: No such file or directory\n");
    EXPECT_EQ(run.out, "");
    directory.copyChartFixture("orion");
    // With the catalogue back and only SETUP gone, the number stays 002, but the address and the
    // file named must change.
    fs::remove(directory.path() / "SETUP");
    run = Render(directory, "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "Runtime error 002 at 0003:0012.\nstarchart-render: SETUP: No such file or directory\n");
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"STARS.DAT"}));
}

// A picture that cannot be written ends with its error and leaves nothing behind.
TEST(Render, AnUnwritablePictureGivesTheRunTimeErrorReport) {
    WorkDirectory directory;
    directory.copyChartFixture("orion");
    Outcome run = Render(directory, "--out no/such/dir/chart.png");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err,
              "Runtime error 003 at 0009:0020.\nstarchart-render: no/such/dir/chart.png: No such file or directory\n");
    // A directory now has the output's name, which gives error 005 where the missing parent
    // directory gave 003.
    fs::create_directory(directory.path() / "chart.png");
    run = Render(directory, "--table chart.png");
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_EQ(run.err, "Runtime error 005 at 0009:0048.\nstarchart-render: chart.png: Is a directory\n");
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"SETUP", "STARS.DAT", "chart.png"}));
    // The directory must survive the failed write under its own name.
    EXPECT_TRUE(fs::is_directory(directory.path() / "chart.png"));
}

// Outputs that are no regular file are written where they are, never replaced by one: "-"
// is standard output, and a link to /proc/self/fd/1 (what /dev/stdout is) leads there too.
TEST(Render, WritesToStandardOutputAndThroughLinksToIt) {
    WorkDirectory directory;
    directory.copyChartFixture("orion");
    // These are the eight bytes that open every PNG file. The cases below keep pointers into this
    // string, so it has to outlive them.
    const std::string png = "\x89PNG\r\n\x1A\n";
    struct Case {
        const char* arguments;
        const char* starts;
    };
    // The link leads to the standard output of whichever process opens it. Render sends that to a
    // file and reads it back, so the picture or table turns up in run.out.
    fs::create_symlink("/proc/self/fd/1", directory.path() / "stdout");
    for (const Case& c : {Case{"--out -", png.c_str()}, Case{"--out stdout", png.c_str()},
                          Case{"--table -", "entry\tstarIndex"}, Case{"--table stdout", "entry\tstarIndex"}}) {
        const Outcome run = Render(directory, c.arguments);
        ASSERT_EQ(run.exitCode, 0) << c.arguments << ": " << run.err;
        EXPECT_TRUE(run.out.starts_with(c.starts)) << c.arguments;
        // Had the output been written beside the link and renamed over it, the link would now be a
        // regular file.
        EXPECT_TRUE(fs::is_symlink(directory.path() / "stdout"));
        EXPECT_EQ(directory.entries(), (std::set<std::string>{"SETUP", "STARS.DAT", "stdout"})) << c.arguments;
    }
}

// A copy of the null device made in the scratch directory stays a device.
TEST(Render, WritesIntoADeviceWithoutReplacingIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs the superuser";
    WorkDirectory directory;
    directory.copyChartFixture("orion");
    const fs::path device = directory.path() / "null";
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    for (const char* arguments : {"--out null", "--table null"}) {
        const Outcome run = Render(directory, arguments);
        ASSERT_EQ(run.exitCode, 0) << arguments << ": " << run.err;
        struct stat status {};
        // lstat looks at the name itself and does not follow a link, so a link put in the device's
        // place would be noticed too.
        ASSERT_EQ(::lstat(device.c_str(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode)) << arguments;
        // The device number must be unchanged as well; being some character device is not enough.
        EXPECT_EQ(status.st_rdev, ::makedev(1, 3)) << arguments;
        EXPECT_EQ(directory.entries(), (std::set<std::string>{"SETUP", "STARS.DAT", "null"}));
    }
}

// A catalogue code holding an escape sequence, a tab and a backslash: the name screen's
// printout shows them as the PC's font draws them (an arrow, a ring), never raw, and the
// table escapes what would break its columns.
TEST(Render, PrintsCodesAsTheScreenShowsThem) {
    WorkDirectory directory;
    directory.copyChartFixture("orion");
    std::string catalogue = testing::ReadBytes(directory.path() / "STARS.DAT");
    const std::size_t at = catalogue.find("XYZABC");
    ASSERT_NE(at, std::string::npos);
    // The new code is six bytes like the old one (escape, [, 2, J, tab, backslash), so the rest of
    // the record keeps its place.
    catalogue.replace(at, 6, "\x1B[2J\t\\");
    directory.write("STARS.DAT", catalogue);

    const Outcome identified = Render(directory, "--identify 163 63");
    ASSERT_EQ(identified.exitCode, 0) << identified.err;
    // The name screen puts a space after the third character, as in XYZ ABC, so the arrow, [ and 2
    // stand before it and J, the ring and a single backslash after it.
    EXPECT_EQ(identified.out, "Constellation not found.\n\nThe selected star is \u2190[2 J\u25CB\\\n");
    const Outcome table = Render(directory, "--table -");
    ASSERT_EQ(table.exitCode, 0) << table.err;
    // The table gives the code without that space and doubles the backslash.
    EXPECT_NE(table.out.find("\t\u2190[2J\u25CB\\\\\t"), std::string::npos) << table.out;
    for (const std::string& out : {identified.out, table.out}) {
        // The cast matters where char is signed: the bytes of the arrow and the ring would be
        // negative there and count as control characters.
        EXPECT_EQ(std::count_if(out.begin(), out.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t'; }),
                  0);
    }
    // Every table line keeps its six columns, the header's.
    std::istringstream lines(table.out);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && !line.starts_with("plottedCount")) {
        // Five tabs part six columns; a raw tab from the code would make a sixth.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 5) << line;
    }
}

// A catalogue of endless empty lines, each a star, under a memory limit: the table cannot
// grow for ever, and running out of memory ends as the PC's heap overflow did.
TEST(Render, RunningOutOfMemoryIsAHeapOverflow) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than any memory limit leaves";
#endif
    WorkDirectory directory;
    directory.copyChartFixture("orion");
    const fs::path catalogue = directory.path() / "STARS.DAT";
    // The name must be free first, as mkfifo fails on one that exists.
    fs::remove(catalogue);
    ASSERT_EQ(::mkfifo(catalogue.c_str(), 0600), 0);
    std::atomic<bool> done{false};
    // The feeder learns that the reader has gone from EPIPE, not from a signal.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    std::thread feeder([&] {
        // Opening a FIFO for writing waits until someone opens it for reading, so the feeder
        // stands here until the program starts on its catalogue.
        const int fifo = ::open(catalogue.c_str(), O_WRONLY);
        if (fifo < 0) return;
        // Not blocking, so that the feeder stops as soon as it is told, whoever holds the FIFO.
        ::fcntl(fifo, F_SETFL, ::fcntl(fifo, F_GETFL) | O_NONBLOCK);
        const std::string lines(65536, '\r');
        while (!done) {
            // A short write does no harm, since all the bytes are alike.
            if (::write(fifo, lines.data(), lines.size()) >= 0) continue;
            if (errno != EAGAIN) break;  // EPIPE: the program has gone
            // The FIFO is full. Waiting at most 50 ms for room means that done is looked at again
            // even when nobody reads.
            pollfd room{fifo, POLLOUT, 0};
            ::poll(&room, 1, 50);
        }
        ::close(fifo);
    });
    const fs::path err = directory.path().string() + ".err";
    // The limit is in units of 1024 bytes, so 393216 is 384 MiB. It is set in the shell that
    // starts the program and so does not bind this process. The error file lies beside the scratch
    // directory, out of its listing.
    const std::string command = "cd '" + directory.path().string() +
                                "' && ulimit -v 393216 && '" STARCHART_RENDER_BINARY "' --table t.tsv 2>'" +
                                err.string() + "'";
    const int status = std::system(command.c_str());
    // Both this and the opening below must come before the join: one ends the feeder's loop, the
    // other frees it if it is still waiting in open. Opening for reading without blocking succeeds
    // at once, even with no writer.
    done = true;
    // A feeder still waiting for a reader (the program never opened the FIFO) gets one.
    const int unblock = ::open(catalogue.c_str(), O_RDONLY | O_NONBLOCK);
    feeder.join();
    if (unblock >= 0) ::close(unblock);
    // The signal's former handling comes back only after the feeder has ended, since a late write
    // could still meet a closed FIFO.
    std::signal(SIGPIPE, previous);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 203);
    EXPECT_EQ(testing::ReadBytes(err), "Runtime error 203 at 0001:0000.\n");
    fs::remove(err);
    // The unfinished table must not be left behind; STARS.DAT is still the FIFO.
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"SETUP", "STARS.DAT"}));
}

TEST(Render, BadOptionsAreExplained) {
    WorkDirectory directory;
    directory.copyChartFixture("orion");
    // The cases take in an unknown option, scales that are too small, too large or no number,
    // missing or malformed values, a stray word and a value given to a flag.
    for (const char* arguments : {"--bogus", "--scale 0", "--scale 17", "--scale x", "--identify 5", "--identify 5 y",
                                  "--out", "--dir", "extra", "--print-setup=yes"}) {
        const Outcome run = Render(directory, arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.err.find("starchart-render: "), std::string::npos) << arguments;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
    // No refused run may have written a picture.
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"SETUP", "STARS.DAT"}));
    const Outcome help = Render(directory, "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: starchart-render", 0), 0u);
    for (const char* option : {"--dir", "--out", "--scale", "--table", "--print-setup", "--identify", "Exit status"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

// The overlays on the bundled catalogue with Jupiter high in the east-south-east: the
// picture has them, and --identify names Jupiter where it stands.
TEST(Render, DrawsOverlaysOnRequestAndIdentifiesTheBodies) {
    WorkDirectory directory;
    fs::copy_file(fs::path(STARCHART_SOURCE_DIR) / "data" / "STARS.DAT", directory.path() / "STARS.DAT");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before LoadSetup and the program read it.
    std::ofstream(directory.path() / "SETUP", std::ios::binary)
        << "40.0\r\n 75.2\r\n1/15/27\r\n11:30 PM\r\nEST\r\n110.0\r\n40.0\r\n 0.5\r\n";
    const StarTable stars = ReadStarCatalogueFile(directory.path() / "STARS.DAT");
    SetupFields fields;
    ObserverValues values;
    LoadSetup(directory.path() / "SETUP", fields, values);
    const struct {
        const char* options;
        OverlaySet set;
    } cases[] = {{"", {}},
                 {"--lines --labels", {true, true, false, false}},
                 {"--compass --planets", {false, false, true, true}}};
    std::vector<GraphicsPage> pages;
    for (const auto& c : cases) {
        const Outcome run = Render(directory, std::string(c.options) + " --out sky.png");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Machine machine;
        ViewGeometry geometry;
        PlottedTable plotted;
        ChartOverlays overlays(stars, c.set);
        // The same overlay set is drawn here through the hook, giving the page the program's
        // picture must equal.
        DrawChart(machine, stars, values, geometry, plotted, &overlays);
        const IndexedImage image = ReadPicture(directory.path() / "sky.png");
        EXPECT_TRUE(std::equal(image.indices.begin(), image.indices.end(), machine.video.page.begin(),
                               machine.video.page.end()))
            << c.options;
        pages.push_back(machine.video.page);
    }
    // The pages with overlays must differ from the bare one; otherwise the matches above could
    // hold with nothing drawn.
    EXPECT_FALSE(pages[0] == pages[1]);
    EXPECT_FALSE(pages[0] == pages[2]);

    Machine machine;
    ViewGeometry geometry;
    PlottedTable plotted;
    ChartOverlays overlays(stars, {false, false, false, true});
    DrawChart(machine, stars, values, geometry, plotted, &overlays);
    const auto jupiter = std::find_if(overlays.plottedObjects().begin(), overlays.plottedObjects().end(),
                                      [](const PlottedObject& o) { return o.name == "Jupiter"; });
    ASSERT_NE(jupiter, overlays.plottedObjects().end());
    // The iterator points into the list that overlays holds, so the position is read while
    // overlays is alive.
    const std::string at = std::to_string(jupiter->x) + " " + std::to_string(jupiter->y);
    Outcome run = Render(directory, "--planets --identify " + at);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "The selected object is Jupiter\n");
    // Without the planets the same point falls to a star.
    run = Render(directory, "--identify " + at);
    EXPECT_EQ(run.out.rfind("The selected star is ", 0), 0u) << run.out;
    // The overlays are flags: a value is refused, naming the option.
    for (const auto& [option, name] : {std::pair{"--lines=yes", "lines"}, {"--planets=1", "planets"}}) {
        run = Render(directory, option);
        EXPECT_EQ(run.exitCode, 2) << option;
        EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
    }
    const Outcome help = Render(directory, "--help");
    for (const char* option : {"--lines", "--labels", "--compass", "--planets"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

TEST(Render, ReadsFromAnotherDirectoryAndTakesEqualsForms) {
    WorkDirectory directory;
    const Outcome run = Render(directory, "--dir='" STARCHART_FIXTURES "/chart/orion' --out=orion.png --scale=2");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const IndexedImage image = ReadPicture(directory.path() / "orion.png");
    EXPECT_EQ(image.width, 640u);
    // Scale 2 doubles the 320 columns, while the 200 rows become 480, or 2.4 picture rows to a
    // page row.
    EXPECT_EQ(image.height, 480u);
    // The directory option moves only the inputs: the picture lands in the directory the program
    // was started in.
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"orion.png"}));
}

}  // namespace
}  // namespace starchart
