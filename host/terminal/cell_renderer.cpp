#include "host/terminal/cell_renderer.h"

#include "machine/code_page_437.h"

namespace starchart {

namespace {

// The PC puts blue in bit 0 and red in bit 2; ANSI the other way round.
int AnsiColour(int colour) { return (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

}  // namespace

int ForegroundSgr(int colour) { return ((colour & 8) ? 90 : 30) + AnsiColour(colour); }
int BackgroundSgr(int colour) { return ((colour & 8) ? 100 : 40) + AnsiColour(colour); }

void AppendCursorMove(std::string& out, int column, int row) {
    out += "\x1B[";
    out += std::to_string(row + 1);
    out += ';';
    out += std::to_string(column + 1);
    out += 'H';
}

void RenderCellChanges(const CellGrid* shown, const CellGrid& next, std::string& out) {
    const bool everything = shown == nullptr || shown->columns != next.columns || shown->rows != next.rows;
    if (everything) out += "\x1B[0m\x1B[2J";
    int foreground = -1;  // the terminal's colours are unknown until set here
    int background = -1;
    for (int row = 0; row < next.rows; ++row) {
        int cursorColumn = -1;  // where the terminal's cursor stands on this row, -1 unknown
        for (int column = 0; column < next.columns; ++column) {
            const TerminalCell& cell = next.at(column, row);
            if (!everything && shown->at(column, row) == cell) continue;
            if (cursorColumn != column) AppendCursorMove(out, column, row);
            if (cell.foreground != foreground || cell.background != background) {
                out += "\x1B[";
                out += std::to_string(ForegroundSgr(cell.foreground));
                out += ';';
                out += std::to_string(BackgroundSgr(cell.background));
                out += 'm';
                foreground = cell.foreground;
                background = cell.background;
            }
            AppendUtf8(out, cell.glyph);
            cursorColumn = column + 1;
        }
    }
}

}  // namespace starchart
