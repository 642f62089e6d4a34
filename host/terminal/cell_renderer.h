#pragma once

#include <string>

#include "host/terminal/cell_grid.h"

namespace starchart {

// The SGR parameters of a PC colour: brown (6) is the terminal's dark yellow, the bright
// colours are the aixterm ones (90-97 foreground, 100-107 background).
int ForegroundSgr(int colour);
int BackgroundSgr(int colour);

// Appends to out the bytes that turn the terminal showing shown into next: only the cells
// that differ are written. Without a shown grid of the same size the screen is cleared
// and every cell written. Leaves the cursor wherever the last cell put it.
void RenderCellChanges(const CellGrid* shown, const CellGrid& next, std::string& out);

// Appends a cursor move to the 0-based column and row.
void AppendCursorMove(std::string& out, int column, int row);

}  // namespace starchart
