#include "host/terminal/terminal_abilities.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace starchart {
namespace {

TerminalAbilities AbilitiesFrom(const std::vector<TerminalInput>& answers) {
    AbilityAnswers collected;
    for (const TerminalInput& answer : answers) collected.take(answer);
    EXPECT_TRUE(collected.complete());
    return collected.abilities();
}

TEST(TerminalAbilities, ComeFromTheTerminalsAnswers) {
    // A VT102-like terminal answers the device attributes alone: symbols.
    EXPECT_EQ(AbilitiesFrom({DeviceAttributesReply{{6}}}).pixels, PixelProtocol::None);
    // Attribute 4 is sixel graphics.
    TerminalAbilities sixel = AbilitiesFrom(
        {CellSizeReply{20, 10}, ModeReply{1016, 2}, DeviceAttributesReply{{62, 4, 22}}});
    EXPECT_EQ(sixel.pixels, PixelProtocol::Sixel);
    EXPECT_EQ(sixel.cellWidth, 10);
    EXPECT_EQ(sixel.cellHeight, 20);
    EXPECT_TRUE(sixel.mouseInPixels);
    // A kitty answer before the device attributes wins over sixel.
    EXPECT_EQ(AbilitiesFrom({KittyGraphicsReply{true}, DeviceAttributesReply{{62, 4}}}).pixels, PixelProtocol::Kitty);
    EXPECT_EQ(AbilitiesFrom({KittyGraphicsReply{false}, DeviceAttributesReply{{62}}}).pixels, PixelProtocol::None);
    // A mode the terminal does not know (0) or cannot change (4) is not there.
    EXPECT_FALSE(AbilitiesFrom({ModeReply{1016, 0}, DeviceAttributesReply{{1}}}).mouseInPixels);
    EXPECT_FALSE(AbilitiesFrom({ModeReply{1016, 4}, DeviceAttributesReply{{1}}}).mouseInPixels);
    EXPECT_FALSE(AbilitiesFrom({ModeReply{2026, 2}, DeviceAttributesReply{{1}}}).mouseInPixels);
}

// A cell size no terminal has is no cell size: the pictures would be sized by it.
TEST(TerminalAbilities, AnAbsurdCellSizeIsIgnored) {
    struct Case {
        CellSizeReply reply;
        int width, height;  // as taken
    };
    for (const Case& c : {Case{{99999, 99999}, 0, 0}, Case{{20, 100000}, 0, 0}, Case{{0, 10}, 0, 0},
                          Case{{257, 10}, 0, 0}, Case{{256, 1}, 1, 256}, Case{{16, 8}, 8, 16}}) {
        const TerminalAbilities taken = AbilitiesFrom({c.reply, DeviceAttributesReply{{62, 4}}});
        EXPECT_EQ(taken.cellWidth, c.width) << c.reply.height << ";" << c.reply.width;
        EXPECT_EQ(taken.cellHeight, c.height) << c.reply.height << ";" << c.reply.width;
    }
}

TEST(TerminalAbilities, WaitForTheDeviceAttributes) {
    AbilityAnswers answers;
    answers.take(KittyGraphicsReply{true});
    answers.take(KeyEvent{'a', 0});
    EXPECT_FALSE(answers.complete());
    answers.take(DeviceAttributesReply{{1, 2}});
    EXPECT_TRUE(answers.complete());
    answers.take(DeviceAttributesReply{{62, 4}});  // late answers change nothing
    EXPECT_EQ(answers.abilities().pixels, PixelProtocol::Kitty);
}

TEST(TerminalAbilities, MouseReportingGoesByTheTerminalsFamily) {
    for (std::string_view term :
         {"xterm", "xterm-256color", "xterm-kitty", "screen", "screen.xterm-256color", "tmux-256color",
          "rxvt-unicode-256color", "alacritty", "foot", "st-256color", "wezterm", "vte-256color", "putty"}) {
        EXPECT_TRUE(TerminalReportsMouse(term)) << term;
    }
    for (std::string_view term : {"", "dumb", "vt100", "vt220", "linux", "ansi", "sterm", "xtermish", "eterm-color"}) {
        EXPECT_FALSE(TerminalReportsMouse(term)) << term;
    }
}

}  // namespace
}  // namespace starchart
