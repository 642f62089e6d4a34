#pragma once

#include <cstdint>
#include <vector>

namespace starchart {

// One character cell of the terminal: a glyph and its colours as PC palette indices 0-15.
struct TerminalCell {
    char32_t glyph = U' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// The whole terminal screen as cells, row after row from the top left; columns and rows
// count from 0.
struct CellGrid {
    int columns = 0;
    int rows = 0;
    std::vector<TerminalCell> cells;

    CellGrid() = default;
    CellGrid(int columnCount, int rowCount, TerminalCell fill = TerminalCell{U' ', 7, 0})
        : columns(columnCount), rows(rowCount), cells(static_cast<std::size_t>(columnCount) * rowCount, fill) {}

    TerminalCell& at(int column, int row) { return cells[static_cast<std::size_t>(row) * columns + column]; }
    const TerminalCell& at(int column, int row) const {
        return cells[static_cast<std::size_t>(row) * columns + column];
    }
    friend bool operator==(const CellGrid&, const CellGrid&) = default;
};

}  // namespace starchart
