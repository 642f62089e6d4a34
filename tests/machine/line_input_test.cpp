/*
 * Checks typing a whole line: which keys edit it, what is echoed and what ReadLine returns. The
 * table cases read their lines on one machine, because the recall keys draw on what its line
 * buffer still holds from before. The separate tests cover length limits, colours, erasing across
 * rows and scrolls, the typing flag and a leftover scan code.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/console.h"
#include "machine_rig.h"
#include "text/fixed_text.h"

namespace starchart {
namespace {

constexpr const char* kPrompt = "p> ";

// The lines are typed one after another behind a prompt on row 5; the screen row shows
// what the last one left there.
struct LineCase {
    const char* name;
    Script keys;
    // One ReadLine call is made for each entry, so the script needs exactly one Enter for each.
    std::vector<std::string> lines;
    // Trailing blanks are dropped, which is why an empty line shows as "p>" without the prompt's
    // space.
    std::string lastRow;
};

// Recall goes by position, not from the start of the old line. With "hello" before and "ab" typed,
// Ctrl+F continues at the third character and gives "abllo". After the shorter line "ab" there is
// nothing beyond position two, so "ab" stays. Erasing leaves the characters in the buffer: "abc"
// cut back to "a" gets "bc" back.
std::vector<LineCase> LineCases() {
    return {
        {"EnterAloneGivesAnEmptyLine", Script().enter(), {""}, "p>"},
        {"PrintableCharactersAreStoredAndEchoed", Script().type("45.5").enter(), {"45.5"}, "p> 45.5"},
        {"BackspaceErasesTheLastCharacter", Script().type("abc").backspace().type("d").enter(), {"abd"}, "p> abd"},
        {"CtrlSErasesLikeBackspace", Script().type("abc").ctrl('S').enter(), {"ab"}, "p> ab"},
        {"BackspaceOnAnEmptyLineDoesNothing", Script().backspace().backspace().type("a").enter(), {"a"}, "p> a"},
        {"EscErasesTheWholeLine", Script().type("abc").escape().type("x").enter(), {"x"}, "p> x"},
        {"CtrlAErasesTheWholeLine", Script().type("abc").ctrl('A').enter(), {""}, "p>"},
        // The right arrow's scan code is "M", Delete's is "S": neither may turn into text.
        {"ExtendedKeysDoNothing",
         Script().type("a").up().down().left().right().del().functionKey(1).functionKey(10).type("b").enter(),
         {"ab"},
         "p> ab"},
        {"OtherControlCharactersDoNothing",
         Script().type("a").key(0x09).ctrl('Z').ctrl('B').ctrl('Q').key(0x0A).type("b").enter(),
         {"ab"},
         "p> ab"},
        {"CtrlDWithNothingTypedBeforeDoesNothing", Script().ctrl('D').ctrl('F').type("a").enter(), {"a"}, "p> a"},
        {"CtrlDRecallsOneCharacterOfTheLineBefore",
         Script().type("hello").enter().ctrl('D').ctrl('D').enter(),
         {"hello", "he"},
         "p> he"},
        {"CtrlFRecallsTheRestOfTheLineBefore",
         Script().type("hello").enter().type("ab").ctrl('F').enter(),
         {"hello", "abllo"},
         "p> abllo"},
        {"RecallStopsAtTheEndOfTheLineBefore",
         Script().line("hello").line("ab").ctrl('F').enter(),
         {"hello", "ab", "ab"},
         "p> ab"},
        {"ErasedCharactersCanBeRecalled",
         Script().type("abc").backspace().backspace().ctrl('F').enter(),
         {"abc"},
         "p> abc"},
    };
}

class LineEditing : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEditing, StoresAndShowsTheLine) {
    const LineCase& c = GetParam();
    auto rig = MakeRig(c.keys);
    Machine& machine = rig->machine;
    for (const std::string& expected : c.lines) {
        MoveCursor(machine, 1, 5);
        // Without the blanks, the end of a longer line before would remain: "he" typed over
        // "hello" would still read "hello". Eighty characters also wrap the cursor to row 6, so it
        // has to be moved back before the prompt.
        WriteText(machine, std::string(80, ' '));
        MoveCursor(machine, 1, 5);
        WriteText(machine, kPrompt);
        EXPECT_EQ(ReadLine(machine), expected);
        EXPECT_EQ(machine.video.cursorColumn, 1);  // Enter writes a line end
        EXPECT_EQ(machine.video.cursorRow, 6);
    }
    EXPECT_EQ(TextRow(machine.video, 5), c.lastRow);
    // Every scripted step has been used, so no read ended early and left keys behind.
    EXPECT_EQ(rig->backend.stepsLeft(), 0u);
    EXPECT_FALSE(machine.video.awaitingTypedInput);
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditing, ::testing::ValuesIn(LineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadLineInto, KeepsTheFirstCapacityCharacters) {
    auto rig = MakeRig(Script().type("abcdef").enter().enter());
    FixedText<4> field("old");
    ReadLineInto(rig->machine, field);
    EXPECT_EQ(field, "abcd");
    EXPECT_EQ(TextRow(rig->machine.video, 1), "abcdef");  // the whole line was echoed
    // The second Enter gives an empty line, which replaces the field's text instead of leaving
    // "abcd" there.
    ReadLineInto(rig->machine, field);
    EXPECT_EQ(field, "");
}

TEST(ReadLine, TheHundredAndTwentySeventhCharacterIsNeitherStoredNorEchoed) {
    auto rig = MakeRig(Script().type(std::string(126, 'a')).type("bc").enter());
    Machine& machine = rig->machine;
    EXPECT_EQ(ReadLine(machine), std::string(126, 'a'));
    // The 126 stored characters fill row 1 with 80 and row 2 with 46. "b" and "c" would show
    // behind them if they were echoed.
    EXPECT_EQ(TextRow(machine.video, 1), std::string(80, 'a'));
    EXPECT_EQ(TextRow(machine.video, 2), std::string(46, 'a'));
    // The line end takes the two places after the last character, so a full line uses the buffer
    // up to index 127.
    EXPECT_EQ(machine.lineBuffer[126], 0x0D);
    EXPECT_EQ(machine.lineBuffer[127], 0x0A);
}

TEST(ReadLine, EchoesInTheCurrentAttribute) {
    auto rig = MakeRig(Script().type("ab").backspace().enter());
    SetTextColours(rig->machine, 0, 6);
    ReadLine(rig->machine);
    EXPECT_EQ(AttributeAt(rig->machine.video, 1, 1), 0x60);
    EXPECT_EQ(rig->machine.video.cell(2, 1), (TextCell{' ', 0x60}));  // erased with a highlighted blank
}

TEST(ReadLine, ErasingGoesBackOverARowBoundary) {
    // A prompt and 126 characters wrap from row 24 onto row 25.
    auto rig = MakeRig(Script().type(std::string(126, 'x')).escape().type("ok").enter());
    // Three prompt characters and 126 typed ones fill 80 cells of row 24 and 49 of row 25. Escape
    // must step back from column 1 of row 25 to column 80 of row 24 and stop at the prompt. The
    // closing Enter is then typed on row 24, so nothing scrolls before the checks.
    Machine& machine = rig->machine;
    MoveCursor(machine, 1, 24);
    WriteText(machine, kPrompt);
    EXPECT_EQ(ReadLine(machine), "ok");
    EXPECT_EQ(TextRow(machine.video, 24), "p> ok");
    EXPECT_EQ(TextRow(machine.video, 25), "");
}

TEST(ReadLine, ErasingAfterTheEchoScrolledFollowsTheScrolledText) {
    // On row 25 the wrapped echo scrolls the screen: the prompt moves up to row 24.
    Script keys;
    keys.type(std::string(126, 'x')).capture("typed");
    // Of the 80 erased characters 49 stand on row 25 and 31 on row 24, so the erasing has to cross
    // the boundary at its place after the scroll.
    for (int i = 0; i < 80; ++i) keys.backspace();
    keys.capture("erased").enter();
    auto rig = MakeRig(keys);
    Machine& machine = rig->machine;
    MoveCursor(machine, 1, 25);
    WriteText(machine, kPrompt);
    EXPECT_EQ(ReadLine(machine), std::string(46, 'x'));

    const VideoMemory& typed = rig->backend.capture("typed");
    // The prompt takes three of the 80 columns, leaving 77 for the first part of the text and 49
    // for row 25.
    EXPECT_EQ(TextRow(typed, 24), std::string(kPrompt) + std::string(77, 'x'));
    EXPECT_EQ(TextRow(typed, 25), std::string(49, 'x'));
    const VideoMemory& erased = rig->backend.capture("erased");
    EXPECT_EQ(TextRow(erased, 24), std::string(kPrompt) + std::string(46, 'x'));
    EXPECT_EQ(TextRow(erased, 25), "");
    // Three prompt characters and the 46 left over put the cursor in column 50.
    EXPECT_EQ(erased.cursorColumn, 50);
    EXPECT_EQ(erased.cursorRow, 24);
}

TEST(ReadLine, ShowsTheCursorWhileALineIsTyped) {
    auto rig = MakeRig(Script().type("a").capture("typing").enter());
    EXPECT_FALSE(rig->machine.video.awaitingTypedInput);
    ReadLine(rig->machine);
    // The flag is set only while ReadLine runs, so a capture in the middle of typing is needed to
    // see it.
    EXPECT_TRUE(rig->backend.capture("typing").awaitingTypedInput);
    EXPECT_FALSE(rig->machine.video.awaitingTypedInput);
}

TEST(ReadLine, DropsAPendingScanCodeFirst) {
    auto rig = MakeRig(Script().type("a").enter());
    rig->machine.pendingScanCode = 0x4D;  // "M", left over from an extended key
    // Taken as a typed character, the leftover code would make the line "Ma".
    EXPECT_EQ(ReadLine(rig->machine), "a");
}

}  // namespace
}  // namespace starchart
