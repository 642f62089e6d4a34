/*
 * Works out where the chart and the text screen stand on a terminal, turns mouse positions back
 * into chart pixels, and writes text into the cell grid. FitChartArea makes the area for a
 * terminal size, and the mouse functions need the very area the chart was drawn in, or clicks land
 * beside their target. The text functions centre the screen, or a message in its place, and cut
 * what the grid cannot hold. Nothing is remembered between calls.
 */
#include "host/terminal/screen_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "machine/code_page_437.h"

namespace starchart {

namespace {

// A cell of unknown size: a common terminal font is about twice as tall as wide.
constexpr double kAssumedCellHeightPerWidth = 2.0;

double CellHeightPerWidth(const TerminalSize& size) {
    // Both figures must be known: 8 by 16 pixels gives 2.0.
    if (size.cellWidth > 0 && size.cellHeight > 0) return static_cast<double>(size.cellHeight) / size.cellWidth;
    return kAssumedCellHeightPerWidth;
}

// limit must be at least 1, as clamp needs its bounds in order.
int ClampToChart(int value, int limit) { return std::clamp(value, 0, limit - 1); }

}  // namespace

bool IsPlausibleCellSize(int width, int height) {
    return width >= 1 && width <= kLargestCellSize && height >= 1 && height <= kLargestCellSize;
}

TerminalSize BoundTerminalSize(TerminalSize size) {
    size.columns = std::clamp(size.columns, 1, kLargestTerminalColumns);
    size.rows = std::clamp(size.rows, 1, kLargestTerminalRows);
    // Both figures are cleared together, so that half a cell size is never used: 8 by 300 becomes
    // unknown.
    if (!IsPlausibleCellSize(size.cellWidth, size.cellHeight)) {
        size.cellWidth = 0;
        size.cellHeight = 0;
    }
    return size;
}

ChartArea FitChartArea(const TerminalSize& size, bool keepLastRowFree) {
    // A terminal of a single row keeps it for the chart, as the area may not be empty.
    const int rows = std::max(1, size.rows - (keepLastRowFree && size.rows > 1 ? 1 : 0));
    const int columns = std::max(1, size.columns);
    const double heightPerWidth = CellHeightPerWidth(size);
    ChartArea area;
    // Both in units of a cell's width: the area is 4 wide for 3 tall.
    if (columns * 3.0 > rows * heightPerWidth * 4.0) {
        // Too wide, so the height decides: 80x24 usable cells, twice as tall as wide, give 24 * 2
        // * 4 / 3 = 64 columns, starting at column 8.
        area.rows = rows;
        area.columns = std::clamp(static_cast<int>(std::lround(rows * heightPerWidth * 4.0 / 3.0)), 1, columns);
    } else {
        // Too tall, so the width decides: 40x25 such cells give 40 * 3 / 8 = 15 rows, starting at
        // row 5.
        area.columns = columns;
        area.rows = std::clamp(static_cast<int>(std::lround(columns * 3.0 / (4.0 * heightPerWidth))), 1, rows);
    }
    // When the space left over is odd, the extra cell falls to the right, and below for the rows.
    // A row kept free is not part of rows, so the area cannot reach it.
    area.column = (columns - area.columns) / 2;
    area.row = (rows - area.rows) / 2;
    return area;
}

// Reports count from 1 and the area from 0, hence the 1 taken off. The area must not be empty,
// since its sides are divisors; FitChartArea gives at least one cell each way.
ChartPixel ChartPixelAtCell(const ChartArea& area, int column, int row) {
    // The centre of the cell, in chart pixels.
    const double x = ((column - 1 - area.column) + 0.5) * kScreenWidth / area.columns;
    const double y = ((row - 1 - area.row) + 0.5) * kScreenHeight / area.rows;
    // A report outside the area falls below 0 or past the end and is brought to the nearest edge
    // pixel.
    return {ClampToChart(static_cast<int>(std::floor(x)), kScreenWidth),
            ClampToChart(static_cast<int>(std::floor(y)), kScreenHeight)};
}

// Needs a known cell size as well as an area that is not empty, as width and height divide below.
// With the area at column 8 and cells 10 pixels wide, left is 80 and a report of x = 81 is chart
// column 0.
ChartPixel ChartPixelAtPoint(const ChartArea& area, const TerminalSize& size, int x, int y) {
    const double left = static_cast<double>(area.column) * size.cellWidth;
    const double top = static_cast<double>(area.row) * size.cellHeight;
    const double width = static_cast<double>(area.columns) * size.cellWidth;
    const double height = static_cast<double>(area.rows) * size.cellHeight;
    return {ClampToChart(static_cast<int>(std::floor((x - 1 - left) * kScreenWidth / width)), kScreenWidth),
            ClampToChart(static_cast<int>(std::floor((y - 1 - top) * kScreenHeight / height)), kScreenHeight)};
}

bool HoldsTextScreen(const TerminalSize& size) { return size.columns >= kTextColumns && size.rows >= kTextRows; }
// On a terminal narrower than the text screen the difference is negative, and the screen then
// starts at column 0.
int TextScreenLeft(const TerminalSize& size) { return std::max(0, (size.columns - kTextColumns) / 2); }
int TextScreenTop(const TerminalSize& size) { return std::max(0, (size.rows - kTextRows) / 2); }

// Cells of grid around the text screen are left as they were.
void ComposeTextScreen(const VideoMemory& video, CellGrid& grid) {
    const TerminalSize size{grid.columns, grid.rows};
    const int left = TextScreenLeft(size);
    const int top = TextScreenTop(size);
    // Video memory counts rows and columns from 1 and the grid from 0; the second condition cuts
    // the screen at the edge of a smaller grid.
    for (int row = 1; row <= kTextRows && top + row - 1 < grid.rows; ++row) {
        for (int column = 1; column <= kTextColumns && left + column - 1 < grid.columns; ++column) {
            // Attribute 0x1F, for one, gives foreground 15 on background 1.
            const TextCell& cell = video.cell(column, row);
            // Bit 7 of the attribute is never set by the program; the background has 8 colours.
            grid.at(left + column - 1,
                    top + row - 1) = TerminalCell{CodePage437ToUnicode(cell.character),
                                                  static_cast<std::uint8_t>(cell.attribute & 0x0F),
                                                  static_cast<std::uint8_t>((cell.attribute >> 4) & 0x07)};
        }
    }
}

void ComposeTooSmallMessage(CellGrid& grid) {
    const std::string size = std::to_string(grid.columns) + "x" + std::to_string(grid.rows);
    const std::vector<std::string> words{"starchart", "needs",  "a",           "terminal", "of",     "at",
                                         "least",     "80x25",  "characters;", "this",     "one",    "is",
                                         size + ".",  "Please", "make",        "it",       "larger."};
    // Word-wrapped to the width, centred; what does not fit is cut.
    std::vector<std::string> lines{""};
    for (const std::string& word : words) {
        // The 1 is for the space between words. At width 10 "starchart" fills a line, as "needs"
        // would bring it to 15. A word wider than the grid gets a line of its own and is cut when
        // drawn.
        if (!lines.back().empty() && static_cast<int>(lines.back().size() + 1 + word.size()) > grid.columns) {
            lines.emplace_back();
        }
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
    }
    const int top = std::max(0, (grid.rows - static_cast<int>(lines.size())) / 2);
    for (int i = 0; i < static_cast<int>(lines.size()) && top + i < grid.rows; ++i) {
        const std::string& line = lines[i];
        const int left = std::max(0, (grid.columns - static_cast<int>(line.size())) / 2);
        for (int j = 0; j < static_cast<int>(line.size()) && left + j < grid.columns; ++j) {
            // The message is plain ASCII, so each byte is also its Unicode value.
            grid.at(left + j, top + i) = TerminalCell{static_cast<char32_t>(line[j]), 15, 0};
        }
    }
}

std::string TextScreenAsLines(const VideoMemory& video) {
    std::vector<std::string> lines;
    for (int row = 1; row <= kTextRows; ++row) {
        // Character 0 counts as a blank like the space. Attributes are not looked at, so coloured
        // blanks at the end go too.
        int last = kTextColumns;
        while (last >= 1 && (video.cell(last, row).character == ' ' || video.cell(last, row).character == 0)) --last;
        std::string line;
        for (int column = 1; column <= last; ++column)
            AppendUtf8(line, CodePage437ToUnicode(video.cell(column, row).character));
        // Blank rows are kept for now, because those between rows of text must stay; only the ones
        // at the end are taken off below. A wholly blank screen gives an empty string.
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace starchart
