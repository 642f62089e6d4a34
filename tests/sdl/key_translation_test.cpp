/*
 * Checks how a key press in the SDL window, given as scancode, keycode and modifiers, is turned
 * into an action and, where it is delivered, a DOS-style pair of character and scan code. A table
 * of presses feeds one parameterised test, which compares the action first and the pair only for
 * delivered keys. Separate tests cover the flag that suppresses a press's text and the keys the
 * shared extra-key table reserves for the host. That last test goes through the table itself, so a
 * new host key is checked without adding a row here.
 */
#include "host/sdl/key_translation.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/extra_keys.h"

namespace starchart {
namespace {

struct KeyCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    // The scancode tells where the key sits and the keycode what the layout puts on it. They
    // differ in the AZERTY row, where the key at Q's position yields Ctrl+A.
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    std::uint16_t modifiers;
    KeyAction action;
    // Delivered rows fill either this or the scan code and leave the other 0. Ctrl with a letter
    // gives the letter's place in the alphabet: S is the 19th, so 0x13.
    std::uint8_t character;
    // Modifiers choose another code for the same key: F1 is 0x3B alone, 0x54 with Shift and 0x68
    // with Alt. Within a group the codes run on, so Alt+F10 is 0x68 + 9 = 0x71, and Alt+0 comes
    // after Alt+9 at 0x81.
    std::uint8_t scanCode;
};

// The key table of the PC keyboard read the program relies on, checked key by key.
const KeyCase kKeyCases[] = {
    {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, KeyAction::Deliver, 0, 0x48},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, KeyAction::Deliver, 0, 0x50},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, KeyAction::Deliver, 0, 0x4B},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, KeyAction::Deliver, 0, 0x4D},
    {"ShiftRightIsRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT, KeyAction::Deliver, 0, 0x4D},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, KeyAction::Deliver, 0, 0x47},
    {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, KeyAction::Deliver, 0, 0x4F},
    {"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, KeyAction::Deliver, 0, 0x49},
    {"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, KeyAction::Deliver, 0, 0x51},
    {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, KeyAction::Deliver, 0, 0x52},
    {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, KeyAction::Deliver, 0, 0x53},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, KeyAction::Deliver, 0, 0x3B},
    {"F9", SDL_SCANCODE_F9, SDLK_F9, KMOD_NONE, KeyAction::Deliver, 0, 0x43},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, KeyAction::Deliver, 0, 0x44},
    {"ShiftF1", SDL_SCANCODE_F1, SDLK_F1, KMOD_RSHIFT, KeyAction::Deliver, 0, 0x54},
    {"CtrlF10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL, KeyAction::Deliver, 0, 0x67},
    {"AltF1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, KeyAction::Deliver, 0, 0x68},
    {"AltF10", SDL_SCANCODE_F10, SDLK_F10, KMOD_RALT, KeyAction::Deliver, 0, 0x71},
    {"CtrlLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, KeyAction::Deliver, 0, 0x73},
    {"CtrlRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RCTRL, KeyAction::Deliver, 0, 0x74},
    {"CtrlEnd", SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL, KeyAction::Deliver, 0, 0x75},
    {"CtrlPageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL, KeyAction::Deliver, 0, 0x76},
    {"CtrlHome", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, KeyAction::Deliver, 0, 0x77},
    {"CtrlPageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL, KeyAction::Deliver, 0, 0x84},
    // Above 84h the keyboard read drops them, but for the extra keys, which go on to the
    // machine (the chart view's, the telescope's).
    {"CtrlUpIsAnExtra", SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, KeyAction::Deliver, 0, 0x8D},
    {"CtrlDownIsAnExtra", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LCTRL, KeyAction::Deliver, 0, 0x91},
    {"CtrlDeleteGoesToTheMachine", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LCTRL, KeyAction::Deliver, 0, 0x93},
    {"AltUpIsDropped", SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT, KeyAction::Ignore, 0, 0},
    // The keypad: arrows with Num Lock off, digits (text input) with it on.
    {"KeypadUp", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, KeyAction::Deliver, 0, 0x48},
    {"KeypadLeft", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NONE, KeyAction::Deliver, 0, 0x4B},
    {"KeypadDelete", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, KeyAction::Deliver, 0, 0x53},
    {"KeypadEightWithNumLockTypes", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, KeyAction::Ignore, 0, 0},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, KeyAction::Deliver, 0x0D, 0},
    // Characters that come from key presses rather than text.
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, KeyAction::Deliver, 0x0D, 0},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, KeyAction::Deliver, 0x08, 0},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, KeyAction::Deliver, 0x09, 0},
    {"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, KeyAction::Deliver, 0, 0x0F},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, KeyAction::Deliver, 0x1B, 0},
    {"CtrlA", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, KeyAction::Deliver, 0x01, 0},
    {"CtrlD", SDL_SCANCODE_D, SDLK_d, KMOD_LCTRL, KeyAction::Deliver, 0x04, 0},
    {"CtrlS", SDL_SCANCODE_S, SDLK_s, KMOD_RCTRL, KeyAction::Deliver, 0x13, 0},
    {"CtrlZ", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, KeyAction::Deliver, 0x1A, 0},
    // On an AZERTY layout the key marked A sits where Q is: Ctrl goes by the layout.
    {"CtrlAOnAzerty", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, KeyAction::Deliver, 0x01, 0},
    {"AltC", SDL_SCANCODE_C, SDLK_c, KMOD_LALT, KeyAction::Deliver, 0, 0x2E},
    {"AltM", SDL_SCANCODE_M, SDLK_m, KMOD_LALT, KeyAction::Deliver, 0, 0x32},
    {"Alt1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, KeyAction::Deliver, 0, 0x78},
    {"Alt0", SDL_SCANCODE_0, SDLK_0, KMOD_LALT, KeyAction::Deliver, 0, 0x81},
    // AltGr types characters through the text input.
    {"AltGrQ", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, KeyAction::Ignore, 0, 0},
    {"PlainLetterIsText", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, KeyAction::Ignore, 0, 0},
    {"CtrlC", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, KeyAction::Break, 0, 0},
    {"CtrlBreak", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL, KeyAction::Break, 0, 0},
    {"AltEnter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, KeyAction::ToggleFullScreen, 0, 0},
    {"AltKeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, KeyAction::ToggleFullScreen, 0, 0},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, KeyAction::ToggleFullScreen, 0, 0},
    // Shift+F11 goes on to the machine, for night vision.
    {"ShiftF11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT, KeyAction::Deliver, 0, 0x87},
    {"AltF11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LALT, KeyAction::ToggleFullScreen, 0, 0},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, KeyAction::SaveScreenshot, 0, 0},
    {"ShiftF12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LSHIFT, KeyAction::SaveScreenshot, 0, 0},
};

// Adds nothing to its base; it gives the parameterised test a name and the type of its rows.
class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, TranslatesToDosForm) {
    const KeyCase& c = GetParam();
    const KeyTranslation t = TranslateKeyPress(c.scancode, c.keycode, c.modifiers);
    EXPECT_EQ(t.action, c.action);
    // Other actions hand no key to the program, so the zeros in those rows are not compared with
    // anything.
    if (c.action == KeyAction::Deliver) {
        EXPECT_EQ(t.key, (KeyEvent{c.character, c.scanCode}));
    }
}

// The lambda names each instance after its row, so a failure reads as
// Keys/KeyTable.TranslatesToDosForm/CtrlA and not as a bare index.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SDL reports typed text in an event apart from the key press, so a press already handled as a key
// could arrive a second time as a character. Ctrl and left Alt must suppress that text. Shift must
// not, since it only makes capitals, nor right Alt, which types characters as AltGr.
TEST(KeyTranslation, CtrlAndLeftAltSwallowTheTextOfTheirPress) {
    EXPECT_TRUE(TranslateKeyPress(SDL_SCANCODE_A, SDLK_a, KMOD_LALT).swallowsText);
    EXPECT_TRUE(TranslateKeyPress(SDL_SCANCODE_X, SDLK_x, KMOD_LCTRL).swallowsText);
    EXPECT_FALSE(TranslateKeyPress(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT).swallowsText);
    EXPECT_FALSE(TranslateKeyPress(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT).swallowsText);
}

// The window's key for a PC key of the extra keys' table; a new key the host takes needs its
// place here.
SDL_Scancode WindowKeyOf(PcKey key) {
    if (key >= PcKey::F1 && key <= PcKey::F12) {
        // Relies on F1 to F12 being consecutive in both enumerations: F11 is 10 places after F1 in
        // the one and so 10 after SDL_SCANCODE_F1 in the other.
        return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (static_cast<int>(key) - static_cast<int>(PcKey::F1)));
    }
    if (key == PcKey::Enter) return SDL_SCANCODE_RETURN;
    // Records a failure without stopping, so the caller goes on with an unknown scancode and the
    // remaining keys are still checked.
    ADD_FAILURE() << "no window key for PC key " << static_cast<int>(key);
    return SDL_SCANCODE_UNKNOWN;
}

// The keys the table says the host takes never reach the program from the window.
TEST(KeyTranslation, TakesEveryHostKeyOfTheExtraKeys) {
    for (const ExtraKey& extra : kExtraKeys) {
        // Keys meant for the program's own screens are passed over, as those have to be delivered.
        if (extra.screen != KeyScreen::Host) continue;
        const SDL_Scancode scancode = WindowKeyOf(extra.key);
        // Builds the mask from the left-hand modifiers. For Alt the side matters: right Alt counts
        // as AltGr and can leave a press to the text input.
        const std::uint16_t modifiers = (extra.modifiers.shift ? KMOD_LSHIFT : 0) |
                                        (extra.modifiers.ctrl ? KMOD_LCTRL : 0) | (extra.modifiers.alt ? KMOD_LALT : 0);
        // The macro derives the keycode from the scancode alone. That equals SDL's own code for a
        // function key but not for Return, whose keycode is a character, so Alt+Enter has to be
        // recognised here by its scancode.
        const KeyAction action = TranslateKeyPress(scancode, SDL_SCANCODE_TO_KEYCODE(scancode), modifiers).action;
        // Only the two actions the window carries out itself are accepted. Ignore would also keep
        // the key from the program, but then nothing would happen.
        EXPECT_TRUE(action == KeyAction::ToggleFullScreen || action == KeyAction::SaveScreenshot) << extra.action;
    }
}

}  // namespace
}  // namespace starchart
