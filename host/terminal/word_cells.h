#pragma once

#include <cstdint>
#include <vector>

#include "host/terminal/page_pooling.h"
#include "machine/machine.h"

namespace starchart {

// A character of a word over the chart as the terminal writes it: its cell in the chart's
// area (counted from 0), the letter and the colours.
struct WordCell {
    int column = 0;
    int row = 0;
    char glyph = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    friend bool operator==(const WordCell&, const WordCell&) = default;
};

// The page without the words: each pixel a word painted gets back the colour it covered.
// Without the page as it was beneath them, the page as it is.
GraphicsPage PageWithoutWords(const GraphicsPage& page, const PageWords& words);

// Where the words go in an area of cells, each cell standing for the chart pixels of one
// column span and one row span (pageWithoutWords as above). A word goes on the row under its
// middle, centred under it, or as near as it can along that row (at most its length away),
// or along another row under its pixels, where every cell holds only what a word may hide
// and no earlier word, with a cell between it and the next; else it is left out. Its
// letters then show in every such cell that still holds what the page held beneath the
// words, so that what was drawn since (the cross) shows through. A letter's background is
// the colour most of its cell has.
std::vector<WordCell> PlaceWordsInCells(const GraphicsPage& pageWithoutWords, const PageWords& words,
                                        const std::vector<PixelSpan>& columns, const std::vector<PixelSpan>& rows);

}  // namespace starchart
