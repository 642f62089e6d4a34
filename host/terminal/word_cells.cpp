/*
 * Moves words painted in pixels over the chart into the character cells of a terminal.
 * PageWithoutWords runs first and puts back what the words covered; its result goes, with the same
 * words, to PlaceWordsInCells, which picks a run of cells for each word and returns the letters to
 * write. CellTester answers the placement's questions about the pixels under one cell. Nothing is
 * kept between calls, and words are placed in list order, so an earlier one takes its cells first.
 */
#include "host/terminal/word_cells.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace starchart {

namespace {

constexpr int kGlyphSize = 8;  // the words' font: 8x8 pixels a character
constexpr std::uint8_t kColourBits = 0x0F;

// Pixels lie row by row. Neither coordinate is checked, so callers must clip to the screen or pass
// spans that lie on it.
std::size_t PixelIndex(int x, int y) { return static_cast<std::size_t>(y) * kScreenWidth + x; }

// The span whose pixels hold the coordinate, or -1.
int SpanHolding(const std::vector<PixelSpan>& spans, int coordinate) {
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].first <= coordinate && coordinate <= spans[i].last) return static_cast<int>(i);
    }
    return -1;
}

// Keeps references only, so the page, the beneath bytes and the spans must outlive it. Column and
// row are not checked; fits tests its bounds before it asks.
class CellTester {
public:
    CellTester(const GraphicsPage& page, const std::vector<std::uint8_t>& beneath,
               const std::vector<PixelSpan>& columns, const std::vector<PixelSpan>& rows)
        : page_(page), beneath_(beneath), columns_(columns), rows_(rows) {}

    // Every pixel of the cell is one a word may hide.
    bool mayCover(int column, int row) const {
        return every(column, row, [&](std::size_t i) { return (beneath_[i] & PageWords::kMayCover) != 0; });
    }
    // And nothing has been drawn over it since.
    bool unchanged(int column, int row) const {
        return every(column, row, [&](std::size_t i) { return page_[i] == (beneath_[i] & kColourBits); });
    }
    std::uint8_t commonestColour(int column, int row) const {
        std::array<int, 16> counts{};
        // The test returns true throughout because a false would end the walk and leave pixels
        // uncounted.
        every(column, row, [&](std::size_t i) {
            ++counts[page_[i] & kColourBits];
            return true;
        });
        // On a tie the lowest colour number wins, as max_element returns the first maximum: 16
        // pixels each of colours 1 and 3 give 1.
        return static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    }

private:
    template <typename Test>
    bool every(int column, int row, Test test) const {
        const PixelSpan& across = columns_[static_cast<std::size_t>(column)];
        const PixelSpan& down = rows_[static_cast<std::size_t>(row)];
        for (int y = down.first; y <= down.last; ++y) {
            for (int x = across.first; x <= across.last; ++x) {
                if (!test(PixelIndex(x, y))) return false;
            }
        }
        return true;
    }

    const GraphicsPage& page_;
    const std::vector<std::uint8_t>& beneath_;
    const std::vector<PixelSpan>& columns_;
    const std::vector<PixelSpan>& rows_;
};

}  // namespace

GraphicsPage PageWithoutWords(const GraphicsPage& page, const PageWords& words) {
    GraphicsPage without = page;
    if (words.beneath.size() != page.size()) return without;
    for (const PageWord& word : words.words) {
        // The last pixel column, inclusive: five characters from left 100 end at 139.
        const int right = word.left + static_cast<int>(word.text.size()) * kGlyphSize - 1;
        for (int y = std::max<int>(word.top, 0); y <= std::min(word.top + kGlyphSize - 1, kScreenHeight - 1); ++y) {
            for (int x = std::max<int>(word.left, 0); x <= std::min(right, kScreenWidth - 1); ++x) {
                const std::size_t i = PixelIndex(x, y);
                // A pixel in another colour is left as it is, whether it is a gap between strokes
                // or something drawn since. The test reads the untouched page, so overlapping
                // words do not affect each other.
                if (page[i] == word.colour) without[i] = words.beneath[i] & kColourBits;
            }
        }
    }
    return without;
}

std::vector<WordCell> PlaceWordsInCells(const GraphicsPage& pageWithoutWords, const PageWords& words,
                                        const std::vector<PixelSpan>& columns, const std::vector<PixelSpan>& rows) {
    std::vector<WordCell> cells;
    if (words.beneath.size() != pageWithoutWords.size() || columns.empty() || rows.empty()) return cells;
    const CellTester tester(pageWithoutWords, words.beneath, columns, rows);
    const int columnCount = static_cast<int>(columns.size());
    const int rowCount = static_cast<int>(rows.size());
    std::vector<bool> taken(columns.size() * rows.size(), false);
    auto takenAt = [&](int column, int row) {
        return taken[static_cast<std::size_t>(row) * columns.size() + static_cast<std::size_t>(column)];
    };

    for (const PageWord& word : words.words) {
        const int length = static_cast<int>(word.text.size());
        const int middleRow = SpanHolding(rows, word.top + kGlyphSize / 2);
        const int middle = SpanHolding(columns, word.left + length * kGlyphSize / 2);
        if (middleRow < 0 || middle < 0 || length > columnCount) continue;
        // The rows under the word's pixels, the middle one first.
        std::vector<int> underWord{middleRow};
        // Works outwards, the row above before the one below, and stops at the first distance that
        // adds none. With rows 4 pixels high and top 10, the middle is row 3 (12 to 15), then rows
        // 2 and 4 join.
        for (int distance = 1; distance < rowCount; ++distance) {
            bool any = false;
            for (const int row : {middleRow - distance, middleRow + distance}) {
                if (row < 0 || row >= rowCount) continue;
                const PixelSpan& span = rows[static_cast<std::size_t>(row)];
                if (span.last < word.top || span.first > word.top + kGlyphSize - 1) continue;
                underWord.push_back(row);
                any = true;
            }
            if (!any) break;
        }
        // A word keeps a cell between itself and another on its row, so the two do not run
        // together.
        auto fits = [&](int start, int row) {
            if (start < 0 || start + length > columnCount) return false;
            // With cells 3 to 5 taken, the next word on that row can start at 7 but not at 6.
            if ((start > 0 && takenAt(start - 1, row)) ||
                (start + length < columnCount && takenAt(start + length, row))) {
                return false;
            }
            for (int column = start; column < start + length; ++column) {
                if (takenAt(column, row) || !tester.mayCover(column, row)) return false;
            }
            return true;
        };
        // Centred under the middle, else one cell left, one right, two left, ...: on the
        // middle row, else on another under the word.
        const int centred = middle - length / 2;
        const int reach = std::max(2, length);
        int start = -1;
        int row = -1;
        // Shift is the outer loop, so a smaller shift on another row beats a larger one on the
        // middle row.
        for (int shift = 0; shift <= reach && start < 0; ++shift) {
            for (const int candidate : underWord) {
                if (fits(centred - shift, candidate)) {
                    start = centred - shift;
                } else if (shift > 0 && fits(centred + shift, candidate)) {
                    start = centred + shift;
                } else {
                    continue;
                }
                row = candidate;
                break;
            }
        }
        if (start < 0) continue;
        for (int i = 0; i < length; ++i) {
            const int column = start + i;
            // Marked even if the letter is then held back, so later words keep clear of the whole
            // run.
            taken[static_cast<std::size_t>(row) * columns.size() + static_cast<std::size_t>(column)] = true;
            if (!tester.unchanged(column, row)) continue;
            cells.push_back({column, row, word.text[static_cast<std::size_t>(i)], word.colour,
                             tester.commonestColour(column, row)});
        }
    }
    return cells;
}

}  // namespace starchart
