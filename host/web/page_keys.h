#pragma once

#include <cstdint>
#include <string_view>

#include "machine/machine.h"

namespace starchart {

// A key press on the page as the browser reports it: KeyboardEvent.code names the physical
// key, KeyboardEvent.key what the layout makes of it.
struct PageKeyPress {
    std::string_view code;
    std::string_view key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;       // the Alt key itself, not AltGr
    bool altGraph = false;  // AltGr, which types characters on many layouts
    bool numLock = false;
};

enum class PageKeyAction : std::uint8_t {
    Ignore,            // no DOS key, or one the program's keyboard read would drop
    Deliver,           // the key in DOS form
    Break,             // Ctrl+Break or Ctrl+C
    ToggleFullScreen,  // the page's own keys, as the window has them
    SavePicture,
};

struct PageKeyTranslation {
    PageKeyAction action = PageKeyAction::Ignore;
    KeyEvent key{};  // for Deliver
    friend bool operator==(const PageKeyTranslation&, const PageKeyTranslation&) = default;
};

// Translates a key press as the window does, through the PC key table: extended keys, the
// control characters, Enter, Backspace, Tab and Esc by physical key; characters from what
// the layout types (a key press whose code the page does not know, such as a phone
// keyboard's, types its character too). F11 and Alt+Enter toggle full screen, F12 saves a
// picture of the screen.
PageKeyTranslation TranslatePageKey(const PageKeyPress& press);

}  // namespace starchart
