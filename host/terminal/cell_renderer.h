#pragma once

#include <string>
#include <string_view>

#include "host/terminal/cell_grid.h"

namespace starchart {

// The SGR parameters of a PC colour: brown (6) is the terminal's dark yellow, the bright
// colours are the aixterm ones (90-97 foreground, 100-107 background).
int ForegroundSgr(int colour);
int BackgroundSgr(int colour);

// How many colours the terminal shows: its 16, the 256 of xterm, or any (true colour).
enum class ColourDepth { Sixteen, TwoHundredFiftySix, TrueColour };

// The depth the environment tells: COLORTERM "truecolor" or "24bit", else a TERM that names
// 256 colours, else 16.
ColourDepth ColourDepthOf(std::string_view colorterm, std::string_view term);

// How the cells' PC colours are shown: as the terminal's 16 colours, or with night vision in
// reds only, by brightness: 16 reds in true colour; the five pure reds of the 256 colours and
// black; with 16 colours black, red and bright red.
struct CellColours {
    bool nightVision = false;
    ColourDepth depth = ColourDepth::Sixteen;
};

// The SGR parameters that set a cell's foreground and background ("37;40").
std::string ColourSgr(int foreground, int background, const CellColours& colours);

// Appends to out the bytes that turn the terminal showing shown into next: only the cells
// that differ are written. Without a shown grid of the same size the screen is cleared
// and every cell written. Leaves the cursor wherever the last cell put it.
void RenderCellChanges(const CellGrid* shown, const CellGrid& next, std::string& out, const CellColours& colours = {});

// Appends a cursor move to the 0-based column and row.
void AppendCursorMove(std::string& out, int column, int row);

}  // namespace starchart
