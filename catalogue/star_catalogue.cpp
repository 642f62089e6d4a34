#include "catalogue/star_catalogue.h"

#include <sched.h>

#include <algorithm>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "catalogue/large_pages.h"
#include "catalogue/parallel_star_reader.h"
#include "catalogue/star_catalogue_reader.h"
#include "catalogue/star_line_cutter.h"

#include "files/file_reader.h"
#include "machine/code_locations.h"
#include "text/number_conversions.h"

namespace starchart {

namespace {

constexpr double kRadiansPerHour = 0.2617993878;  // pi / 12
// pi / 180 with the catalogue's digits, not the observer's (FAITHFUL.md, "Each constant's digits").
constexpr double kRadiansPerDegree = 0.0174532925;

// A catalogue of ordinary size comes in one or two reads; the memory stays fixed for any file.
constexpr std::size_t kReadPieceSize = 64 * 1024;

// Only an exact "-" in a sign column negates; a blank, "+" or anything else does not.
bool IsMinus(std::string_view line, std::size_t column) { return line.size() >= column && line[column - 1] == '-'; }

// The count characters from the 1-based position on, fewer where the line is shorter.
std::string_view Column(std::string_view line, std::size_t position, std::size_t count) {
    return position > line.size() ? std::string_view() : line.substr(position - 1, count);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole-number columns nearly always hold plain digits: those are added up on the spot,
// which gives what the full rules give; anything else takes the full rules.
double WholeColumn(std::string_view line, std::size_t position, std::size_t count) {
    const std::string_view field = Column(line, position, count);
    if (field.size() != count) return ParseInteger(field);
    int value = 0;
    for (const char c : field) {
        if (!IsDigit(c)) return ParseInteger(field);
        value = value * 10 + (c - '0');
    }
    return value;
}

// The same for the decimal columns: digits with at most one point, such as "7.2" or "0.65".
// The digits as a whole number divided by a power of ten is a single correctly rounded
// division of two exact values, so it is the nearest double to the decimal, as the full
// rules' conversion is.
double DecimalColumn(std::string_view line, std::size_t position, std::size_t count) {
    const std::string_view field = Column(line, position, count);
    if (field.size() != count) return ParseReal(field);
    int value = 0;
    int digits = 0;
    double scale = 1;
    bool seenPoint = false;
    for (const char c : field) {
        if (IsDigit(c)) {
            value = value * 10 + (c - '0');
            ++digits;
            if (seenPoint) scale *= 10;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            return ParseReal(field);
        }
    }
    if (digits == 0) return ParseReal(field);
    return value / scale;
}

// A catalogue this large is worth the threads below; a smaller one costs less than starting them.
constexpr std::size_t kLargeCatalogueLineEnds = 65536;

// Converting a star's line takes some sixty nanoseconds, reading its bytes a few: a large
// catalogue has its lines converted on threads of their own, as many as the cores allow
// beside the reader's and the one that maps the table's pages. More than eight gain little,
// since they wait on each other to add their stars in order.
constexpr std::size_t kLineEndsForEachThread = 32768;
constexpr unsigned kMostThreads = 8;

// None for a FIFO, whose line ends are not counted.
int ThreadsToConvert(std::size_t lineEnds) {
#ifdef __EMSCRIPTEN__
    (void)lineEnds;
    return 0;  // the browser's program has no threads
#else
    if (lineEnds < kLargeCatalogueLineEnds) return 0;
    // The cores this process may run on (taskset, a container's cpuset), not the machine's.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const unsigned cores = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                               ? static_cast<unsigned>(CPU_COUNT(&allowed))
                               : std::thread::hardware_concurrency();
    if (cores < 3) return 0;
    return static_cast<int>(std::min<std::size_t>({cores - 2, kMostThreads, lineEnds / kLineEndsForEachThread}));
#endif
}

}  // namespace

StarRecord ConvertStarLine(std::string_view line) {
    line = line.substr(0, kStarLineColumns);
    StarRecord star;
    star.code = line.substr(0, 6);

    const double hours = WholeColumn(line, 8, 2);
    const double tenthsOfMinutes = WholeColumn(line, 10, 3);
    star.rightAscension = (hours + tenthsOfMinutes / 600) * kRadiansPerHour;

    // The sign belongs to degrees and minutes together: "-0030" is half a degree south.
    const double degrees = WholeColumn(line, 14, 2);
    const double arcMinutes = WholeColumn(line, 16, 2);
    star.declination = (degrees + arcMinutes / 60) * kRadiansPerDegree;
    if (IsMinus(line, 13)) star.declination = -star.declination;

    star.magnitude = DecimalColumn(line, 20, 3);
    if (IsMinus(line, 19)) star.magnitude = -star.magnitude;

    star.colourIndex = DecimalColumn(line, 25, 4);
    if (IsMinus(line, 24)) star.colourIndex = -star.colourIndex;
    return star;
}

StarTable ReadStarCatalogue(std::string_view bytes) {
    StarTable table;
    const std::string_view data = bytes.substr(0, bytes.find(kEndOfData));
    table.reserve(CountLineEnds(data) + 1);
    StarCatalogueReader reader(table);
    reader.feed(bytes);
    reader.finish();
    return table;
}

StarTable ReadStarCatalogueFile(const std::filesystem::path& path, const HostFileCalls& calls,
                                const std::function<void()>& whileReading) {
    FileReader file(path, code_locations::kStarCatalogueReads, calls, whileReading);
    StarTable table;
    std::vector<char> piece(kReadPieceSize);
    // A FIFO or a device can go on for ever, and streams into a growing table; a regular
    // file ends, and is read twice: a first pass only looks for line ends, so that the
    // table is sized once.
    std::size_t lineEnds = 0;
    if (!file.mayNeverEnd()) {
        file.readPieces(piece, [&](std::string_view bytes) {
            const std::size_t endOfData = bytes.find(kEndOfData);
            lineEnds += CountLineEnds(bytes.substr(0, endOfData));
            return endOfData == std::string_view::npos;
        });
        file.rewind();
        table.reserve(lineEnds + 1);
    }
#if defined(MADV_POPULATE_WRITE) && !defined(__EMSCRIPTEN__)
    // The system zeroes each page of the table as it is first written, a good part of the
    // time a large catalogue takes: a thread of its own asks for them ahead of the writers.
    std::jthread mapping;
    try {
        if (lineEnds >= kLargeCatalogueLineEnds)
            mapping = std::jthread([rooms = table.reservedRooms()] { MapPagesOf(rooms); });
    } catch (const std::system_error&) {
        // No thread to be had: the pages are zeroed as they are written.
    }
#endif
    const int threads = ThreadsToConvert(lineEnds);
    std::optional<ParallelStarReader> inParallel;
    if (threads > 0) inParallel.emplace(table, threads, kReadPieceSize);
    if (inParallel && inParallel->threads() > 0) {
        for (;;) {
            const std::string_view bytes = file.readPiece(inParallel->piece());
            if (bytes.empty()) break;
            inParallel->feed(bytes);
            if (inParallel->ended()) break;
        }
        inParallel->finish();
    } else {
        StarCatalogueReader reader(table);
        file.readPieces(piece, [&](std::string_view bytes) {
            reader.feed(bytes);
            return !reader.ended();
        });
        reader.finish();
    }
    file.close();
    return table;
}

}  // namespace starchart
