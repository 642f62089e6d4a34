#pragma once

#include <cstdint>
#include <optional>

#include "machine/machine.h"

namespace starchart {

// The keys of the PC keyboard, by their place on it (the US layout names them). A backend
// finds the key its host reports and lets PcKeyPress say what the PC makes of it, so every
// backend types the same codes.
enum class PcKey : std::uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Digit0,
    Minus,
    Equals,
    LeftBracket,
    Backslash,
    RightBracket,
    Enter,
    Backspace,
    Tab,
    Escape,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Home,
    Up,
    PageUp,
    Left,
    Right,
    End,
    Down,
    PageDown,
    Insert,
    Delete,
    Keypad7,
    Keypad8,
    Keypad9,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad0,
    KeypadPeriod,
    KeypadEnter,
    Pause,  // Break with Ctrl
};

// The shift keys held with a key, and the Num Lock state. Alt is the PC's Alt: a host whose
// right Alt is AltGr leaves it out for the keys that type characters.
struct PcModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool numLock = false;
};

// The keys that type characters (letters, digits and the punctuation Ctrl makes control
// characters of): alone or with Shift they come through the host's text input instead.
bool TypesCharacters(PcKey key);

// What the program gets from a key press: a key in the form the PC keyboard read gives it
// (an extended key as character 0 and its scan code), Ctrl-Break (Ctrl+Break and Ctrl+C), or
// nothing where the PC has no code for the combination or the keyboard read the program
// relies on drops it, and for the characters typed through the text input. Of the codes that
// read drops, the extra keys (machine/extra_keys.h) come through: the machine keeps them
// apart for the chart view.
std::optional<InputEvent> PcKeyPress(PcKey key, PcModifiers modifiers);

// The key that types this character on the US layout (a letter in either case, a digit, or
// - = [ \ ]), for hosts that report characters rather than keys.
std::optional<PcKey> PcKeyTyping(char character);

}  // namespace starchart
