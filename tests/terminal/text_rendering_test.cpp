// The text screen on the terminal: code page 437 in Unicode, attributes as ANSI colours,
// and only the cells that changed written again.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/terminal/cell_renderer.h"
#include "host/terminal/screen_layout.h"
#include "machine/code_page_437.h"
#include "machine/palette.h"

namespace starchart {
namespace {

// AppendUtf8 adds to a string it is given, so each call here starts from an empty one and returns
// the bytes of a single code point.
std::string Utf8(char32_t codePoint) {
    std::string text;
    AppendUtf8(text, codePoint);
    return text;
}

// The table samples both ends of the byte range, the control bytes that have pictures, and a few
// letters, box parts and signs. The loops below then check properties that hold across the range.
TEST(CodePage437, ShowsEveryByteAsItsPcGlyph) {
    const struct {
        std::uint8_t byte;
        char32_t glyph;
    } cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x0D, U'\u266A'}, {0x1B, U'\u2190'}, {0x20, U' '},
        {'A', U'A'},       {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9C, U'\u00A3'},
        {0xB0, U'\u2591'}, {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xE3, U'\u03C0'},
        {0xF8, U'\u00B0'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(CodePage437ToUnicode(c.byte), c.glyph) << int(c.byte);

    // Every byte but the blank 00h has a glyph of its own, and typing it gives it back.
    std::set<char32_t> glyphs;
    // A set drops duplicates, so 255 entries for 255 bytes prove that no two share a glyph.
    // Counting starts at 1 because 00h gives the same space as 20h; FFh still counts apart, since
    // its no-break space is another code point.
    for (int byte = 1; byte <= 0xFF; ++byte) glyphs.insert(CodePage437ToUnicode(static_cast<std::uint8_t>(byte)));
    EXPECT_EQ(glyphs.size(), 255u);
    // The way back starts at 20h because the pictures of the control bytes are not typed
    // characters: U+263A is shown for 01h, yet must yield no byte.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte == 0x7F) continue;  // the house is shown, but typing it means nothing
        EXPECT_EQ(UnicodeToCodePage437(CodePage437ToUnicode(static_cast<std::uint8_t>(byte))), byte) << byte;
    }
    EXPECT_FALSE(UnicodeToCodePage437(U'\u20AC').has_value());  // the euro sign came later
    EXPECT_FALSE(UnicodeToCodePage437(U'\u263A').has_value());  // a control byte's picture
}

// One sample for each length UTF-8 has, from one to four bytes. For U+2554 the bits split 0010,
// 010101, 010100, which gives E2 95 94.
TEST(CodePage437, WritesUtf8) {
    EXPECT_EQ(Utf8(U'A'), "A");
    EXPECT_EQ(Utf8(U'\u00E9'), "\xC3\xA9");
    EXPECT_EQ(Utf8(U'\u2554'), "\xE2\x95\x94");
    EXPECT_EQ(Utf8(U'\U0001FB00'), "\xF0\x9F\xAC\x80");
}

// The PC counts blue as 1 and red as 4, ANSI the other way round, so those two bits change places:
// 1 becomes 34 and 4 becomes 31, while 2 and 5 keep their digit. Colours from 8 up take the bright
// ranges at 90 and 100: 11 is 8 + 3, and 3 becomes 6, hence 96.
TEST(CellRenderer, GivesThePcColoursTheirAnsiNumbers) {
    const struct {
        int colour, foreground, background;
    } cases[] = {
        {0, 30, 40},   {1, 34, 44},   {2, 32, 42},   {3, 36, 46},   {4, 31, 41},
        {5, 35, 45},   {6, 33, 43},  // brown is the terminal's dark yellow
        {7, 37, 47},   {8, 90, 100},  {9, 94, 104},  {10, 92, 102}, {11, 96, 106},
        {12, 91, 101}, {13, 95, 105}, {14, 93, 103}, {15, 97, 107},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ForegroundSgr(c.colour), c.foreground) << c.colour;
        EXPECT_EQ(BackgroundSgr(c.colour), c.background) << c.colour;
    }
}

TEST(CellRenderer, NightVisionShowsEachColourAsARedTheTerminalHas) {
    const CellColours trueColour{true, ColourDepth::TrueColour};
    const CellColours colours256{true, ColourDepth::TwoHundredFiftySix};
    const CellColours colours16{true, ColourDepth::Sixteen};
    std::set<std::string> reds;
    for (int colour = 0; colour < 16; ++colour) {
        // By day the terminal's own 16 colours, as ever, whatever it could show.
        EXPECT_EQ(ColourSgr(colour, 0, {false, ColourDepth::TrueColour}),
                  std::to_string(ForegroundSgr(colour)) + ";40");
        // In true colour the red comes straight from the night palette, with green and blue at
        // zero, for the foreground (38;2) and the background (48;2) alike.
        const std::string red = std::to_string(kNightPalette[static_cast<std::size_t>(colour)].red);
        EXPECT_EQ(ColourSgr(colour, colour, trueColour), "38;2;" + red + ";0;0;48;2;" + red + ";0;0");
        // The background stays 0 here, so the strings can differ only in their foreground, and 16
        // entries in the set mean 16 different reds.
        reds.insert(ColourSgr(colour, 0, trueColour));
        // xterm's 256 colours have black (16) and five pure reds: 52, 88, 124, 160, 196.
        const std::string sgr256 = ColourSgr(colour, 0, colours256);
        // The five characters checked here are the ones substr(5) skips below; stoi then reads the
        // index and stops at the semicolon before the background.
        ASSERT_TRUE(sgr256.starts_with("38;5;")) << sgr256;
        // Pure reds in the 256-colour cube are 36 apart from black at 16: 16 + 36 = 52, and so on
        // up to 16 + 5 * 36 = 196.
        const int index = std::stoi(sgr256.substr(5));
        EXPECT_TRUE(index == 16 || index == 52 || index == 88 || index == 124 || index == 160 || index == 196)
            << colour << ": " << index;
        // With 16 colours only black, red and bright red.
        const std::string sgr16 = ColourSgr(colour, colour, colours16);
        // Foreground and background are the same colour, so both must land on the same step: a
        // pair such as 31;101 would fail.
        EXPECT_TRUE(sgr16 == "30;40" || sgr16 == "31;41" || sgr16 == "91;101") << colour << ": " << sgr16;
    }
    EXPECT_EQ(reds.size(), 16u) << "true colour keeps all 16 apart";
    // Brighter colours never get a darker red: white is the brightest, black black.
    EXPECT_EQ(ColourSgr(15, 0, colours256), "38;5;196;48;5;16");
    EXPECT_EQ(ColourSgr(0, 15, colours16), "30;101");
    EXPECT_EQ(ColourSgr(1, 0, colours16), "31;40") << "blue, the darkest colour, is red";
}

// Both values are passed in as arguments, so the test leaves the real environment alone. A
// COLORTERM that names true colour outranks the 256 colours in TERM, and one with another value,
// such as "yes", adds nothing.
TEST(CellRenderer, TheEnvironmentTellsHowManyColoursTheTerminalShows) {
    const struct {
        const char* colorterm;
        const char* term;
        ColourDepth depth;
    } cases[] = {
        {"truecolor", "xterm-256color", ColourDepth::TrueColour},
        {"24bit", "xterm", ColourDepth::TrueColour},
        {"", "xterm-256color", ColourDepth::TwoHundredFiftySix},
        {"", "screen-256color", ColourDepth::TwoHundredFiftySix},
        {"", "xterm", ColourDepth::Sixteen},
        {"", "linux", ColourDepth::Sixteen},
        {"yes", "", ColourDepth::Sixteen},
    };
    for (const auto& c : cases) EXPECT_EQ(ColourDepthOf(c.colorterm, c.term), c.depth) << c.colorterm << " " << c.term;
}

// With no earlier grid the output resets the attributes, clears the screen and writes each cell,
// blanks included. Cursor positions count from 1 and give the row first. The blank that opens row
// 2 needs no colour code, as 33;40 from row 1 still holds.
TEST(CellRenderer, WritesEverythingTheFirstTime) {
    CellGrid grid(3, 2, TerminalCell{U' ', 6, 0});
    grid.at(1, 1) = TerminalCell{U'\u2554', 0, 6};
    std::string out;
    RenderCellChanges(nullptr, grid, out);
    EXPECT_EQ(out,
              "\x1B[0m\x1B[2J"
              "\x1B[1;1H\x1B[33;40m   "
              "\x1B[2;1H \x1B[30;43m\xE2\x95\x94\x1B[33;40m ");
}

TEST(CellRenderer, WritesOnlyTheCellsThatChanged) {
    const CellGrid shown(80, 25, TerminalCell{U' ', 6, 0});
    CellGrid next = shown;
    std::string out;
    // Equal grids must yield no bytes at all, not even a reset or a cursor move.
    RenderCellChanges(&shown, next, out);
    EXPECT_EQ(out, "");

    next.at(4, 2) = TerminalCell{U'a', 6, 0};
    next.at(5, 2) = TerminalCell{U'b', 6, 0};    // follows on: no cursor move
    next.at(9, 2) = TerminalCell{U'c', 14, 1};   // further on: a move and new colours
    next.at(0, 24) = TerminalCell{U'd', 14, 1};  // same colours: none written
    RenderCellChanges(&shown, next, out);
    // Grid places count from 0 and the terminal's from 1, so column 4 of row 2 becomes 3;5. The
    // last cell moves to 25;1 but repeats no colours, as 93;44 is still in force.
    EXPECT_EQ(out, "\x1B[3;5H\x1B[33;40mab\x1B[3;10H\x1B[93;44mc\x1B[25;1Hd");

    // A terminal of another size is drawn anew.
    out.clear();
    // Cells of grids of different width cannot be compared place by place, so the earlier grid is
    // set aside and the screen cleared as on the first drawing.
    RenderCellChanges(&shown, CellGrid(81, 25, TerminalCell{U' ', 6, 0}), out);
    EXPECT_TRUE(out.starts_with("\x1B[0m\x1B[2J"));
}

// Places in video memory count from 1, so 80,25 is the last cell. The low four bits of an
// attribute are the foreground and bits 4 to 6 the background: 60h is 0 on 6, and 8Eh is 14 on 0.
VideoMemory MenuLikeScreen() {
    VideoMemory video;
    for (TextCell& cell : video.cells) cell = TextCell{' ', 0x06};
    const std::string menu = "MENU";
    for (int i = 0; i < 4; ++i) video.cell(39 + i, 2) = TextCell{static_cast<std::uint8_t>(menu[i]), 0x06};
    video.cell(1, 4) = TextCell{'l', 0x60};     // highlighted: black on brown
    video.cell(80, 25) = TextCell{0xDB, 0x8E};  // bit 7 is never a bright background
    return video;
}

TEST(TextScreen, ShowsCellsWithTheirColoursCentredInTheTerminal) {
    const VideoMemory video = MenuLikeScreen();
    CellGrid exact(80, 25);
    ComposeTextScreen(video, exact);
    // The grid counts from 0, so the M written at 39,2 is looked up at 38,1.
    EXPECT_EQ(exact.at(38, 1), (TerminalCell{U'M', 6, 0}));
    EXPECT_EQ(exact.at(0, 3), (TerminalCell{U'l', 0, 6}));
    EXPECT_EQ(exact.at(79, 24), (TerminalCell{U'\u2588', 14, 0}));

    CellGrid larger(100, 31);
    ComposeTextScreen(video, larger);
    // The spare columns and rows are halved for the margins: (100 - 80) / 2 = 10 and (31 - 25) / 2
    // = 3.
    EXPECT_EQ(larger.at(10 + 38, 3 + 1), (TerminalCell{U'M', 6, 0}));
    EXPECT_EQ(larger.at(10, 3 + 3), (TerminalCell{U'l', 0, 6}));
    EXPECT_EQ(larger.at(9, 6), TerminalCell{});  // outside stays blank
}

// Both measures must suffice: one row or one column short is enough to refuse.
TEST(TextScreen, NeedsEightyByTwentyFive) {
    EXPECT_TRUE(HoldsTextScreen({80, 25}));
    EXPECT_TRUE(HoldsTextScreen({132, 43}));
    EXPECT_FALSE(HoldsTextScreen({80, 24}));
    EXPECT_FALSE(HoldsTextScreen({79, 25}));

    for (const auto& [columns, rows] : {std::pair{80, 24}, std::pair{40, 10}, std::pair{12, 3}}) {
        CellGrid grid(columns, rows);
        ComposeTooSmallMessage(grid);
        std::string text;
        // The cells are joined without row breaks into one string to search. At 12 columns only
        // the name is required; from 40 on, the needed size and the actual one must be there too.
        for (const TerminalCell& cell : grid.cells) AppendUtf8(text, cell.glyph);
        EXPECT_NE(text.find("starchart"), std::string::npos) << columns << "x" << rows;
        if (columns >= 40) {
            EXPECT_NE(text.find("80x25"), std::string::npos);
            EXPECT_NE(text.find(std::to_string(columns) + "x" + std::to_string(rows)), std::string::npos);
        }
    }
}

TEST(TextScreen, PrintsAsPlainLinesForTheNormalScreen) {
    VideoMemory video;
    const std::string report = "Runtime error 002 at 0001:0002.";
    for (std::size_t i = 0; i < report.size(); ++i) {
        video.cell(static_cast<int>(i) + 1, 3) = TextCell{static_cast<std::uint8_t>(report[i]), 0x06};
    }
    video.cell(5, 1) = TextCell{0x82, 0x06};  // é
    // Blanks before a text and empty rows between texts are kept, while whatever is blank after
    // the last text leaves nothing. The letter in column 5 thus has four spaces before it, and row
    // 2 is a bare line break.
    EXPECT_EQ(TextScreenAsLines(video), "    \xC3\xA9\n\n" + report + "\n");
}

}  // namespace
}  // namespace starchart
