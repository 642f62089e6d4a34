#pragma once

#include <cstdint>
#include <string_view>

#include "machine/pc_keys.h"

namespace starchart {

// Where a key beyond the PC's acts. Every screen the program shows reads some keys and
// passes over the rest; an extra key may only be one its screen passes over, so that a user
// who never presses it sees the program as it always was.
enum class KeyScreen : std::uint8_t {
    Host,           // taken by the window and the web page before the program, on every screen
    Menu,           // the menu, moving the highlight
    MenuLine,       // the menu, typing a field's line
    ChartView,      // the chart, waiting for "C" or "M"
    CrosshairMode,  // the chart with the cross on it
    NameScreen,     // the star's name, waiting for "P"
};

// A key the program takes beyond the PC's: the key with its shift keys, its screen and what
// it does there.
struct ExtraKey {
    PcKey key;
    PcModifiers modifiers;
    KeyScreen screen;
    std::string_view action;
};

// Shift+F11's scan code, above those the keyboard read passes on: the machine takes it on
// every screen and turns night vision on or off (VideoMemory::nightVision).
inline constexpr std::uint8_t kNightVisionScanCode = 0x87;

// Every extra key, in one place (tests/app/extra_keys_test.cpp checks each against the keys
// its screen reads). A new key goes here first. FAITHFUL.md, "Extra keys".
inline constexpr ExtraKey kExtraKeys[] = {
    {PcKey::Enter, {.alt = true}, KeyScreen::Host, "full screen on or off"},
    {PcKey::F11, {}, KeyScreen::Host, "full screen on or off"},
    {PcKey::F12, {}, KeyScreen::Host, "a picture of the screen saved"},
    {PcKey::F5, {}, KeyScreen::ChartView, "constellation figures on or off"},
    {PcKey::F6, {}, KeyScreen::ChartView, "constellation and star names on or off"},
    {PcKey::F7, {}, KeyScreen::ChartView, "compass on or off"},
    {PcKey::F8, {}, KeyScreen::ChartView, "Sun, Moon and planets on or off"},
    {PcKey::F10, {}, KeyScreen::ChartView, "deep-sky objects on or off"},
    {PcKey::G, {.alt = true}, KeyScreen::ChartView, "coordinate grid on or off"},
    // Night vision (VideoMemory::nightVision): a code the basic keyboard read drops, which the
    // machine takes before the program does on every screen, in every backend.
    {PcKey::F11, {.shift = true}, KeyScreen::Menu, "night vision on or off"},
    {PcKey::F11, {.shift = true}, KeyScreen::MenuLine, "night vision on or off"},
    {PcKey::F11, {.shift = true}, KeyScreen::ChartView, "night vision on or off"},
    {PcKey::F11, {.shift = true}, KeyScreen::CrosshairMode, "night vision on or off"},
    {PcKey::F11, {.shift = true}, KeyScreen::NameScreen, "night vision on or off"},
    // Looking around and stepping the clock (options/look_around.h). Ctrl+Up and
    // Ctrl+Down give codes the basic keyboard read drops: the machine keeps them apart.
    {PcKey::Left, {.ctrl = true}, KeyScreen::ChartView, "the view turned left"},
    {PcKey::Right, {.ctrl = true}, KeyScreen::ChartView, "the view turned right"},
    {PcKey::Up, {.ctrl = true}, KeyScreen::ChartView, "the view raised"},
    {PcKey::Down, {.ctrl = true}, KeyScreen::ChartView, "the view lowered"},
    {PcKey::PageUp, {.ctrl = true}, KeyScreen::ChartView, "zoomed in a step"},
    {PcKey::PageDown, {.ctrl = true}, KeyScreen::ChartView, "zoomed out a step"},
    {PcKey::End, {.ctrl = true}, KeyScreen::ChartView, "the clock an hour later"},
    {PcKey::Home, {.ctrl = true}, KeyScreen::ChartView, "the clock an hour earlier"},
    // The telescope (--telescope, app/telescope_control.h): codes the basic keyboard read
    // drops, which the telescope takes before the program does on every screen.
    {PcKey::Insert, {.ctrl = true}, KeyScreen::CrosshairMode, "the telescope sent to what the cross names"},
    {PcKey::Insert, {.ctrl = true}, KeyScreen::NameScreen, "the telescope sent to the star named"},
    {PcKey::Delete, {.ctrl = true}, KeyScreen::Menu, "the telescope stopped"},
    {PcKey::Delete, {.ctrl = true}, KeyScreen::MenuLine, "the telescope stopped"},
    {PcKey::Delete, {.ctrl = true}, KeyScreen::ChartView, "the telescope stopped"},
    {PcKey::Delete, {.ctrl = true}, KeyScreen::CrosshairMode, "the telescope stopped"},
    {PcKey::Delete, {.ctrl = true}, KeyScreen::NameScreen, "the telescope stopped"},
};

// The basic keyboard read drops every extended code above this one.
inline constexpr std::uint8_t kHighestBasicScanCode = 0x84;

// The codes above 84h of the table's keys that the keyboard hands on to the machine instead
// of dropping them: night vision's Shift+F11, which the machine takes itself, the chart
// view's Ctrl+Up and Ctrl+Down, which the machine keeps among its extras, and the telescope's
// Ctrl+Insert and Ctrl+Delete. The program's own keyboard read still drops them.
// tests/app/extra_keys_test.cpp checks them against the table.
inline constexpr std::uint8_t kExtraCodesAboveBasicRead[] = {kNightVisionScanCode, 0x8D, 0x91, 0x92, 0x93};

constexpr bool IsExtraKeyAboveBasicRead(std::uint8_t scanCode) {
    for (const std::uint8_t code : kExtraCodesAboveBasicRead) {
        if (code == scanCode) return true;
    }
    return false;
}

}  // namespace starchart
