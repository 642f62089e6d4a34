/*
 * Checks the scripted backend and the helpers that the other tests rely on: how a script feeds
 * input, when captures are taken, what counts as a screen change and how the end of a program is
 * recorded. A script advances as the machine waits for input, so the order of writes and reads in
 * a test decides what each capture holds.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "machine/console.h"
#include "machine/graphics.h"
#include "machine/keyboard.h"
#include "machine_rig.h"

namespace starchart {
namespace {

TEST(HeadlessBackend, ARunawayProgramEndsWith255WhenTheScriptRunsOut) {
    auto rig = MakeRig(Script().key('a'));
    const auto end = EndingOf([&] {
        // The loop has no exit of its own. Once "a" is used up, a later read finds the script
        // empty and throws the ProgramEnd that EndingOf catches.
        for (;;) ReadKeystroke(rig->machine);
    });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind(), ProgramEnd::Kind::Closed);
    EXPECT_EQ(end->exitCode(), 255);
    EXPECT_TRUE(rig->backend.ranOutOfScript());
}

TEST(HeadlessBackend, CapturesTheScreenAsShownAtTheNextWait) {
    // A capture is taken at the wait that follows it in the script. "start" therefore belongs to
    // the first read, and "after one" to the second, when the new text, mode and pixel are in
    // place.
    auto rig = MakeRig(Script().capture("start").key('1').capture("after one").key('2'));
    Machine& machine = rig->machine;
    WriteText(machine, "first");
    ReadKeystroke(machine);
    WriteText(machine, " second");
    SetGraphicsMode(machine);
    PutPixel(machine, 319, 199, 9);
    ReadKeystroke(machine);

    EXPECT_EQ(TextRow(rig->backend.capture("start"), 1), "first");
    EXPECT_EQ(rig->backend.capture("start").mode, VideoMode::Text);
    const VideoMemory& later = rig->backend.capture("after one");
    // Switching to graphics keeps the text cells, so row 1 can still be read.
    EXPECT_EQ(TextRow(later, 1), "first second");
    EXPECT_EQ(later.mode, VideoMode::Graphics);
    EXPECT_EQ(PixelAt(later, 319, 199), 9);
    EXPECT_THROW(rig->backend.capture("never"), std::out_of_range);
}

TEST(HeadlessBackend, KeepsTheFinalScreenAndCapturesLeftAtTheEnd) {
    auto rig = MakeRig(Script().key('q').capture("end"));
    ReadKeystroke(rig->machine);
    WriteText(rig->machine, "bye");
    // No wait comes after the "q" is read, so the "end" capture is still open here. Ending the
    // program takes it from the final screen.
    rig->backend.programEnded(rig->machine.video, 0, false);
    EXPECT_TRUE(rig->backend.ended());
    EXPECT_EQ(rig->backend.exitCode(), 0);
    EXPECT_FALSE(rig->backend.endedWithRunError());
    EXPECT_EQ(TextRow(rig->backend.finalScreen(), 1), "bye");
    EXPECT_EQ(TextRow(rig->backend.capture("end"), 1), "bye");
    EXPECT_FALSE(rig->backend.ranOutOfScript());
}

TEST(HeadlessBackend, SeesEveryChangeAndNothingElse) {
    auto rig = MakeRig(Script().idle(4));
    Machine& machine = rig->machine;
    machine.pumpInput(std::chrono::milliseconds(4));  // the first screen
    EXPECT_EQ(rig->backend.presentCount(), 1);
    machine.pumpInput(std::chrono::milliseconds(4));
    EXPECT_EQ(rig->backend.presentCount(), 1);
    WriteText(machine, "a");
    // A wait of zero still shows a changed screen. The count goes from 1 to 2 for "a" and to 3 for
    // "b", while the unchanged screen above added nothing.
    machine.pumpInput(std::chrono::milliseconds(0));
    WriteText(machine, "b");
    machine.pumpInput(std::chrono::milliseconds(0));
    EXPECT_EQ(rig->backend.presentCount(), 3);
    EXPECT_EQ(TextRow(rig->backend.screen(), 1), "ab");
}

TEST(Script, WritesKeysInDosForm) {
    auto rig = MakeRig(Script().ctrl('d').ctrl('F').functionKey(9).del().escape().backspace());
    // Ctrl with a letter gives its place in the alphabet in either case: D is 4, F is 6. F9 and
    // Delete take two reads each, a zero and then the scan code.
    const std::uint8_t expected[] = {0x04, 0x06, 0, 0x43, 0, 0x53, 0x1B, 0x08};
    for (std::uint8_t character : expected) EXPECT_EQ(ReadKeystroke(rig->machine), character);
    EXPECT_THROW(Script().ctrl('1'), std::invalid_argument);
    EXPECT_THROW(Script().functionKey(11), std::invalid_argument);
}

TEST(ScreenReading, GivesRowsSlicesAttributesAndPixels) {
    VideoMemory video;
    video.cell(1, 2) = {'h', 0x60};
    video.cell(2, 2) = {'i', 0x06};
    // The page is stored row by row from zero, so this is pixel (7, 5), whereas text cells count
    // from 1.
    video.page[5 * kScreenWidth + 7] = 12;
    EXPECT_EQ(TextRow(video, 2), "hi");
    // TextAt keeps trailing blanks, which TextRow drops, and stops at the right edge: five cells
    // asked for from column 79 give two.
    EXPECT_EQ(TextAt(video, 2, 2, 3), "i  ");
    EXPECT_EQ(TextAt(video, 79, 2, 5), "  ");
    EXPECT_EQ(AttributeAt(video, 1, 2), 0x60);
    EXPECT_EQ(PixelAt(video, 7, 5), 12);
    EXPECT_EQ(ScreenText(video).substr(0, 4), "\nhi\n");
    EXPECT_THROW(TextRow(video, 26), std::out_of_range);
    EXPECT_THROW(PixelAt(video, 320, 0), std::out_of_range);
}

}  // namespace
}  // namespace starchart
