// The lines the program announces, on the terminal's last row: joined as the window's title
// joins them, cut to the row by display columns, and gone once their time is over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/announcement_row.h"
#include "machine/code_page_437.h"
#include "machine/machine.h"

namespace starchart {
namespace {

using namespace std::chrono_literals;
using Clock = Announcements::Clock;

constexpr TerminalCell kBeneath{U'#', 2, 0};

// A grid of columns x 3 with every cell kBeneath.
CellGrid Beneath(int columns) { return CellGrid(columns, 3, kBeneath); }

std::string RowText(const CellGrid& grid, int row) {
    std::string text;
    for (int column = 0; column < grid.columns; ++column) AppendUtf8(text, grid.at(column, row).glyph);
    return text;
}

TEST(AnnouncementRow, CutsAndJoinsByDisplayColumns) {
    const struct {
        int columns;
        std::vector<std::string> lines;  // told one after the other, within the time
        std::string lastRow;             // '#' where the row keeps what it held
    } cases[] = {
        {20, {"Tonight at Paris"}, " Tonight at Paris ##"},
        {12, {"Tonight at Paris"}, " Tonight a\u2026 "},
        // Sixteen columns, 21 bytes: it fits in 18 columns, and is cut by columns in 14.
        {18, {"Vega 38\u00b047\u2032 \u2014 ok"}, " Vega 38\u00b047\u2032 \u2014 ok "},
        {14, {"Vega 38\u00b047\u2032 \u2014 ok"}, " Vega 38\u00b047\u2032\u2026 "},
        {20, {"one", "two"}, " one  \u00b7  two #######"},
        // Too long together: the newest stays whole, the older give way.
        {20, {"The connection was lost", "Not connected."}, " \u2026\u00b7  Not connected. "},
        {20, {"old", "The newest line is far too long"}, " The newest line i\u2026 "},
        // A cell holds one column: a wide character shows as a replacement, a joining mark not.
        {12, {"\u6771\u4eac e\u0301"}, " \uFFFD\uFFFD e ######"},
        {3, {"abc"}, " \u2026 "},
        {2, {"abc"}, "a\u2026"},
        {1, {"abc"}, "\u2026"},
    };
    for (const auto& c : cases) {
        Announcements announcements;
        const auto start = Clock::now();
        for (const std::string& line : c.lines) announcements.add(line, start);
        CellGrid grid = Beneath(c.columns);
        ComposeAnnouncements(announcements, grid);
        EXPECT_EQ(RowText(grid, 2), c.lastRow) << c.columns << " " << c.lines.back();
        for (int row = 0; row < 2; ++row) EXPECT_EQ(RowText(grid, row), std::string(c.columns, '#'));
        // Black on light grey where the line stands, what was beneath elsewhere.
        for (int column = 0; column < c.columns; ++column) {
            const TerminalCell& cell = grid.at(column, 2);
            if (cell.glyph == kBeneath.glyph) {
                EXPECT_EQ(cell, kBeneath);
            } else {
                EXPECT_EQ(cell.foreground, 0) << column;
                EXPECT_EQ(cell.background, 7) << column;
            }
        }
    }
}

TEST(AnnouncementRow, ShowsForItsTimeThenGivesTheRowBack) {
    const auto start = Clock::now();
    Announcements announcements;
    CellGrid grid = Beneath(30);
    ComposeAnnouncements(announcements, grid);
    EXPECT_EQ(grid, Beneath(30)) << "nothing announced, nothing shown";

    announcements.add("first", start);
    EXPECT_EQ(announcements.until(), start + kAnnouncementTime);
    announcements.add("second", start + 4s);  // told while the first shows: both, for longer
    EXPECT_EQ(announcements.until(), start + 4s + kAnnouncementTime);
    EXPECT_FALSE(announcements.expire(start + kAnnouncementTime));
    ComposeAnnouncements(announcements, grid);
    EXPECT_EQ(RowText(grid, 2), " first  \u00b7  second ############");

    EXPECT_TRUE(announcements.expire(start + 4s + kAnnouncementTime));
    EXPECT_FALSE(announcements.showing());
    grid = Beneath(30);
    ComposeAnnouncements(announcements, grid);
    EXPECT_EQ(grid, Beneath(30));

    // A line told after that stands alone.
    announcements.add("third", start + 20s);
    ComposeAnnouncements(announcements, grid);
    EXPECT_EQ(RowText(grid, 2), " third #######################");
}

}  // namespace
}  // namespace starchart
