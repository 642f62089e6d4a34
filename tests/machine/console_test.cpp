/*
 * Checks what text output leaves in video memory: characters, attributes, cursor position and
 * scrolling. Each table entry pairs an action, run on a fresh machine, with a check of the video
 * memory it leaves, and one parameterised test body runs the entries. Two separate tests cover a
 * cursor target outside the screen and the moment written text reaches the backend. Columns and
 * rows count from 1.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "machine/console.h"
#include "machine/graphics.h"
#include "machine_rig.h"

namespace starchart {
namespace {

struct ConsoleCase {
    const char* name;
    std::function<void(Machine&)> act;
    std::function<void(const VideoMemory&)> check;
};

void ExpectCursor(const VideoMemory& video, int column, int row) {
    EXPECT_EQ(video.cursorColumn, column);
    EXPECT_EQ(video.cursorRow, row);
}

// The assertion leaves this helper at the first wrong cell, so a bad row gives one message instead
// of eighty. It returns only from here: a caller looping over rows still goes on to the next row.
void ExpectRowBlankIn(const VideoMemory& video, int row, std::uint8_t attribute) {
    for (int column = 1; column <= kTextColumns; ++column) {
        ASSERT_EQ(video.cell(column, row), (TextCell{' ', attribute})) << "column " << column << ", row " << row;
    }
}

const ConsoleCase kConsoleCases[] = {
    {"EightyCharactersEndAtColumnOneOfTheNextRow", [](Machine& m) { WriteText(m, std::string(80, 'a')); },
     [](const VideoMemory& v) {
         EXPECT_EQ(TextRow(v, 1), std::string(80, 'a'));
         EXPECT_EQ(TextRow(v, 2), "");
         // The wrap happens as soon as column 80 is filled, not when an 81st character arrives.
         ExpectCursor(v, 1, 2);
     }},
    {"WritingWrapsAfterColumnEighty",
     [](Machine& m) {
         MoveCursor(m, 79, 3);
         WriteText(m, "abc");
     },
     [](const VideoMemory& v) {
         // "a" lands in column 79 and "b" in column 80, so "c" opens row 4 and leaves the cursor
         // in its column 2.
         EXPECT_EQ(TextAt(v, 79, 3, 2), "ab");
         EXPECT_EQ(TextRow(v, 4), "c");
         ExpectCursor(v, 2, 4);
     }},
    {"TextTakesTheCurrentAttribute",
     [](Machine& m) {
         SetTextColours(m, 0, 6);
         WriteText(m, "hi");
         SetTextColours(m, 6, 0);
         WriteText(m, "!");
     },
     [](const VideoMemory& v) {
         // The first colour fills the low four bits and the second the high four: 0 on 6 gives
         // 0x60, and 6 on 0 gives 0x06.
         EXPECT_EQ(AttributeAt(v, 1, 1), 0x60);
         EXPECT_EQ(AttributeAt(v, 2, 1), 0x60);
         EXPECT_EQ(AttributeAt(v, 3, 1), 0x06);
         EXPECT_EQ(AttributeAt(v, 4, 1), 0x07);  // untouched cells keep the start-up attribute
     }},
    {"LineEndOnRowTwentyFiveScrollsWithABottomRowInTheCurrentAttribute",
     [](Machine& m) {
         WriteText(m, "top");
         WriteLineEnd(m);
         WriteText(m, "second");
         MoveCursor(m, 1, 25);
         WriteText(m, "bottom");
         // The colours change only after "bottom" is written, so the 0x60 expected on row 25 can
         // come only from the row the scroll adds.
         SetTextColours(m, 0, 6);
         WriteLineEnd(m);
     },
     [](const VideoMemory& v) {
         // "top" has scrolled off, "second" has moved from row 2 to row 1, and "bottom" from row
         // 25 to row 24.
         EXPECT_EQ(TextRow(v, 1), "second");
         EXPECT_EQ(TextRow(v, 24), "bottom");
         ExpectRowBlankIn(v, 25, 0x60);
         ExpectCursor(v, 1, 25);
     }},
    {"WritingPastTheLastCellScrolls",
     [](Machine& m) {
         MoveCursor(m, 80, 25);
         WriteText(m, "xy");
     },
     [](const VideoMemory& v) {
         // Filling the last cell scrolls at once: "x" is carried up to row 24 before "y" is
         // written in column 1 of the new bottom row.
         EXPECT_EQ(TextAt(v, 80, 24, 1), "x");
         EXPECT_EQ(TextRow(v, 25), "y");
         ExpectCursor(v, 2, 25);
     }},
    {"LineEndInTheMiddleMovesDownWithoutScrolling",
     [](Machine& m) {
         WriteText(m, "one");
         MoveCursor(m, 40, 10);
         WriteLineEnd(m);
     },
     [](const VideoMemory& v) {
         EXPECT_EQ(TextRow(v, 1), "one");
         ExpectCursor(v, 1, 11);
     }},
    {"SetTextModeClearsResetsTheAttributeAndLosesThePage",
     [](Machine& m) {
         // The pixel, the colours and the text are all set to something other than the start-up
         // state, so each check below fails if the mode switch leaves its part alone.
         SetGraphicsMode(m);
         PutPixel(m, 10, 10, 14);
         SetTextColours(m, 0, 6);
         WriteText(m, "old text");
         SetTextMode(m);
     },
     [](const VideoMemory& v) {
         EXPECT_EQ(v.mode, VideoMode::Text);
         EXPECT_EQ(v.attribute, 0x07);
         for (int row = 1; row <= kTextRows; ++row) ExpectRowBlankIn(v, row, 0x07);
         ExpectCursor(v, 1, 1);
         EXPECT_EQ(PixelAt(v, 10, 10), 0);
     }},
    {"ClearTextScreenUsesTheCurrentAttribute",
     [](Machine& m) {
         WriteText(m, "old text");
         MoveCursor(m, 30, 12);
         SetTextColours(m, 6, 0);
         ClearTextScreen(m);
     },
     [](const VideoMemory& v) {
         for (int row = 1; row <= kTextRows; ++row) ExpectRowBlankIn(v, row, 0x06);
         ExpectCursor(v, 1, 1);
     }},
    {"MoveCursorReachesTheLastCell", [](Machine& m) { MoveCursor(m, 80, 25); },
     [](const VideoMemory& v) { ExpectCursor(v, 80, 25); }},
    {"RunErrorReportIsWrittenAtTheCursorInTheCellsOwnColours",
     [](Machine& m) {
         SetTextColours(m, 6, 0);
         ClearTextScreen(m);
         MoveCursor(m, 1, 25);
         // The current attribute is made to differ from that of the cells already on screen, which
         // shows which of the two the report uses.
         SetTextColours(m, 0, 6);
         WriteRunErrorReport(m, "Runtime error 002 at 0002:001A.");
     },
     [](const VideoMemory& v) {
         EXPECT_EQ(TextRow(v, 24), "Runtime error 002 at 0002:001A.");
         // The cell keeps its 0x06 although the current attribute is 0x60. The report stands on
         // row 24 because its line end, written on row 25, scrolled the screen.
         EXPECT_EQ(AttributeAt(v, 1, 24), 0x06);
         EXPECT_EQ(TextRow(v, 25), "");
         ExpectCursor(v, 1, 25);
     }},
};

class ConsoleRules : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleRules, LeaveTheScreenAsExpected) {
    auto rig = MakeRig();
    GetParam().act(rig->machine);
    GetParam().check(rig->machine.video);
}

// The case name becomes part of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleRules, ::testing::ValuesIn(kConsoleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoveCursor, OutsideTheScreenLeavesTheCursor) {
    // Valid columns are 1 to 80 and rows 1 to 25. The first four pairs break one limit each, and
    // the last two break both.
    const struct { int column, row; } outside[] = {{81, 5}, {0, 5}, {5, 0}, {5, 26}, {-1, -1}, {200, 200}};
    auto rig = MakeRig();
    // Starting from (10, 12) tells an ignored move apart from one that goes home or stops at the
    // nearest edge.
    MoveCursor(rig->machine, 10, 12);
    for (const auto& place : outside) {
        MoveCursor(rig->machine, place.column, place.row);
        EXPECT_EQ(rig->machine.video.cursorColumn, 10) << place.column << ", " << place.row;
        EXPECT_EQ(rig->machine.video.cursorRow, 12) << place.column << ", " << place.row;
    }
}

TEST(WriteText, ShowsNoLaterThanTheNextWaitForInput) {
    auto rig = MakeRig(Script().key('x'));
    WriteText(rig->machine, "shown");
    // The text is not yet on the backend's screen: the machine hands its video memory over when it
    // next pumps input, even for a wait of 4 ms.
    EXPECT_EQ(TextRow(rig->backend.screen(), 1), "");
    rig->machine.pumpInput(std::chrono::milliseconds(4));
    EXPECT_EQ(TextRow(rig->backend.screen(), 1), "shown");
}

}  // namespace
}  // namespace starchart
