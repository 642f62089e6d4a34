#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/terminal/cell_grid.h"

namespace starchart {

// The lines announced lately and until when they show. Lines told while others still show
// stand after them, the newest last, joined as the window's title joins them.
class Announcements {
public:
    using Clock = std::chrono::steady_clock;

    // line is UTF-8 that can act on no terminal (ShownOnTerminal's).
    void add(std::string_view line, Clock::time_point now);
    // Forgets the lines once their time is over; true when it did.
    bool expire(Clock::time_point now);

    bool showing() const { return until_.has_value(); }
    std::optional<Clock::time_point> until() const { return until_; }
    // All the lines joined, one character a terminal cell.
    const std::u32string& text() const { return text_; }
    // Where the newest line begins in text().
    std::size_t newestBegin() const { return newest_; }

private:
    std::u32string text_;
    std::size_t newest_ = 0;
    std::optional<Clock::time_point> until_;
};

// Writes what announcements shows over grid's last row, black on light grey, legible over
// both sky and ground, a space either side: from the first column, and only as wide as it
// needs, so as to hide little of the chart. When it is wider than the row, the newest line
// stays: the older ones give way to a "…" before it, and a newest line too long for the
// row alone is cut with a "…" at its end. Nothing when no line shows.
void ComposeAnnouncements(const Announcements& announcements, CellGrid& grid);

}  // namespace starchart
