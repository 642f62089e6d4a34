#include "host/terminal/announcement_row.h"

#include <algorithm>
#include <array>
#include <utility>

#include "machine/machine.h"

namespace starchart {

namespace {

// Between two lines shown together, as in the window's title.
constexpr std::u32string_view kJoin = U"  \u00b7  ";
constexpr char32_t kCut = U'\u2026';  // …
constexpr char32_t kReplacement = U'\uFFFD';
constexpr std::uint8_t kForeground = 0;  // black
constexpr std::uint8_t kBackground = 7;  // light grey

// A cell holds a character of one column: marks that join the character before them are
// left out, and a character two columns wide shows as the replacement character.
constexpr std::array<std::pair<char32_t, char32_t>, 9> kJoiningMarks{{
    {0x0300, 0x036F},
    {0x0483, 0x0489},
    {0x0591, 0x05BD},
    {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF},
    {0x200B, 0x200D},
    {0x20D0, 0x20FF},
    {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F},
}};
constexpr std::array<std::pair<char32_t, char32_t>, 9> kTwoColumns{{
    {0x1100, 0x115F},
    {0x2E80, 0x303E},
    {0x3041, 0xA4CF},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x1F000, 0x3FFFD},
}};

template <std::size_t N>
bool Within(const std::array<std::pair<char32_t, char32_t>, N>& ranges, char32_t c) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// The characters of valid UTF-8, each as one cell shows it.
std::u32string Cells(std::string_view text) {
    std::u32string cells;
    for (std::size_t k = 0; k < text.size();) {
        const auto lead = static_cast<unsigned char>(text[k]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t j = 1; j < length && k + j < text.size(); ++j)
            c = (c << 6) | (static_cast<unsigned char>(text[k + j]) & 0x3F);
        if (!Within(kJoiningMarks, c)) cells += Within(kTwoColumns, c) ? kReplacement : c;
        k += length;
    }
    return cells;
}

// What of announcements the row shows in width cells.
std::u32string Fitted(const Announcements& announcements, std::size_t width) {
    const std::u32string& text = announcements.text();
    if (text.size() <= width) return text;
    if (width == 0) return {};
    const std::size_t newest = text.size() - announcements.newestBegin();
    if (newest < width) return kCut + text.substr(text.size() - (width - 1));
    return text.substr(announcements.newestBegin(), width - 1) + kCut;
}

}  // namespace

void Announcements::add(std::string_view line, Clock::time_point now) {
    if (!until_) text_.clear();
    if (!text_.empty()) text_ += kJoin;
    newest_ = text_.size();
    text_ += Cells(line);
    until_ = now + kAnnouncementTime;
}

bool Announcements::expire(Clock::time_point now) {
    if (!until_ || now < *until_) return false;
    text_.clear();
    newest_ = 0;
    until_.reset();
    return true;
}

void ComposeAnnouncements(const Announcements& announcements, CellGrid& grid) {
    if (!announcements.showing() || grid.columns < 1 || grid.rows < 1) return;
    const bool margins = grid.columns >= 3;
    std::u32string shown = Fitted(announcements, static_cast<std::size_t>(grid.columns - (margins ? 2 : 0)));
    if (margins) shown = U' ' + shown + U' ';
    for (std::size_t column = 0; column < shown.size(); ++column) {
        grid.at(static_cast<int>(column), grid.rows - 1) = TerminalCell{shown[column], kForeground, kBackground};
    }
}

}  // namespace starchart
