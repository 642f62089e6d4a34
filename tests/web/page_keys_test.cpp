#include "host/web/page_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/extra_keys.h"

namespace starchart {
namespace {

// Each modifier is a bit of its own, so a row can combine them with |: Shift | Ctrl is 3. The test
// takes them apart again with &.
enum Held : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4, AltGr = 8, NumLock = 16 };

struct KeyCase {
    const char* name;
    const char* code;
    const char* key;
    unsigned held;
    PageKeyTranslation expected;
};

// Extended keys are expected with character 0 and a scan code, as in Deliver(0, 0x48) for the up
// arrow; keys that type a character are expected with scan code 0.
PageKeyTranslation Deliver(std::uint8_t character, std::uint8_t scanCode = 0) {
    return {PageKeyAction::Deliver, KeyEvent{character, scanCode}};
}
// A value-initialised translation stands for a press that yields nothing, so these rows also
// depend on the defaults of PageKeyTranslation. This constant and kBreak must stay above
// kKeyCases, which copies them while it is being initialised.
const PageKeyTranslation kIgnore{};
const PageKeyTranslation kBreak{PageKeyAction::Break, {}};

const KeyCase kKeyCases[] = {
    // Extended keys by physical key, whatever the layout calls them.
    {"Up", "ArrowUp", "ArrowUp", None, Deliver(0, 0x48)},
    {"Down", "ArrowDown", "ArrowDown", None, Deliver(0, 0x50)},
    {"ShiftRightKeepsItsCode", "ArrowRight", "ArrowRight", Shift, Deliver(0, 0x4D)},
    {"CtrlLeft", "ArrowLeft", "ArrowLeft", Ctrl, Deliver(0, 0x73)},
    // Above 84h, dropped by the keyboard read but kept for the chart view as an extra key.
    {"CtrlUpGoesToTheExtras", "ArrowUp", "ArrowUp", Ctrl, Deliver(0, 0x8D)},
    {"AltUpIsDroppedByTheKeyboardRead", "ArrowUp", "ArrowUp", Alt, kIgnore},
    {"F1", "F1", "F1", None, Deliver(0, 0x3B)},
    {"F5DoesNotReload", "F5", "F5", None, Deliver(0, 0x3F)},
    {"ShiftF10", "F10", "F10", Shift, Deliver(0, 0x5D)},
    {"AltF8", "F8", "F8", Alt, Deliver(0, 0x6F)},
    {"Delete", "Delete", "Delete", None, Deliver(0, 0x53)},
    {"KeypadHomeWithoutNumLock", "Numpad7", "Home", None, Deliver(0, 0x47)},
    {"KeypadDigitWithNumLock", "Numpad7", "7", NumLock, Deliver('7')},
    // The keys with a character of their own.
    {"Enter", "Enter", "Enter", None, Deliver(0x0D)},
    {"KeypadEnter", "NumpadEnter", "Enter", None, Deliver(0x0D)},
    {"CtrlEnter", "Enter", "Enter", Ctrl, Deliver(0x0A)},
    {"Backspace", "Backspace", "Backspace", None, Deliver(0x08)},
    {"Escape", "Escape", "Escape", None, Deliver(0x1B)},
    {"Tab", "Tab", "Tab", None, Deliver(0x09)},
    {"ShiftTab", "Tab", "Tab", Shift, Deliver(0, 0x0F)},
    // Characters as the layout types them.
    {"Letter", "KeyC", "c", None, Deliver('c')},
    {"ShiftedLetter", "KeyM", "M", Shift, Deliver('M')},
    {"AzertyA", "KeyQ", "a", None, Deliver('a')},
    {"Space", "Space", " ", None, Deliver(' ')},
    {"Digit", "Digit5", "5", None, Deliver('5')},
    {"Accented", "Digit2", "\xC3\xA9", None, Deliver(0x82)},  // é on a French layout
    {"AltGrTypes", "KeyQ", "@", AltGr, Deliver('@')},
    {"NoPlaceInTheCodePage", "KeyE", "\xE2\x82\xAC", AltGr, kIgnore},  // €
    {"PhoneKeyboardCharacter", "", "7", None, Deliver('7')},
    {"UnknownKeyWithAName", "AudioVolumeUp", "AudioVolumeUp", None, kIgnore},
    // Ctrl and Alt with character keys, by the key the layout marks or else by its place.
    {"CtrlA", "KeyA", "a", Ctrl, Deliver(0x01)},
    {"CtrlZOnAzerty", "KeyW", "z", Ctrl, Deliver(0x1A)},
    {"CtrlOnCyrillic", "KeyS", "\xD1\x8B", Ctrl, Deliver(0x13)},
    {"AltX", "KeyX", "x", Alt, Deliver(0, 0x2D)},
    {"AltDigit", "Digit1", "1", Alt, Deliver(0, 0x78)},
    // Ctrl-Break, as Ctrl+C and as Ctrl+Break (which the browser reports as Cancel).
    {"CtrlC", "KeyC", "c", Ctrl, kBreak},
    {"CtrlBreak", "Pause", "Cancel", Ctrl, kBreak},
    {"CtrlBreakWithoutItsCode", "", "Cancel", Ctrl, kBreak},
    // The page's own keys.
    {"F11", "F11", "F11", None, {PageKeyAction::ToggleFullScreen, {}}},
    // Shift+F11 goes on to the machine, for night vision.
    {"ShiftF11", "F11", "F11", Shift, Deliver(0, 0x87)},
    {"AltEnter", "Enter", "Enter", Alt, {PageKeyAction::ToggleFullScreen, {}}},
    {"F12", "F12", "F12", None, {PageKeyAction::SavePicture, {}}},
};

class PageKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PageKeyTable, TranslatesAsThePcWould) {
    const KeyCase& c = GetParam();
    // The values follow the member order of PageKeyPress. The five flags are all bool, so two of
    // them swapped would still compile and only show up as failing rows.
    const PageKeyPress press{c.code,
                             c.key,
                             (c.held & Shift) != 0,
                             (c.held & Ctrl) != 0,
                             (c.held & Alt) != 0,
                             (c.held & AltGr) != 0,
                             (c.held & NumLock) != 0};
    const PageKeyTranslation got = TranslatePageKey(press);
    EXPECT_EQ(got.action, c.expected.action);
    EXPECT_EQ(got.key.character, c.expected.key.character);
    EXPECT_EQ(got.key.scanCode, c.expected.key.scanCode);
}

// The row's name becomes the test's name, so it must be unique in the table and hold only letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Keys, PageKeyTable, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The page's code for a PC key of the extra keys' table; a new key the host takes needs its
// code here.
std::string PageCodeOf(PcKey key) {
    if (key >= PcKey::F1 && key <= PcKey::F12) {
        return "F" + std::to_string(static_cast<int>(key) - static_cast<int>(PcKey::F1) + 1);
    }
    if (key == PcKey::Enter) return "Enter";
    ADD_FAILURE() << "no page code for PC key " << static_cast<int>(key);
    return "";
}

// The keys the table says the host takes never reach the program from the page.
TEST(PageKeys, TakesEveryHostKeyOfTheExtraKeys) {
    for (const ExtraKey& extra : kExtraKeys) {
        if (extra.screen != KeyScreen::Host) continue;
        const std::string code = PageCodeOf(extra.key);
        const PageKeyPress press{code, code, extra.modifiers.shift, extra.modifiers.ctrl, extra.modifiers.alt};
        const PageKeyAction action = TranslatePageKey(press).action;
        EXPECT_TRUE(action == PageKeyAction::ToggleFullScreen || action == PageKeyAction::SavePicture) << extra.action;
    }
}

}  // namespace
}  // namespace starchart
