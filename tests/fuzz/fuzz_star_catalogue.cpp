// Any bytes as STARS.DAT. The reader never fails, it finds exactly the lines the plain line
// rules give, each converted as one line on its own, and it reads the same stars whatever
// pieces the bytes come in (as they come from the file, 64 KB at a time). Whatever stars it
// read, a chart of them is drawn, and records only stars that stand on the screen.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/parallel_star_reader.h"
#include "catalogue/sky_order.h"
#include "catalogue/star_catalogue.h"
#include "catalogue/star_catalogue_reader.h"
#include "chart/chart.h"
#include "machine/program_end.h"
#include "tests/fuzz/fuzz_check.h"
#include "text/number_conversions.h"

namespace starchart::fuzz {
namespace {

// The lines of a STARS.DAT by the rules alone: a line ends at CR, a LF right after the CR
// belongs to the line end, the data ends at Ctrl-Z or the physical end, and a line that the
// end cuts short is a line when it has begun.
std::vector<std::string_view> ExpectedLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\r', start);
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
        if (start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return lines;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameStar(const StarRecord& a, const StarRecord& b) {
    return a.code == b.code && SameBits(a.rightAscension, b.rightAscension) && SameBits(a.declination, b.declination) &&
           SameBits(a.magnitude, b.magnitude) && SameBits(a.colourIndex, b.colourIndex);
}

std::string Describe(const StarRecord& star) {
    return QuotedBytes(star.code.view()) + " ra " + std::to_string(star.rightAscension) + " dec " +
           std::to_string(star.declination) + " mag " + std::to_string(star.magnitude) + " ci " +
           std::to_string(star.colourIndex);
}

// A line's numbers come from columns of two to four characters: whatever they hold, the
// values stay finite and within what such columns can spell.
void CheckConvertedLine(std::string_view line, const StarRecord& star) {
    const std::string_view columns = line.substr(0, kStarLineColumns);
    FUZZ_CHECK(star.code == columns.substr(0, 6), QuotedBytes(line) + " gave " + Describe(star));
    // Hours -9..99, tenths of minutes -99..999; degrees -9..99, arc-minutes -9..99.
    const double largestRightAscension = (99 + 999.0 / 600) * 0.2617993878;
    const double largestDeclination = (99 + 99.0 / 60) * 0.0174532925;
    FUZZ_CHECK(std::isfinite(star.rightAscension) && std::fabs(star.rightAscension) <= largestRightAscension,
               QuotedBytes(line) + " gave " + Describe(star));
    FUZZ_CHECK(std::isfinite(star.declination) && std::fabs(star.declination) <= largestDeclination,
               QuotedBytes(line) + " gave " + Describe(star));
    // A magnitude column may spell '9E9', a colour index '9E63'; the reals stop at 1.7e38.
    FUZZ_CHECK(std::isfinite(star.magnitude) && std::fabs(star.magnitude) <= 9e9,
               QuotedBytes(line) + " gave " + Describe(star));
    FUZZ_CHECK(std::isfinite(star.colourIndex) && std::fabs(star.colourIndex) <= 1.8e38,
               QuotedBytes(line) + " gave " + Describe(star));
    // Each column gives what the general conversions give for its text.
    const auto column = [&](std::size_t position, std::size_t count) {
        return position > columns.size() ? std::string_view() : columns.substr(position - 1, count);
    };
    const auto negated = [&](std::size_t position, double value) {
        return column(position, 1) == "-" ? -value : value;
    };
    const double hours = ParseInteger(column(8, 2)), tenths = ParseInteger(column(10, 3));
    const double degrees = ParseInteger(column(14, 2)), minutes = ParseInteger(column(16, 2));
    FUZZ_CHECK(SameBits(star.rightAscension, (hours + tenths / 600) * 0.2617993878) &&
                   SameBits(star.declination, negated(13, (degrees + minutes / 60) * 0.0174532925)) &&
                   SameBits(star.magnitude, negated(19, ParseReal(column(20, 3)))) &&
                   SameBits(star.colourIndex, negated(24, ParseReal(column(25, 4)))),
               QuotedBytes(line) + " gave " + Describe(star));
    // Anything after column 28 is never looked at.
    FUZZ_CHECK(SameStar(star, ConvertStarLine(columns)), QuotedBytes(line));
}

void CheckSameTables(const StarTable& expected, const StarTable& actual, const char* how) {
    FUZZ_CHECK(expected.starCount() == actual.starCount(),
               std::string(how) + ": " + std::to_string(actual.starCount()) + " stars instead of " +
                   std::to_string(expected.starCount()));
    for (std::int32_t index = 1; index <= expected.starCount(); ++index) {
        FUZZ_CHECK(SameStar(expected[index], actual[index]), std::string(how) + ": star " + std::to_string(index) +
                                                                 " is " + Describe(actual[index]) + " instead of " +
                                                                 Describe(expected[index]));
    }
}

// A chart of the stars, looking where the first byte says: straight up with the widest
// field, or along the horizon with the narrowest.
// The chart of the stars, which are in sky order, and the same chart of a table of the same
// records charted for the first time, in table order: they agree pixel for pixel and entry
// for entry.
void CheckChart(const StarTable& stars, std::uint8_t view) {
    ObserverValues values;
    values.latitude = (view & 1) != 0 ? 45 : -30;
    values.altitude = (view & 2) != 0 ? 90 : 0;
    values.azimuth = (view >> 2) * 6.0;
    values.zoom = (view & 2) != 0 ? 0.1 : 10;
    Machine machine, inTableOrder;
    ViewGeometry geometry;
    PlottedTable plotted, plottedInTableOrder;
    StarTable fresh;
    for (const StarRecord& record : stars.records()) fresh.add(record);
    try {
        DrawChart(machine, stars, values, geometry, plotted);
        DrawChart(inTableOrder, fresh, values, geometry, plottedInTableOrder);
    } catch (const ProgramEnd& end) {
        FUZZ_CHECK(false, "the chart ended the program: " + end.report());
    }
    FUZZ_CHECK(machine.video.page == inTableOrder.video.page, "the chart in sky order differs from table order's");
    FUZZ_CHECK(plotted.plottedCount == plottedInTableOrder.plottedCount,
               std::to_string(plotted.plottedCount) + " plotted in sky order, " +
                   std::to_string(plottedInTableOrder.plottedCount) + " in table order");
    for (std::int32_t k = 1; k <= plotted.recordedCount(); ++k) {
        const PlottedStar& a = plotted.entry(k);
        const PlottedStar& b = plottedInTableOrder.entry(k);
        FUZZ_CHECK(a.starIndex == b.starIndex && a.x == b.x && a.y == b.y,
                   "entry " + std::to_string(k) + " differs between sky and table order");
    }
    FUZZ_CHECK(plotted.plottedCount >= 0 && plotted.plottedCount <= stars.starCount(),
               std::to_string(plotted.plottedCount) + " plotted of " + std::to_string(stars.starCount()));
    for (std::int32_t k = 1; k <= plotted.recordedCount(); ++k) {
        const PlottedStar& entry = plotted.entry(k);
        FUZZ_CHECK(entry.starIndex >= 1 && entry.starIndex <= stars.starCount() && entry.x >= 0 &&
                       entry.x < kScreenWidth && entry.y >= 0 && entry.y < kScreenHeight,
                   "entry " + std::to_string(k) + ": star " + std::to_string(entry.starIndex) + " at " +
                       std::to_string(entry.x) + ", " + std::to_string(entry.y));
    }
    for (const std::uint8_t pixel : machine.video.page) FUZZ_CHECK(pixel < 16, "colour " + std::to_string(pixel));
}

// The largest piece PieceSizes gives, and so the room each piece is read into.
constexpr std::size_t kLargestPiece = 40;

// Piece sizes drawn from the bytes themselves, so that one input always splits the same way.
std::vector<std::size_t> PieceSizes(std::string_view bytes) {
    std::uint32_t state = 2166136261u;
    for (const char c : bytes.substr(0, 16)) state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
    std::vector<std::size_t> sizes;
    for (std::size_t covered = 0; covered < bytes.size();) {
        state = state * 1103515245u + 12345u;
        const std::size_t size = 1 + (state >> 16) % kLargestPiece;
        sizes.push_back(size);
        covered += size;
    }
    return sizes;
}

}  // namespace
}  // namespace starchart::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace starchart;
    using namespace starchart::fuzz;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The bytes as one line, whatever they hold.
    CheckConvertedLine(bytes, ConvertStarLine(bytes));

    const StarTable whole = ReadStarCatalogue(bytes);
    const std::vector<std::string_view> lines = ExpectedLines(bytes);
    FUZZ_CHECK(whole.starCount() == static_cast<std::int32_t>(lines.size()),
               std::to_string(whole.starCount()) + " stars from " + std::to_string(lines.size()) + " lines");
    // Each star's direction, from its place in the sky order.
    const SkyOrder& sky = whole.skyOrder();
    std::vector<std::size_t> placeOf(sky.slotAt.size());
    for (std::size_t p = 0; p < sky.slotAt.size(); ++p) placeOf[static_cast<std::size_t>(sky.slotAt[p])] = p;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const StarRecord& star = whole[static_cast<std::int32_t>(k + 1)];
        CheckConvertedLine(lines[k], star);
        FUZZ_CHECK(SameStar(star, ConvertStarLine(lines[k])),
                   "line " + std::to_string(k + 1) + " " + QuotedBytes(lines[k]));
        const std::size_t p = placeOf[k];
        FUZZ_CHECK(std::fabs(sky.rough.z[p] - std::sin(star.declination)) < 1e-6 &&
                       std::fabs(sky.rough.x[p] - std::cos(star.declination) * std::cos(star.rightAscension)) < 1e-6,
                   "the direction of star " + std::to_string(k + 1) + " is not its position's");
    }

    StarTable inPieces;
    StarCatalogueReader reader(inPieces);
    const std::vector<std::size_t> pieces = PieceSizes(bytes);
    std::size_t offset = 0;
    for (const std::size_t piece : pieces) {
        reader.feed(bytes.substr(offset, piece));
        offset += piece;
    }
    reader.finish();
    CheckSameTables(whole, inPieces, "read in pieces");

    // The same pieces with their lines converted on two threads; starting them costs more than
    // a reading, so one input in four.
    if (size > 0 && data[0] % 4 == 1) {
        StarTable inParallel;
        ParallelStarReader parallel(inParallel, 2, kLargestPiece);
        offset = 0;
        for (const std::size_t piece : pieces) {
            const std::span<char> room = parallel.piece();
            const std::size_t count = std::min(piece, bytes.size() - offset);
            std::copy_n(bytes.data() + offset, count, room.data());
            parallel.feed({room.data(), count});
            offset += count;
        }
        parallel.finish();
        CheckSameTables(inPieces, inParallel, "read in parallel");
        const RoughDirections &expected = inPieces.roughDirections(), &actual = inParallel.roughDirections();
        FUZZ_CHECK(inParallel.looks() == inPieces.looks() && actual.x == expected.x && actual.y == expected.y &&
                       actual.z == expected.z,
                   "read in parallel: the looks or directions differ");
    }

    // Drawing costs a hundred readings; one input in eight is drawn, the first byte says how.
    if (size > 0 && data[0] % 8 == 0) CheckChart(whole, static_cast<std::uint8_t>(data[0] >> 3));
    return 0;
}
