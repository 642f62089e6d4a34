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
    Deliver,           // the keys in DOS form
    Break,             // Ctrl+Break or Ctrl+C
    ToggleFullScreen,  // the page's own keys, as the window has them
    SavePicture,
};

struct PageKeyTranslation {
    PageKeyAction action = PageKeyAction::Ignore;
    KeyEvent key{};  // for Deliver: a code page 437 character, or 0 and an extended key's scan code
    friend bool operator==(const PageKeyTranslation&, const PageKeyTranslation&) = default;
};

// Translates a key press as the window does: extended keys by physical key, the control
// characters, Enter, Backspace, Tab and Esc; printable characters from what the layout types.
PageKeyTranslation TranslatePageKey(const PageKeyPress& press);

}  // namespace starchart
