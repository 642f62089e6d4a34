#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace starchart {

// Only the first 28 characters of a STARS.DAT line hold data.
inline constexpr std::size_t kStarLineColumns = 28;

inline constexpr char kCarriageReturn = '\x0D';
inline constexpr char kLineFeed = '\x0A';
inline constexpr char kEndOfData = '\x1A';  // Ctrl-Z

// A line's first 28 characters, gathered from pieces of the file.
struct GatheredLine {
    std::array<char, kStarLineColumns> bytes{};
    std::size_t length = 0;
    std::string_view text() const { return {bytes.data(), length}; }
};

// Cuts the bytes of STARS.DAT, handed over in pieces of any size, into its lines. A line ends
// at CR, and a LF right after the CR belongs to the line end (a LF anywhere else is an
// ordinary character). The data ends at the physical end or at Ctrl-Z. Every line, empty ones
// too, is a star; a last line without line end is one as well.
class StarLineCutter {
public:
    // The lines that end in one piece, in their order: at most one begun in an earlier piece,
    // then those that lie whole in the piece.
    struct Cut {
        std::optional<GatheredLine> gathered;
        // Lines each ended by CR, the last one's CR the last byte; a LF after any other CR
        // is still there, to be passed over (ForEachWholeLine does).
        std::string_view wholeLines;
    };
    Cut cut(std::string_view bytes);
    // A Ctrl-Z has ended the data; later bytes are not looked at.
    bool ended() const { return ended_; }
    // The physical end or Ctrl-Z: the line still open, if there is one (a line cut short by
    // Ctrl-Z is still a star; Ctrl-Z at a line start adds none). Nothing after that.
    std::optional<GatheredLine> finish();

private:
    enum class State { LineStart, InLine, AfterCarriageReturn };
    // Adds part to the line begun, up to its 28 columns.
    void keep(std::string_view part);

    State state_ = State::LineStart;
    bool ended_ = false;
    GatheredLine open_;
};

// The CRs in data, each a line's end.
std::size_t CountLineEnds(std::string_view data);

// Each line of a Cut's wholeLines, without its line end.
template <class Take>
void ForEachWholeLine(std::string_view lines, Take&& take) {
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::size_t end = lines.find(kCarriageReturn, i);
        take(lines.substr(i, end - i));
        i = end + 1;
        if (i < lines.size() && lines[i] == kLineFeed) ++i;
    }
}

}  // namespace starchart
