/*
 * Checks the mouse reset and status reads with and without a pointer. Each status read takes in
 * one script step, and buttons and position keep their values until a later step changes them.
 */
#include <gtest/gtest.h>

#include "machine/mouse.h"
#include "machine_rig.h"

namespace starchart {
namespace {

TEST(ResetMouse, TellsWhetherThereIsAPointer) {
    EXPECT_EQ(ResetMouse(MakeRig(Script(), true)->machine), 0xFF);
    EXPECT_EQ(ResetMouse(MakeRig(Script(), false)->machine), 0x00);
    // A machine with no backend at all also answers that there is no pointer.
    Machine alone;
    EXPECT_EQ(ResetMouse(alone), 0x00);
}

TEST(ReadMouseStatus, FollowsTheScriptedMouseOneStepPerRead) {
    auto rig = MakeRig(Script().mouseToPixel(10, 20).press().idle().mouseTo(-8, 250).buttons(3).release(), true);
    const struct {
        std::uint16_t buttons;
        std::int16_t horizontal, vertical;
    } expected[] = {{0, 40, 20}, {1, 40, 20}, {1, 40, 20}, {1, -8, 250}, {3, -8, 250}, {0, -8, 250}};
    for (const auto& status : expected) {
        const MouseStatus read = ReadMouseStatus(rig->machine);
        EXPECT_EQ(read.buttons, status.buttons);
        EXPECT_EQ(read.horizontal, status.horizontal);
        EXPECT_EQ(read.vertical, status.vertical);
    }
}

TEST(ReadMouseStatus, WithoutAPointerStaysAtRest) {
    auto rig = MakeRig(Script().key('a'));
    const MouseStatus read = ReadMouseStatus(rig->machine);
    EXPECT_EQ(read.buttons, 0);
    EXPECT_EQ(read.horizontal, 0);
    EXPECT_EQ(read.vertical, 0);
    EXPECT_EQ(rig->machine.keyBuffer.size(), 1u);  // a key typed meanwhile waits to be read
}

}  // namespace
}  // namespace starchart
