#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

#include "machine/machine.h"

namespace starchart {

// What a key press in the window means.
enum class KeyAction : std::uint8_t {
    Ignore,            // no DOS key, or one the program's keyboard read would drop
    Deliver,           // the key in DOS form
    Break,             // Ctrl+Break or Ctrl+C
    ToggleFullScreen,  // the window's own hot keys, never seen by the program
    SaveScreenshot,
};

struct KeyTranslation {
    KeyAction action = KeyAction::Ignore;
    KeyEvent key{};
    // Ctrl or Alt was held: a text input the same press brings is not typed.
    bool swallowsText = false;
    friend bool operator==(const KeyTranslation&, const KeyTranslation&) = default;
};

// Translates a key press: extended keys by physical key, the control characters, Enter,
// Backspace, Tab and Esc, and the hot keys (Alt+Enter and F11 full screen, F12 screenshot).
// Printable characters come from the text input instead (TextToCodePage437).
KeyTranslation TranslateKeyPress(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers);

}  // namespace starchart
