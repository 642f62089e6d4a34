#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "catalogue/sine_cache.h"
#include "catalogue/star_table.h"
#include "host/files/system_file_calls.h"
#include "machine/file_access.h"

namespace starchart {

// Only the first 28 characters of a STARS.DAT line hold data.
inline constexpr std::size_t kStarLineColumns = 28;

// One STARS.DAT line (its first 28 characters count) as a star.
StarRecord ConvertStarLine(std::string_view line);

// Turns the bytes of STARS.DAT, handed over in pieces of any size, into stars of a table.
// A line ends at CR, and a LF right after the CR belongs to the line end (a LF anywhere else
// is an ordinary character). The data ends at the physical end or at Ctrl-Z. Every line,
// empty ones too, is a star; a last line without line end is one as well.
class StarCatalogueReader {
public:
    explicit StarCatalogueReader(StarTable& table) : table_(table) {}

    void feed(std::string_view bytes);
    // The physical end: a line still open is a star.
    void finish();
    // A Ctrl-Z has ended the data; later bytes are not looked at.
    bool ended() const { return state_ == State::Ended; }

private:
    enum class State { LineStart, InLine, AfterCarriageReturn, Ended };
    void endLine();
    void add(const StarRecord& star);
    // Adds part to the line begun, up to its 28 columns.
    void keep(std::string_view part);

    StarTable& table_;
    State state_ = State::LineStart;
    std::array<char, kStarLineColumns> line_{};
    std::size_t lineLength_ = 0;
    // Made once a catalogue is large enough to repeat its angles.
    std::unique_ptr<SineCache> sines_;
};

// Reads the bytes of a whole STARS.DAT.
StarTable ReadStarCatalogue(std::string_view bytes);

// Reads STARS.DAT from a file in pieces of a fixed size, so a file of long lines or of
// millions of lines needs no memory beyond its table. A failed open, read or close ends
// the program with the run-time error report. A file that may never end (anything but a
// regular file) calls whileReading after every piece and while it sends nothing, and any
// file after a read a signal interrupted, so that the program can be stopped meanwhile.
StarTable ReadStarCatalogueFile(const std::filesystem::path& path, const HostFileCalls& calls = SystemFileCalls(),
                                const std::function<void()>& whileReading = {});

}  // namespace starchart
