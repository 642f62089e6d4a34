#pragma once

#include <string>

#include "host/terminal/cell_grid.h"
#include "machine/machine.h"

namespace starchart {

// The terminal's size in cells and, when the terminal tells, a cell's size in pixels.
struct TerminalSize {
    int columns = 80;
    int rows = 25;
    int cellWidth = 0;  // pixels; 0 when unknown
    int cellHeight = 0;
};

// What a terminal may claim. Its answers are taken on trust only this far: beyond, a size
// is cut to these and a cell size is treated as unknown, so that no answer, mistaken or
// hostile, decides how much memory the program takes.
inline constexpr int kLargestTerminalColumns = 1000;
inline constexpr int kLargestTerminalRows = 500;
inline constexpr int kLargestCellSize = 256;  // pixels, either way
// Pixel pictures of the chart are at most this many pixels either way.
inline constexpr int kLargestPictureSide = 4096;

// Whether a cell size in pixels is one a terminal can have.
bool IsPlausibleCellSize(int width, int height);
// size with columns and rows cut to the largest, and an implausible cell size unknown.
TerminalSize BoundTerminalSize(TerminalSize size);

// Where the chart stands on the terminal, in cells counted from 0.
struct ChartArea {
    int column = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;
};

// The largest 4:3 area the terminal holds, centred (cells of unknown size are taken as
// twice as tall as wide). Pixel pictures may push the terminal to scroll when they reach
// its last row, so they can be asked to keep that row free.
ChartArea FitChartArea(const TerminalSize& size, bool keepLastRowFree);

// The chart pixel under a mouse report at a 1-based cell, clamped to the chart.
struct ChartPixel {
    int x = 0;
    int y = 0;
};
ChartPixel ChartPixelAtCell(const ChartArea& area, int column, int row);
// The same for a report in pixels from the terminal's top left (1-based as sent).
ChartPixel ChartPixelAtPoint(const ChartArea& area, const TerminalSize& size, int x, int y);

// The text screen needs 80x25 cells; a smaller terminal shows a message in its place.
bool HoldsTextScreen(const TerminalSize& size);
// The 0-based cell where the text screen's top left stands: centred in the terminal.
int TextScreenLeft(const TerminalSize& size);
int TextScreenTop(const TerminalSize& size);

// Draws the 80x25 text screen into grid (of the terminal's size), code page 437 shown in
// Unicode and attributes as colours.
void ComposeTextScreen(const VideoMemory& video, CellGrid& grid);
// Fills grid with the request to make the terminal larger.
void ComposeTooSmallMessage(CellGrid& grid);

// The text screen as plain UTF-8 lines for the normal screen, each ending in a line feed:
// blanks at the ends of rows and blank rows at the bottom left out.
std::string TextScreenAsLines(const VideoMemory& video);

}  // namespace starchart
