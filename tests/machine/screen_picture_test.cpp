#include "machine/screen_picture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "machine/code_page_437.h"
#include "machine/console.h"
#include "machine/font_8x16.h"
#include "machine/graphics.h"

namespace starchart {
namespace {

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kGreen = 2;
constexpr std::uint8_t kBrown = 6;

// The colours of one text cell's 8x16 pixels.
std::set<std::uint8_t> CellColours(const IndexedPicture& picture, int column, int row) {
    std::set<std::uint8_t> colours;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) colours.insert(picture.at((column - 1) * 8 + x, (row - 1) * 16 + y));
    }
    return colours;
}

TEST(DrawScreen, TextCellsShowTheirGlyphInTheirAttribute) {
    Machine machine;
    SetTextMode(machine);
    SetTextColours(machine, 6, 0);
    MoveCursor(machine, 39, 2);
    WriteText(machine, "M");
    SetTextColours(machine, 0, 6);
    MoveCursor(machine, 1, 4);
    WriteText(machine,
              "\xDB"
              " ");  // a full block, then a blank, black on brown

    IndexedPicture picture;
    DrawScreen(machine.video, picture);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 400);
    const Glyph8x16& m = kFont8x16['M'];
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool lit = (m[y] & (0x80 >> x)) != 0;
            EXPECT_EQ(picture.at(38 * 8 + x, 16 + y), lit ? kBrown : kBlack);
        }
    }
    EXPECT_EQ(CellColours(picture, 1, 4), std::set<std::uint8_t>{kBlack});  // the block in black
    EXPECT_EQ(CellColours(picture, 2, 4), std::set<std::uint8_t>{kBrown});  // the blank's background
    EXPECT_EQ(CellColours(picture, 3, 4), std::set<std::uint8_t>{kBlack});  // untouched: 07h blank
}

TEST(DrawScreen, FontHasTheCodePageGlyphs) {
    // Box drawing, shading and Greek from the upper half, drawn where the PC has them.
    Glyph8x16 solid;
    solid.fill(0xFF);
    EXPECT_EQ(kFont8x16[0xDB], solid);
    for (const int c : {0xB0, 0xB3, 0xC4, 0xC9, 0xE0, 0xE3, 0xF8, int{'A'}, int{'z'}, int{'0'}}) {
        EXPECT_NE(kFont8x16[c], Glyph8x16{}) << std::hex << c;
    }
    EXPECT_EQ(kFont8x16[0x00], Glyph8x16{});
    EXPECT_EQ(kFont8x16[' '], Glyph8x16{});
    EXPECT_EQ(kFont8x16[0xFF], Glyph8x16{});  // the no-break space
}

// Every one of the 256 characters: drawn exactly when the PC's glyph is not a blank (00h,
// the space and the no-break space are).
TEST(DrawScreen, FontDrawsEveryCharacterThePcDraws) {
    for (int c = 0; c < 256; ++c) {
        const char32_t shown = CodePage437ToUnicode(static_cast<std::uint8_t>(c));
        const bool blank = c == 0 || shown == U' ' || shown == U'\u00A0';
        EXPECT_EQ(kFont8x16[c] == Glyph8x16{}, blank)
            << std::hex << c << " shows U+" << static_cast<std::uint32_t>(shown);
    }
}

TEST(DrawScreen, GraphicsPageIsShownPixelForPixel) {
    Machine machine;
    SetGraphicsMode(machine);
    PutPixel(machine, 0, 0, 2);
    PutPixel(machine, 319, 199, 15);
    IndexedPicture picture;
    DrawScreen(machine.video, picture);
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    EXPECT_EQ(picture.at(0, 0), kGreen);
    EXPECT_EQ(picture.at(319, 199), 15);
    EXPECT_EQ(picture.at(1, 0), kBlack);
}

TEST(ScaleNearest, ChartPixelsBecomeWholeBlocksAndTextCellsAlike) {
    IndexedPicture page{320, 200, std::vector<std::uint8_t>(320 * 200, kBlack)};
    page.indices[100 * 320 + 160] = kGreen;
    const IndexedPicture big = ScaleNearest(page, 1600, 1200);
    for (int y = 590; y < 616; ++y) {
        for (int x = 790; x < 815; ++x) {
            const bool inBlock = x >= 800 && x < 805 && y >= 600 && y < 606;  // 5 wide, 6 tall
            EXPECT_EQ(big.at(x, y), inBlock ? kGreen : kBlack) << x << "," << y;
        }
    }
    // Text cells of 8 pixels become 20 wide (2.5 each): every cell is scaled the same way.
    IndexedPicture text{640, 400, std::vector<std::uint8_t>(640 * 400, kBlack)};
    for (int cell = 0; cell < 80; ++cell) text.indices[cell * 8 + 3] = kBrown;
    const IndexedPicture wide = ScaleNearest(text, 1600, 1200);
    std::vector<std::uint8_t> firstCell(wide.indices.begin(), wide.indices.begin() + 20);
    for (int cell = 1; cell < 80; ++cell) {
        EXPECT_EQ(std::vector<std::uint8_t>(wide.indices.begin() + cell * 20, wide.indices.begin() + cell * 20 + 20),
                  firstCell);
    }
}

}  // namespace
}  // namespace starchart
