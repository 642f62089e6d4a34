/*
 * Plays scripted input to the keyboard and console routines and checks what they return, show and
 * leave behind. MakeRig joins a Machine to a backend that hands out the steps of a Script.
 * IsKeyWaiting takes in input without consuming keys, and ReadKeystroke consumes them, waiting
 * when there are none. A break taken in only sets a flag, which ends the program at the next key
 * read or console write, while a close request ends even a poll. EndingOf catches such an ending
 * so that its kind and exit code can be checked.
 */
#include <string>

#include <gtest/gtest.h>

#include "machine/console.h"
#include "machine/keyboard.h"
#include "machine_rig.h"

namespace starchart {
namespace {

TEST(ReadKeystroke, GivesAnExtendedKeyAsZeroThenItsScanCodeWithoutWaiting) {
    auto rig = MakeRig(Script().up().idle());
    Machine& machine = rig->machine;
    EXPECT_EQ(ReadKeystroke(machine), 0);
    // Counted after the first read: the scan code must already be in hand by then, so the second
    // read may not wait again.
    const int waits = rig->backend.waitCount();
    EXPECT_TRUE(IsKeyWaiting(machine));
    EXPECT_EQ(ReadKeystroke(machine), 0x48);
    EXPECT_EQ(rig->backend.waitCount(), waits);
    EXPECT_FALSE(IsKeyWaiting(machine));
}

TEST(ReadKeystroke, GivesCharactersInTheOrderTyped) {
    auto rig = MakeRig(Script().type("aZ").enter());
    EXPECT_EQ(ReadKeystroke(rig->machine), 'a');
    EXPECT_EQ(ReadKeystroke(rig->machine), 'Z');
    EXPECT_EQ(ReadKeystroke(rig->machine), 0x0D);
}

TEST(ReadKeystroke, WaitsThroughWaitsThatBringNothing) {
    auto rig = MakeRig(Script().idle(3).mouseTo(8, 8).key('k'));
    EXPECT_EQ(ReadKeystroke(rig->machine), 'k');
    // Three idle waits, one that brings only the mouse and one that brings the key.
    EXPECT_EQ(rig->backend.waitCount(), 5);
}

TEST(ReadKeystroke, NeverSeesTheExtendedKeysAboveEightyFourHex) {
    // F11 and F12 (85h, 86h) are left to the backends; F10 (44h) and Ctrl+PgUp (84h) arrive.
    auto rig = MakeRig(Script().extended(0x85).extended(0x86).extended(0x84).functionKey(10));
    // The two dropped keys leave no trace, not even their leading zero, so the first pair read is
    // already that of 84h.
    EXPECT_EQ(ReadKeystroke(rig->machine), 0);
    EXPECT_EQ(ReadKeystroke(rig->machine), 0x84);
    EXPECT_EQ(ReadKeystroke(rig->machine), 0);
    EXPECT_EQ(ReadKeystroke(rig->machine), 0x44);
}

TEST(ReadKeystroke, LeavesTheExtrasToTheChartView) {
    // Ctrl+Up and Ctrl+Down (8Dh, 91h) and the wheel are kept apart, where no read of the
    // program finds them; F11 (85h) is no extra and is dropped.
    auto rig = MakeRig(Script().extended(0x8D).wheel(-2).extended(0x85).extended(0x91).key('k'));
    EXPECT_EQ(ReadKeystroke(rig->machine), 'k');
    EXPECT_EQ(rig->machine.extraKeys, (std::deque<std::uint8_t>{0x8D, 0x91}));
    EXPECT_EQ(rig->machine.wheelNotches, -2);
}

// The first poll uses up the idle step and the second takes in the key; the third finds the same
// key still there, and the read then gets it.
TEST(IsKeyWaiting, ConsumesNothing) {
    auto rig = MakeRig(Script().idle().key('q'));
    EXPECT_FALSE(IsKeyWaiting(rig->machine));
    EXPECT_TRUE(IsKeyWaiting(rig->machine));
    EXPECT_TRUE(IsKeyWaiting(rig->machine));
    EXPECT_EQ(ReadKeystroke(rig->machine), 'q');
}

// The break arrives while the program only asks whether a key waits, with "z" typed after
// it; it is acted on at the next key read or console write.
Script BreakThenKey() { return Script().ctrlBreak().key('z'); }

// Each poll takes in one step of the script, so it needs two to bring in the break and then the
// key. The flag must still be set afterwards, as the callers go on to test where it is acted on.
void TakeInBreakAndKey(MachineRig& rig) {
    EXPECT_FALSE(IsKeyWaiting(rig.machine));  // the break: no key, and not acted on here
    EXPECT_TRUE(IsKeyWaiting(rig.machine));
    EXPECT_TRUE(rig.machine.breakRequested);
}

// Besides the ending itself, checks that the keys typed are thrown away and that the flag is
// cleared, so one break is acted on once.
void ExpectBreakEnding(const std::optional<ProgramEnd>& end, const MachineRig& rig) {
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), ProgramEnd::Kind::Break);
    EXPECT_EQ(end->exitCode(), 255);
    EXPECT_TRUE(end->report().empty());
    EXPECT_TRUE(rig.machine.keyBuffer.empty());
    EXPECT_FALSE(rig.machine.breakRequested);
}

TEST(CtrlBreak, AtAKeyReadDropsTheKeysWritesCaretCAndEndsWith255) {
    auto rig = MakeRig(BreakThenKey());
    // Puts the cursor at column 10, which is why nine blanks come before the ^C.
    MoveCursor(rig->machine, 10, 3);
    TakeInBreakAndKey(*rig);
    ExpectBreakEnding(EndingOf([&] { ReadKeystroke(rig->machine); }), *rig);
    EXPECT_EQ(TextRow(rig->machine.video, 3), std::string(9, ' ') + "^C");
    EXPECT_EQ(rig->machine.video.cursorColumn, 1);
    EXPECT_EQ(rig->machine.video.cursorRow, 4);
}

TEST(CtrlBreak, WhileAKeyReadWaits) {
    auto rig = MakeRig(Script().idle().ctrlBreak().key('z'));
    ExpectBreakEnding(EndingOf([&] { ReadKeystroke(rig->machine); }), *rig);
    // The break ends the read at once, so the step with "z" stays in the script. In the test above
    // it had already been taken in and was dropped from the buffer.
    EXPECT_EQ(rig->backend.stepsLeft(), 1u);  // the key after the break is never read
}

TEST(CtrlBreak, AtAConsoleWriteWritesCaretCInsteadOfTheText) {
    auto rig = MakeRig(BreakThenKey());
    TakeInBreakAndKey(*rig);
    ExpectBreakEnding(EndingOf([&] { WriteText(rig->machine, "hello"); }), *rig);
    EXPECT_EQ(TextRow(rig->machine.video, 1), "^C");
    EXPECT_EQ(rig->machine.video.cursorRow, 2);
}

TEST(CtrlBreak, AtALineEnd) {
    auto rig = MakeRig(BreakThenKey());
    // Written before the break is taken in; afterwards this write would itself end the program.
    WriteText(rig->machine, "abc");
    TakeInBreakAndKey(*rig);
    ExpectBreakEnding(EndingOf([&] { WriteLineEnd(rig->machine); }), *rig);
    EXPECT_EQ(TextRow(rig->machine.video, 1), "abc^C");
}

TEST(CtrlBreak, DuringLineInputEndsBehindTheTypedText) {
    auto rig = MakeRig(Script().type("ab").ctrlBreak().type("cd").enter());
    WriteText(rig->machine, "p> ");
    ExpectBreakEnding(EndingOf([&] { ReadLine(rig->machine); }), *rig);
    EXPECT_EQ(TextRow(rig->machine.video, 1), "p> ab^C");
    EXPECT_EQ(rig->machine.video.cursorRow, 2);
    // Must be reset although ReadLine is left early by the break and not by Enter.
    EXPECT_FALSE(rig->machine.video.awaitingTypedInput);
    // Each typed character is a step of its own: c, d and Enter remain.
    EXPECT_EQ(rig->backend.stepsLeft(), 3u);
}

// With the break still pending, neither call ends the program: the report appears in full, without
// ^C, and the "z" stays in the buffer.
TEST(CtrlBreak, IsNotActedOnByIsKeyWaitingOrTheErrorReport) {
    auto rig = MakeRig(BreakThenKey());
    TakeInBreakAndKey(*rig);
    EXPECT_FALSE(EndingOf([&] {
                     IsKeyWaiting(rig->machine);
                     WriteRunErrorReport(rig->machine, "Runtime error 101 at 0002:0040.");
                 }).has_value());
    EXPECT_EQ(TextRow(rig->machine.video, 1), "Runtime error 101 at 0002:0040.");
    EXPECT_EQ(rig->machine.keyBuffer.size(), 1u);
}

TEST(CloseRequest, EndsAWaitingReadWith255) {
    auto rig = MakeRig(Script().close().key('x'));
    const auto end = EndingOf([&] { ReadKeystroke(rig->machine); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), ProgramEnd::Kind::Closed);
    EXPECT_EQ(end->exitCode(), 255);
    // Shows that the close request ended the read, and not a script that had run out of steps.
    EXPECT_FALSE(rig->backend.ranOutOfScript());
}

// Unlike a break, which a poll only notes, a close request ends the program from the poll itself.
TEST(CloseRequest, EndsAPollToo) {
    auto rig = MakeRig(Script().close());
    const auto end = EndingOf([&] { IsKeyWaiting(rig->machine); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), ProgramEnd::Kind::Closed);
}

}  // namespace
}  // namespace starchart
