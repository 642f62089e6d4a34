// The words over a chart written as terminal text: in the cells under them, never over a
// star, and the chart around them in the densest symbols.
#include "host/terminal/word_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/star_catalogue.h"
#include "chart/chart.h"
#include "host/terminal/chart_pictures.h"
#include "host/terminal/screen_layout.h"
#include "overlays/chart_overlays.h"

namespace starchart {
namespace {

// This flag shares a byte with the colour in the page beneath the words: a pixel that carries it
// may be covered by a letter, one without it may not.
constexpr std::uint8_t kMayCover = PageWords::kMayCover;
constexpr std::uint8_t kStarColour = 15, kGround = 8, kCross = 2, kNameColour = 7;

// Cells of 4 x 8 pixels: 80 x 25 of them over the page.
std::vector<PixelSpan> Spans(int extent, int size) {
    // Both ends of a span belong to it: Spans(320, 4) gives 0-3, 4-7 and so on to 316-319. The
    // extent must be a multiple of the size, or the last span would run past the edge.
    std::vector<PixelSpan> spans;
    for (int first = 0; first < extent; first += size) spans.push_back({first, first + size - 1});
    return spans;
}
// With these spans a pixel's cell is its column divided by 4 and its row divided by 8, which is
// the arithmetic behind the expected places below.
const std::vector<PixelSpan> kColumns = Spans(kScreenWidth, 4), kRows = Spans(kScreenHeight, 8);

// An empty sky that words may cover, grey ground that they may cover from row 160.
struct Page {
    GraphicsPage page{};
    PageWords words;
    Page() {
        // The page starts as colour 0 throughout, and the record beneath says the same with the
        // flag set. The two must agree, because a difference between them stands for something
        // painted later.
        words.beneath.assign(page.size(), kMayCover);
        for (int y = 160; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) set(x, y, kGround, true);
        }
    }
    // Page and record change together here. A test that wants something drawn on top of the words
    // writes to the page alone.
    void set(int x, int y, std::uint8_t colour, bool mayCover) {
        page[static_cast<std::size_t>(y * kScreenWidth + x)] = colour;
        words.beneath[static_cast<std::size_t>(y * kScreenWidth + x)] = colour | (mayCover ? kMayCover : 0);
    }
    // Without the flag, the whole cell that holds this one pixel is closed to words.
    void star(int x, int y) { set(x, y, kStarColour, false); }
    std::vector<WordCell> place() const { return PlaceWordsInCells(page, words, kColumns, kRows); }
};

// The cells of a word as "text@column,row" for a readable comparison.
std::string Where(const std::vector<WordCell>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A new "@column,row:" begins whenever a cell is not the right-hand neighbour of the one
        // before. A letter missing inside a word would therefore split it in two, and a missing
        // first letter moves its start.
        if (i == 0 || cells[i].row != cells[i - 1].row || cells[i].column != cells[i - 1].column + 1) {
            if (i > 0) text += " ";
            text += "@" + std::to_string(cells[i].column) + "," + std::to_string(cells[i].row) + ":";
        }
        text += cells[i].glyph;
    }
    return text;
}

// Four letters around cell 14 start at 14 - 4 / 2 = 12. A star at pixel 53 is in cell 13 and
// blocks the starts 10 to 13, so 14, two cells away, beats 9, three away. A second star at pixel
// 60, in cell 15, also blocks 14 and 15; then 9 is nearer than 16.
TEST(WordCells, AWordGoesUnderItsMiddleOrAlongItsRowToCellsWithoutStars) {
    // "Vega" at pixel 40,16: its middle, pixel 56,20, is in cell 14 of row 2.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> stars;
        std::string expected;
    } cases[] = {
        {"free sky: centred", {}, "@12,2:Vega"},
        {"a star in its second cell: to the right", {{53, 19}}, "@14,2:Vega"},
        {"stars on both sides near: further out", {{53, 19}, {60, 22}}, "@9,2:Vega"},
        {"a star in every other cell of the row: left out", {}, ""},
        {"a star in a cell under its pixels but not on its row: no matter", {{53, 8}}, "@12,2:Vega"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each case gets a fresh page, so the stars of one cannot block the words of the next.
        Page page;
        page.words.words.push_back({"Vega", 40, 16, kNameColour});
        for (auto [x, y] : cases[i].stars) page.star(x, y);
        // The fourth case is known by its index, so this number must follow if the table is
        // reordered. A star every 8 pixels closes every second cell, and no two free cells are
        // neighbours.
        if (i == 3) {
            for (int x = 0; x < kScreenWidth; x += 8) page.star(x, 20);
        }
        EXPECT_EQ(Where(page.place()), cases[i].expected) << cases[i].what;
    }
}

TEST(WordCells, AWordAcrossTwoRowsTakesTheOtherWhenItsMiddleRowIsFull) {
    Page page;
    // Pixel rows 12-19 cover cell rows 1 and 2; the middle, pixel row 16, is in row 2, and
    // its middle column, pixel 120, is cell 30.
    page.words.words.push_back({"Deneb", 100, 12, kNameColour});
    // A star every 4 pixels closes each cell of row 2, as pixel row 17 lies in it. Row 1 is free,
    // so the word keeps its column there: 30 - 5 / 2 = 28.
    for (int x = 0; x < kScreenWidth; x += 4) page.star(x, 17);
    EXPECT_EQ(Where(page.place()), "@28,1:Deneb");
}

// The words compete for one stretch of a single row, and earlier words have the first choice.
// "And" is 24 pixels wide, so its middle is 136 + 12 = 148, in cell 37, and it starts at 36.
TEST(WordCells, WordsNeitherOverlapNorRunTogether) {
    Page page;
    page.words.words.push_back({"Algol", 100, 16, kNameColour});  // cells 27-31
    page.words.words.push_back({"And", 136, 16, 3});              // would be 36-38: room enough
    page.words.words.push_back({"Per", 120, 16, 3});              // centred on 32-34: against Algol
    page.words.words.push_back({"Tri", 100, 16, 3});              // over Algol: moved or left out
    const std::vector<WordCell> cells = page.place();
    // One entry a column is enough because pixel rows 16 to 23 lie wholly in cell row 2, which the
    // loop asserts before it uses the entry. Here -1 means free.
    std::vector<int> taken(kColumns.size(), -1);
    for (const WordCell& cell : cells) {
        ASSERT_EQ(cell.row, 2);
        ASSERT_EQ(taken[static_cast<std::size_t>(cell.column)], -1) << "two letters in cell " << cell.column;
        taken[static_cast<std::size_t>(cell.column)] = cell.foreground;
    }
    // Between two words on a row there is a free cell.
    std::string row;
    // The row is first widened with blanks as far as the last letter and only then filled, so the
    // cells may come in any column order and the gaps between words read as spaces.
    for (const WordCell& cell : cells) row.resize(std::max<std::size_t>(row.size(), cell.column + 1), ' ');
    for (const WordCell& cell : cells) row[static_cast<std::size_t>(cell.column)] = cell.glyph;
    for (const char* word : {"Algol", "And", "Per", "Tri"}) {
        const auto at = row.find(word);
        // A word that found no room is allowed to be missing, so its neighbours are checked only
        // if it was placed. "Algol" and "And" have to be there, as the last two checks demand.
        if (at == std::string::npos) continue;
        const auto end = at + std::string(word).size();
        // A word at the very start or end of the string has no neighbour on that side, so the
        // bounds are tested before the character is read.
        EXPECT_TRUE(at == 0 || row[at - 1] == ' ') << row;
        EXPECT_TRUE(end >= row.size() || row[end] == ' ') << row;
    }
    EXPECT_NE(row.find("Algol"), std::string::npos) << row;
    EXPECT_NE(row.find("And"), std::string::npos) << row;
}

TEST(WordCells, TheCrossShowsThroughAndTheGroundStaysTheBackground) {
    Page page;
    // Its middle is pixel 164,168, which is cell 41 of row 21, below the line where the ground
    // begins at cell row 20.
    page.words.words.push_back({"S", 160, 164, 14});  // a compass letter on the ground
    page.words.words.push_back({"Vega", 40, 16, kNameColour});
    // Only the page is changed, so the record beneath still has empty sky at this pixel. Column 49
    // / 4 = 12 and row 20 / 8 = 2 is the cell of the V, which gives way to the cross.
    page.page[static_cast<std::size_t>(20 * kScreenWidth + 49)] = kCross;  // drawn after: cell 12
    const std::vector<WordCell> cells = page.place();
    // The cells come in the order of the words, which is why the letter on the ground is cells[0]
    // and the first one on the sky cells[1]. Each takes its background from what lies under it, 8
    // or 0.
    EXPECT_EQ(Where(cells), "@41,21:S @13,2:ega");
    EXPECT_EQ(cells[0].foreground, 14);
    EXPECT_EQ(cells[0].background, kGround);
    EXPECT_EQ(cells[1].background, 0);
}

// An empty record means that nobody knows what the words cover. No word is placed then, and the
// page comes back unchanged instead of being restored from bytes that are not there.
TEST(WordCells, NothingWithoutThePageBeneath) {
    Page page;
    page.words.words.push_back({"Vega", 40, 16, kNameColour});
    page.words.beneath.clear();
    EXPECT_TRUE(page.place().empty());
    EXPECT_TRUE(PageWithoutWords(page.page, page.words) == page.page);
}

TEST(WordCells, AWordsPixelsGiveBackWhatTheyCovered) {
    Page page;
    page.star(41, 17);
    page.set(44, 18, 1, true);  // a figure's line
    page.words.words.push_back({"Vega", 40, 16, kNameColour});
    // The copy is taken while the page still has its star and line and no word, so page.page
    // remains the picture to be recovered.
    GraphicsPage painted = page.page;
    for (int y = 16; y < 24; ++y) {
        // A letter is 8 pixels wide, so the four fill columns 40 to 71 and rows 16 to 23. Painting
        // every second column leaves pixels in the box that were never covered and must also come
        // out unchanged.
        for (int x = 40; x < 72; x += 2) painted[static_cast<std::size_t>(y * kScreenWidth + x)] = kNameColour;
    }
    // Column 41 is odd and the loop skips it, so the star has to be covered by hand.
    painted[17 * kScreenWidth + 41] = kNameColour;
    painted[18 * kScreenWidth + 44] = kNameColour;
    painted[30 * kScreenWidth + 41] = kNameColour;  // not the word's: outside its box
    const GraphicsPage without = PageWithoutWords(painted, page.words);
    GraphicsPage expected = page.page;
    // Outside the box a pixel in the word's own colour stays, which shows that the restoring goes
    // by place and not by colour alone.
    expected[30 * kScreenWidth + 41] = kNameColour;
    EXPECT_TRUE(without == expected);
}

// Every pattern of two by three parts of a cell is one symbol: the sextants, the upright
// halves, blank and full.
char32_t SymbolOf(int pattern) {
    // Bit 0 is the top left part, bit 1 the top right, bits 2 and 3 the middle pair, and bits 4
    // and 5 the lower one. So 21 = 1 + 4 + 16 is the left half and 42 = 2 + 8 + 32 the right.
    if (pattern == 0) return U' ';
    if (pattern == 63) return U'\u2588';
    if (pattern == 21) return U'\u258C';
    if (pattern == 42) return U'\u2590';
    // The sextants run on without a gap for the four patterns handled above, so each one passed
    // takes 1 off: pattern 1 is U+1FB00, 22 is U+1FB14 and 62, past both halves, is U+1FB3B.
    return static_cast<char32_t>(0x1FB00 + pattern - 1 - (pattern > 21) - (pattern > 42));
}

TEST(ChartSymbolsWithWords, EachCellShowsItsTwoByThreePartsExactly) {
    // 160 x 50 cells over the page: a part a pixel across, and rows of parts as pooled.
    const ChartArea area{0, 0, 160, 50};
    const std::vector<PixelSpan> across = PooledSpans(kScreenWidth, area.columns * 2);
    const std::vector<PixelSpan> down = PooledSpans(kScreenHeight, area.rows * 3);
    GraphicsPage page{};
    for (int row = 0; row < area.rows; ++row) {
        for (int column = 0; column < area.columns; ++column) {
            // The numbering runs on from row to row, so the 8000 cells show each of the 64
            // patterns 125 times. The check below has to use the same formula.
            const int pattern = (column + row * area.columns) % 64;
            for (int part = 0; part < 6; ++part) {
                // A part's number gives its place: part 3 is column 3 % 2 = 1 and row 3 / 2 = 1,
                // the middle right.
                if (!(pattern >> part & 1)) continue;
                const PixelSpan& x = across[static_cast<std::size_t>(column * 2 + part % 2)];
                const PixelSpan& y = down[static_cast<std::size_t>(row * 3 + part / 2)];
                for (int py = y.first; py <= y.last; ++py) {
                    for (int px = x.first; px <= x.last; ++px)
                        page[static_cast<std::size_t>(py * kScreenWidth + px)] = 12;
                }
            }
        }
    }
    PageWords words;
    // The record has its full size but no flag in it, and the list of words is empty. That selects
    // the drawing with words while leaving each cell to the chart.
    words.beneath.assign(page.size(), 0);
    ChartPictures pictures;
    CellGrid grid(area.columns, area.rows);
    pictures.drawInSymbols(page, words, area, grid);
    for (int row = 0; row < area.rows; ++row) {
        for (int column = 0; column < area.columns; ++column) {
            const int pattern = (column + row * area.columns) % 64;
            const TerminalCell& cell = grid.at(column, row);
            // A cell has two equal ways to show its pattern: the lit parts in the foreground, or
            // the unlit parts as the symbol over a background of 12. For a blank cell the
            // foreground cannot be seen, so it is not compared.
            const bool direct = cell.glyph == SymbolOf(pattern) && (pattern == 0 || cell.foreground == 12);
            const bool inverse = cell.glyph == SymbolOf(63 - pattern) && cell.background == 12;
            ASSERT_TRUE(direct || inverse) << "pattern " << pattern << " at " << column << "," << row << ": U+"
                                           << std::hex << static_cast<std::uint32_t>(cell.glyph);
        }
    }
}

TEST(ChartSymbolsWithWords, TheLinuxConsoleKeepsQuadrants) {
    const char* term = std::getenv("TERM");
    // The value is copied before setenv is called, because that call may invalidate the pointer
    // getenv returned.
    const std::string saved = term != nullptr ? term : "";
    setenv("TERM", "linux", 1);
    ChartPictures console;
    // TERM is put back before anything is drawn, so the test holds only if the object takes the
    // terminal's kind when it is constructed. Restoring it, or removing it if there was none,
    // keeps the later tests of this process unaffected.
    if (term != nullptr) {
        setenv("TERM", saved.c_str(), 1);
    } else {
        unsetenv("TERM");
    }
    GraphicsPage page{};
    // The step 7919 has no factor in common with the 64000 pixels, so the 3000 pixels are all
    // different and scattered over the page.
    for (int i = 0; i < 3000; ++i) page[static_cast<std::size_t>(i * 7919 % page.size())] = 15;
    PageWords words;
    words.beneath.assign(page.size(), 0);
    const ChartArea area = FitChartArea({160, 50}, false);
    CellGrid grid(160, 50), quadrants = grid;
    console.drawInSymbols(page, words, area, grid);
    // The call without words gives the quadrant picture to compare with; the same object draws
    // both, so they differ only in the words passed.
    console.drawInSymbols(page, area, quadrants);
    EXPECT_TRUE(grid == quadrants);
}

TEST(ChartSymbolsWithWords, WithoutRoomForWordsTheChartIsDrawnAsAlways) {
    GraphicsPage page{};
    for (int i = 0; i < 3000; ++i)
        page[static_cast<std::size_t>(i * 7919 % page.size())] = static_cast<std::uint8_t>(i % 16);
    PageWords words;
    // The list has a word, but the record beneath stays empty. Both calls must then give the same
    // cells at either size.
    words.words.push_back({"Vega", 40, 16, kNameColour});  // words without the page beneath
    ChartPictures pictures;
    for (const ChartArea area : {FitChartArea({80, 25}, false), FitChartArea({160, 50}, false)}) {
        CellGrid plain(area.column + area.columns, area.rows), withWords = plain;
        pictures.drawInSymbols(page, area, plain);
        pictures.drawInSymbols(page, words, area, withWords);
        EXPECT_TRUE(plain == withWords) << area.columns;
    }
}

const StarTable& BundledStars() {
    // The catalogue is read at the first call and kept, so the references handed out stay valid
    // for the overlays that are built on it.
    static const StarTable stars = ReadStarCatalogueFile(std::filesystem::path(STARCHART_SOURCE_DIR) / "data" /
                                                         "STARS.DAT");
    return stars;
}

// Words are written in printable ASCII, while the block symbols of the chart lie far above 7Fh, so
// the glyph alone tells a letter from a piece of the chart.
bool IsLetter(const TerminalCell& cell) { return cell.glyph > U' ' && cell.glyph < 0x7F; }

// A chart of the bundled catalogue with every overlay, as a terminal of 80 x 25 and one of
// 160 x 50 show it: the words there as text, and no star, body or frame pixel under a
// letter.
TEST(ChartSymbolsWithWords, RealChartsKeepEveryStarAndShowTheWords) {
    ObserverValues values;  // 40 N 75.2 W, 15 January 2027, 21:00 EST
    values.latitude = 40.0;
    values.longitude = 75.2;
    values.month = 1;
    values.day = 15;
    values.year = 27;
    values.hour = 21;
    values.zoneHours = 5;
    values.azimuth = 180;
    values.altitude = 40;
    values.zoom = 0.1;
    Machine machine;
    ViewGeometry geometry;
    PlottedTable plotted;
    ChartOverlays overlays(BundledStars(), OverlaySet{true, true, true, true});
    DrawChart(machine, BundledStars(), values, geometry, plotted, &overlays);
    const VideoMemory& video = machine.video;
    // Without this the shares at the end would prove nothing: with an empty list, 0 words out of 0
    // would pass.
    ASSERT_GT(video.pageWords.words.size(), 20u);

    ChartPictures pictures;
    // The smallest terminal has the largest cells, where a single star closes more of the sky to
    // letters, so a smaller share of whole words is asked for there.
    for (const auto& [size, shownAtLeast] :
         {std::pair{TerminalSize{80, 25}, 0.6}, {TerminalSize{160, 50}, 0.9}, {TerminalSize{500, 160}, 0.9}}) {
        const ChartArea area = FitChartArea(size, false);
        CellGrid grid(size.columns, size.rows);
        pictures.drawInSymbols(video.page, video.pageWords, area, grid);
        // The chart's pixels each cell stands for.
        std::vector<int> cellColumn(kScreenWidth), cellRow(kScreenHeight);
        // The spans lead from parts to pixels, and the two loops turn them round to find the cell
        // of a pixel. Two parts make a cell across and three make one down; where parts share a
        // pixel, the later one is kept.
        const std::vector<PixelSpan> across = PooledSpans(kScreenWidth, area.columns * 2);
        const std::vector<PixelSpan> down = PooledSpans(kScreenHeight, area.rows * 3);
        for (std::size_t part = 0; part < across.size(); ++part) {
            for (int x = across[part].first; x <= across[part].last; ++x)
                cellColumn[static_cast<std::size_t>(x)] = static_cast<int>(part / 2);
        }
        for (std::size_t part = 0; part < down.size(); ++part) {
            for (int y = down[part].first; y <= down[part].last; ++y)
                cellRow[static_cast<std::size_t>(y)] = static_cast<int>(part / 3);
        }
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                // Only the pixels that no letter may cover are followed to their cells. The area's
                // own column and row are added, since the chart need not begin in the terminal's
                // corner.
                if (video.pageWords.beneath[static_cast<std::size_t>(y * kScreenWidth + x)] & kMayCover) continue;
                const TerminalCell& cell = grid.at(area.column + cellColumn[static_cast<std::size_t>(x)],
                                                   area.row + cellRow[static_cast<std::size_t>(y)]);
                ASSERT_FALSE(IsLetter(cell))
                    << "a letter over the star at " << x << "," << y << " at " << size.columns << "x" << size.rows;
            }
        }
        // Most words can be read whole on a row; their letters are in their colours.
        std::size_t whole = 0;
        for (const PageWord& word : video.pageWords.words) {
            for (int row = 0; row < grid.rows; ++row) {
                std::string text;
                for (int column = 0; column < grid.columns; ++column) {
                    const TerminalCell& cell = grid.at(column, row);
                    // Letters in another colour count as blanks, so a word is looked for only
                    // among cells of its own colour. The search then wants a blank on either side,
                    // which keeps a word from being found inside a longer one.
                    text += IsLetter(cell) && cell.foreground == word.colour ? static_cast<char>(cell.glyph) : ' ';
                }
                if (text.find(" " + word.text + " ") != std::string::npos) {
                    ++whole;
                    // One sighting is enough: without the break, a word found on several rows
                    // would be counted more than once and raise the share.
                    break;
                }
            }
        }
        // With 30 words, for example, a share of 0.6 asks for 18 of them whole and 0.9 for 27.
        EXPECT_GE(static_cast<double>(whole), shownAtLeast * static_cast<double>(video.pageWords.words.size()))
            << whole << " of " << video.pageWords.words.size() << " words at " << size.columns << "x" << size.rows;
    }
}

}  // namespace
}  // namespace starchart
