#include "host/terminal/announcement_row.h"

#include <glib.h>

#include "machine/machine.h"

namespace starchart {

namespace {

// Between two lines shown together, as in the window's title.
constexpr std::u32string_view kJoin = U"  \u00b7  ";
constexpr char32_t kCut = U'\u2026';  // …
constexpr char32_t kReplacement = U'\uFFFD';
constexpr std::uint8_t kForeground = 0;  // black
constexpr std::uint8_t kBackground = 7;  // light grey

// The characters of valid UTF-8, each as one cell shows it: marks that join the character
// before them are left out, and a character two columns wide shows as the replacement
// character.
std::u32string Cells(std::string_view text) {
    std::u32string cells;
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); at < end; at = g_utf8_next_char(at)) {
        const gunichar c = g_utf8_get_char_validated(at, end - at);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) break;  // not UTF-8
        if (g_unichar_iszerowidth(c)) continue;
        cells += g_unichar_iswide(c) ? kReplacement : static_cast<char32_t>(c);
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
