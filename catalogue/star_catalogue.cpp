#include "catalogue/star_catalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "machine/code_locations.h"
#include "machine/program_end.h"
#include "text/number_conversions.h"
#include "text/text_rules.h"

namespace starchart {

namespace {

constexpr char kCarriageReturn = '\x0D';
constexpr char kLineFeed = '\x0A';
constexpr char kEndOfData = '\x1A';  // Ctrl-Z

constexpr double kRadiansPerHour = 0.2617993878;    // pi / 12
constexpr double kRadiansPerDegree = 0.0174532925;  // pi / 180

// A catalogue of ordinary size comes in one or two reads; the memory stays fixed for any file.
constexpr std::size_t kReadPieceSize = 64 * 1024;

// Only an exact "-" in a sign column negates; a blank, "+" or anything else does not.
bool IsMinus(std::string_view line, int column) { return Substring(line, column, 1) == "-"; }

// A file descriptor that is closed on the way out of a failure; the normal path closes
// it itself, so that a failing close is reported.
class OpenFile {
public:
    OpenFile(const HostFileCalls& calls, int descriptor) : calls_(calls), descriptor_(descriptor) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (descriptor_ >= 0) calls_.close(descriptor_);
    }
    int descriptor() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }

private:
    const HostFileCalls& calls_;
    int descriptor_;
};

int OpenForReading(const char* path) { return ::open(path, O_RDONLY | O_CLOEXEC); }
long ReadSome(int descriptor, void* buffer, std::size_t count) { return ::read(descriptor, buffer, count); }
int Close(int descriptor) { return ::close(descriptor); }

}  // namespace

StarRecord ConvertStarLine(std::string_view line) {
    line = line.substr(0, kStarLineColumns);
    StarRecord star;
    star.code = Substring(line, 1, 6);

    const double hours = ParseInteger(Substring(line, 8, 2));
    const double tenthsOfMinutes = ParseInteger(Substring(line, 10, 3));
    star.rightAscension = (hours + tenthsOfMinutes / 600) * kRadiansPerHour;

    // The sign belongs to degrees and minutes together: "-0030" is half a degree south.
    const double degrees = ParseInteger(Substring(line, 14, 2));
    const double arcMinutes = ParseInteger(Substring(line, 16, 2));
    star.declination = (degrees + arcMinutes / 60) * kRadiansPerDegree;
    if (IsMinus(line, 13)) star.declination = -star.declination;

    star.magnitude = ParseReal(Substring(line, 20, 3));
    if (IsMinus(line, 19)) star.magnitude = -star.magnitude;

    star.colourIndex = ParseReal(Substring(line, 25, 4));
    if (IsMinus(line, 24)) star.colourIndex = -star.colourIndex;
    return star;
}

void StarCatalogueReader::endLine() {
    table_.add(ConvertStarLine(std::string_view(line_.data(), lineLength_)));
    lineLength_ = 0;
}

void StarCatalogueReader::feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size() && state_ != State::Ended; ++i) {
        const char c = bytes[i];
        if (state_ == State::AfterCarriageReturn) {
            state_ = State::LineStart;
            if (c == kLineFeed) continue;
        }
        if (c == kEndOfData) {
            // A line cut short by Ctrl-Z is still a star; Ctrl-Z at a line start adds none.
            if (state_ == State::InLine) endLine();
            state_ = State::Ended;
        } else if (c == kCarriageReturn) {
            endLine();
            state_ = State::AfterCarriageReturn;
        } else {
            state_ = State::InLine;
            if (lineLength_ < line_.size()) {
                line_[lineLength_++] = c;
            } else {
                // Past column 28 nothing counts until the line's end or Ctrl-Z.
                const std::size_t end = bytes.find_first_of(std::string_view("\x0D\x1A", 2), i);
                i = (end == std::string_view::npos ? bytes.size() : end) - 1;
            }
        }
    }
}

void StarCatalogueReader::finish() {
    if (state_ == State::InLine) endLine();
    state_ = State::Ended;
}

StarTable ReadStarCatalogue(std::string_view bytes) {
    StarTable table;
    StarCatalogueReader reader(table);
    reader.feed(bytes);
    reader.finish();
    return table;
}

const HostFileCalls& SystemFileCalls() {
    static const HostFileCalls calls{OpenForReading, ReadSome, Close};
    return calls;
}

StarTable ReadStarCatalogueFile(const std::filesystem::path& path, const HostFileCalls& calls,
                                const std::function<void()>& whileReading) {
    OpenFile file(calls, calls.openForReading(path.c_str()));
    if (file.descriptor() < 0) StopWithFileError(errno, code_locations::kOpenStarCatalogue, path);
    // A FIFO or a device can go on for ever; a regular file ends.
    struct stat status {};
    const bool mayNeverEnd = ::fstat(file.descriptor(), &status) != 0 || !S_ISREG(status.st_mode);
    auto takeInterruptions = [&] {
        if (whileReading) whileReading();
    };

    StarTable table;
    StarCatalogueReader reader(table);
    std::vector<char> piece(kReadPieceSize);
    while (!reader.ended()) {
        const long count = calls.read(file.descriptor(), piece.data(), piece.size());
        if (count < 0) {
            if (errno == EINTR) {
                takeInterruptions();
                continue;
            }
            StopWithFileError(errno, code_locations::kReadStarCatalogue, path);
        }
        if (count == 0) break;
        reader.feed(std::string_view(piece.data(), static_cast<std::size_t>(count)));
        if (mayNeverEnd) takeInterruptions();
    }
    reader.finish();

    if (calls.close(file.release()) != 0) StopWithFileError(errno, code_locations::kCloseStarCatalogue, path);
    return table;
}

}  // namespace starchart
