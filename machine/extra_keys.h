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
};

}  // namespace starchart
