#include "host/terminal/cell_renderer.h"

#include "machine/code_page_437.h"
#include "machine/palette.h"

namespace starchart {

namespace {

// The PC puts blue in bit 0 and red in bit 2; ANSI the other way round.
int AnsiColour(int colour) { return (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

// A night colour's SGR parameters, foreground or background.
std::string NightSgr(int colour, bool background, ColourDepth depth) {
    const int rank = kBrightnessRank[static_cast<std::size_t>(colour) & 0x0F];
    switch (depth) {
        case ColourDepth::TrueColour:
            return (background ? "48;2;" : "38;2;") +
                   std::to_string(kNightPalette[static_cast<std::size_t>(colour) & 0x0F].red) + ";0;0";
        case ColourDepth::TwoHundredFiftySix: {
            // Black (16), then the reds 52, 88, 124, 160 and 196, three colours each.
            const int index = rank == 0 ? 16 : 52 + 36 * ((rank - 1) / 3);
            return (background ? "48;5;" : "38;5;") + std::to_string(index);
        }
        case ColourDepth::Sixteen: break;
    }
    // Black, then red for the darker half and bright red for the brighter.
    const int code = rank == 0 ? 30 : rank < 8 ? 31 : 91;
    return std::to_string(code + (background ? 10 : 0));
}

}  // namespace

int ForegroundSgr(int colour) { return ((colour & 8) ? 90 : 30) + AnsiColour(colour); }
int BackgroundSgr(int colour) { return ((colour & 8) ? 100 : 40) + AnsiColour(colour); }

ColourDepth ColourDepthOf(std::string_view colorterm, std::string_view term) {
    if (colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::TrueColour;
    if (term.find("256color") != std::string_view::npos) return ColourDepth::TwoHundredFiftySix;
    return ColourDepth::Sixteen;
}

std::string ColourSgr(int foreground, int background, const CellColours& colours) {
    if (!colours.nightVision)
        return std::to_string(ForegroundSgr(foreground)) + ';' + std::to_string(BackgroundSgr(background));
    return NightSgr(foreground, false, colours.depth) + ';' + NightSgr(background, true, colours.depth);
}

void AppendCursorMove(std::string& out, int column, int row) {
    out += "\x1B[";
    out += std::to_string(row + 1);
    out += ';';
    out += std::to_string(column + 1);
    out += 'H';
}

void RenderCellChanges(const CellGrid* shown, const CellGrid& next, std::string& out, const CellColours& colours) {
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
                out += ColourSgr(cell.foreground, cell.background, colours);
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
