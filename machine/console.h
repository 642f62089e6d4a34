#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "text/fixed_text.h"

namespace starchart {

// The 80x25 colour text console. Columns and rows count from 1.

// Switches to the text screen: every cell blank in the start-up attribute (07h), cursor at
// (1, 1), attribute back to 07h. The graphics page is lost, as on the real screen.
void SetTextMode(Machine& machine);
// Later output uses background * 16 + foreground.
void SetTextColours(Machine& machine, int foreground, int background);
// Every cell blank in the current attribute; cursor to (1, 1).
void ClearTextScreen(Machine& machine);
// A column outside 1-80 or a row outside 1-25 leaves the cursor where it is.
void MoveCursor(Machine& machine, int column, int row);
// Writes at the cursor in the current attribute, wrapping after column 80 and scrolling on
// row 25. Acts on a pending Ctrl-Break first.
void WriteText(Machine& machine, std::string_view text);
// Cursor to column 1 of the next row; on row 25 the screen scrolls up one row.
void WriteLineEnd(Machine& machine);

// Reads one typed line with the DOS line editing (Backspace, Esc, Ctrl-D/Ctrl-F recall, ...)
// and returns it without its line end; at most 126 characters.
std::string ReadLine(Machine& machine);

// Reads one typed line and keeps its first capacity characters in field.
template <std::size_t Capacity>
void ReadLineInto(Machine& machine, FixedText<Capacity>& field) {
    field = ReadLine(machine);
}

// Writes the run-time error report at the cursor, as DOS direct console output does, with
// its line end; Ctrl-Break is not looked at.
void WriteRunErrorReport(Machine& machine, std::string_view report);

}  // namespace starchart
