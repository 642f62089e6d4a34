/*
 * Checks how a host key and the modifiers held with it become PC keyboard input, and how a typed
 * character leads back to its key. Describe turns each result into a short text, so one column of
 * a table can say a key, a break or nothing, and ExpectPresses sends a table's rows through
 * PcKeyPress one at a time. The last two tests call PcKeyTyping and TypesCharacters directly,
 * without these tables.
 */
#include "machine/pc_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <variant>

namespace starchart {
namespace {

// "none", "break", or the key as "character scancode" in hexadecimal.
std::string Describe(const std::optional<InputEvent>& input) {
    if (!input) return "none";
    if (std::holds_alternative<BreakEvent>(*input)) return "break";
    // An event of another kind, such as a mouse event, gives null here instead of throwing, so it
    // shows as "other" and fails its row while the rest of the table still runs.
    const KeyEvent* key = std::get_if<KeyEvent>(&*input);
    if (key == nullptr) return "other";
    // Two pairs of digits, a space and the closing zero take six bytes while both codes fit in a
    // byte. The widths in the format are minimums, so snprintf's limit is what holds a longer text
    // inside the buffer.
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", key->character, key->scanCode);
    return text;
}

// The values are positional: shift, ctrl, alt, num lock. Reordering the fields of PcModifiers
// would change what these constants mean without an error, as all four are bools.
constexpr PcModifiers kNone{};
constexpr PcModifiers kShift{true, false, false, false};
constexpr PcModifiers kCtrl{false, true, false, false};
constexpr PcModifiers kAlt{false, false, true, false};
constexpr PcModifiers kCtrlShift{true, true, false, false};
constexpr PcModifiers kCtrlAlt{false, true, true, false};
constexpr PcModifiers kNumLock{false, false, false, true};
constexpr PcModifiers kShiftNumLock{true, false, false, true};

// One row: "00 3B" as the expected text means character 0 with scan code 3Bh, and "01 00" means
// character 1 with scan code 0.
struct Press {
    PcKey key;
    PcModifiers modifiers;
    const char* expected;
};

void ExpectPresses(std::initializer_list<Press> presses) {
    for (const Press& p : presses) {
        // Describe returns a std::string, so this compares the text and not two pointers. A
        // failing row does not stop the loop, and the message names the key by its enumerator's
        // number.
        EXPECT_EQ(Describe(PcKeyPress(p.key, p.modifiers)), p.expected)
            << "key " << static_cast<int>(p.key) << " shift " << p.modifiers.shift << " ctrl " << p.modifiers.ctrl
            << " alt " << p.modifiers.alt << " num lock " << p.modifiers.numLock;
    }
}

// The codes of the PC BIOS keyboard tables; the keyboard read the program relies on drops
// every code above 84h, so those combinations give nothing, but for the chart view's extra
// keys (Ctrl+Up 8Dh, Ctrl+Down 91h), which the machine keeps apart.
TEST(PcKeyPress, ExtendedKeysWithTheirShiftKeys) {
    // The function keys run in sequence from F1. Alone they start at 3Bh, so F5 is 3Bh + 4 = 3Fh;
    // with Shift, Ctrl and Alt they start at 54h, 5Eh and 68h, so F10 with Alt is 68h + 9 = 71h.
    ExpectPresses({
        {PcKey::F1, kNone, "00 3B"},
        {PcKey::F1, kShift, "00 54"},
        {PcKey::F1, kCtrl, "00 5E"},
        {PcKey::F1, kAlt, "00 68"},
        {PcKey::F5, kNone, "00 3F"},
        {PcKey::F10, kNone, "00 44"},
        {PcKey::F10, kShift, "00 5D"},
        {PcKey::F10, kCtrl, "00 67"},
        {PcKey::F10, kAlt, "00 71"},
        {PcKey::F11, kNone, "none"},
        {PcKey::F12, kShift, "none"},
        {PcKey::F12, kAlt, "none"},
        {PcKey::Home, kNone, "00 47"},
        {PcKey::Home, kShift, "00 47"},
        {PcKey::Home, kCtrl, "00 77"},
        {PcKey::Up, kNone, "00 48"},
        {PcKey::Up, kCtrl, "00 8D"},
        {PcKey::Up, kAlt, "none"},
        {PcKey::PageUp, kNone, "00 49"},
        {PcKey::PageUp, kCtrl, "00 84"},
        {PcKey::Left, kNone, "00 4B"},
        {PcKey::Left, kCtrl, "00 73"},
        {PcKey::Right, kNone, "00 4D"},
        {PcKey::Right, kShift, "00 4D"},
        {PcKey::Right, kCtrl, "00 74"},
        {PcKey::End, kNone, "00 4F"},
        {PcKey::End, kCtrl, "00 75"},
        {PcKey::Down, kNone, "00 50"},
        {PcKey::Down, kCtrl, "00 91"},
        {PcKey::PageDown, kNone, "00 51"},
        {PcKey::PageDown, kCtrl, "00 76"},
        {PcKey::Insert, kNone, "00 52"},
        {PcKey::Insert, kCtrl, "00 92"},  // the telescope's extras: the machine keeps them from the program
        {PcKey::Delete, kNone, "00 53"},
        {PcKey::Delete, kCtrl, "00 93"},
        {PcKey::Delete, kShift, "00 53"},
        {PcKey::Delete, kAlt, "none"},
        // Alt wins over Ctrl, and Ctrl over Shift.
        {PcKey::F2, kCtrlShift, "00 5F"},
        {PcKey::F2, kCtrlAlt, "00 69"},
    });
}

// With Num Lock off the keypad is a second set of cursor keys; with it on, or with Shift,
// it types digits, which come through the text input.
TEST(PcKeyPress, TheKeypad) {
    // The codes are those of the cursor keys above: Keypad7 gives Home's 47h, and 77h with Ctrl.
    // Shift and Num Lock together do not cancel out here, so that row still gives nothing. Enter
    // types no digit and keeps its 0Dh under Num Lock.
    ExpectPresses({
        {PcKey::Keypad7, kNone, "00 47"},
        {PcKey::Keypad7, kCtrl, "00 77"},
        {PcKey::Keypad8, kNone, "00 48"},
        {PcKey::Keypad9, kCtrl, "00 84"},
        {PcKey::Keypad4, kNone, "00 4B"},
        {PcKey::Keypad6, kCtrl, "00 74"},
        {PcKey::Keypad1, kNone, "00 4F"},
        {PcKey::Keypad2, kNone, "00 50"},
        {PcKey::Keypad3, kCtrl, "00 76"},
        {PcKey::Keypad0, kNone, "00 52"},
        {PcKey::KeypadPeriod, kNone, "00 53"},
        {PcKey::Keypad5, kNone, "none"},
        {PcKey::Keypad8, kShift, "none"},
        {PcKey::Keypad8, kAlt, "none"},
        {PcKey::Keypad8, kNumLock, "none"},
        {PcKey::Keypad4, kShiftNumLock, "none"},
        {PcKey::KeypadEnter, kNumLock, "0D 00"},
        // Num Lock belongs to the keypad alone.
        {PcKey::Up, kNumLock, "00 48"},
    });
}

TEST(PcKeyPress, AltWithLettersDigitsMinusAndEquals) {
    // Letters give the scan code of their place on the keyboard, not in the alphabet. The digits
    // follow the top row, where 0 comes after 9: 1 is 78h, 9 is 78h + 8 = 80h, 0 is 81h, then
    // minus and equals.
    ExpectPresses({
        {PcKey::A, kAlt, "00 1E"},
        {PcKey::C, kAlt, "00 2E"},
        {PcKey::M, kAlt, "00 32"},
        {PcKey::Q, kAlt, "00 10"},
        {PcKey::Z, kAlt, "00 2C"},
        {PcKey::P, kAlt, "00 19"},
        {PcKey::Digit1, kAlt, "00 78"},
        {PcKey::Digit9, kAlt, "00 80"},
        {PcKey::Digit0, kAlt, "00 81"},
        {PcKey::Minus, kAlt, "00 82"},
        {PcKey::Equals, kAlt, "00 83"},
        {PcKey::LeftBracket, kAlt, "none"},
        {PcKey::Backslash, kAlt, "none"},
    });
}

TEST(PcKeyPress, CtrlMakesControlCharacters) {
    // A letter gives its number in the alphabet, so S, the 19th, is 13h and Z is 1Ah; the
    // brackets, backslash, 6 and minus carry on from 1Bh to 1Fh. C is missing because it gives a
    // break instead, which the next test checks.
    ExpectPresses({
        {PcKey::A, kCtrl, "01 00"},
        {PcKey::D, kCtrl, "04 00"},
        {PcKey::S, kCtrl, "13 00"},
        {PcKey::Z, kCtrl, "1A 00"},
        {PcKey::Z, kCtrlShift, "1A 00"},
        {PcKey::LeftBracket, kCtrl, "1B 00"},
        {PcKey::Backslash, kCtrl, "1C 00"},
        {PcKey::RightBracket, kCtrl, "1D 00"},
        {PcKey::Digit6, kCtrl, "1E 00"},
        {PcKey::Minus, kCtrl, "1F 00"},
        {PcKey::Digit1, kCtrl, "none"},
        {PcKey::Equals, kCtrl, "none"},
        {PcKey::A, kCtrlAlt, "none"},
        // Alone or with Shift these keys type text, which the host's text input brings.
        {PcKey::A, kNone, "none"},
        {PcKey::A, kShift, "none"},
        {PcKey::Digit5, kNone, "none"},
    });
}

TEST(PcKeyPress, BreakAndTheEditingKeys) {
    // Ctrl+C is a break even with Alt held, where Ctrl+Alt+A gives nothing, so the break has to be
    // decided before the rule that Alt wins over Ctrl. Shift+Tab changes from a character to an
    // extended code.
    ExpectPresses({
        {PcKey::C, kCtrl, "break"},
        {PcKey::C, kCtrlAlt, "break"},
        {PcKey::Pause, kCtrl, "break"},
        {PcKey::Pause, kNone, "none"},
        {PcKey::C, kAlt, "00 2E"},
        {PcKey::Enter, kNone, "0D 00"},
        {PcKey::Enter, kShift, "0D 00"},
        {PcKey::Enter, kCtrl, "0A 00"},
        {PcKey::KeypadEnter, kCtrl, "0A 00"},
        {PcKey::Backspace, kNone, "08 00"},
        {PcKey::Backspace, kCtrl, "7F 00"},
        {PcKey::Tab, kNone, "09 00"},
        {PcKey::Tab, kShift, "00 0F"},
        {PcKey::Tab, kCtrl, "none"},
        {PcKey::Tab, kAlt, "none"},
        {PcKey::Escape, kNone, "1B 00"},
        {PcKey::Escape, kCtrl, "1B 00"},
    });
}

TEST(PcKeyTyping, TheKeyOfEachCharacterOnTheUsLayout) {
    struct Case {
        char character;
        std::optional<PcKey> key;
    };
    // Both cases of a letter lead to one key, so the key alone cannot give the case back. '@'
    // finds no key although Shift+2 types it on this layout, and '\r' does not lead to Enter.
    for (const Case& c :
         {Case{'a', PcKey::A}, Case{'A', PcKey::A}, Case{'q', PcKey::Q}, Case{'Z', PcKey::Z}, Case{'1', PcKey::Digit1},
          Case{'9', PcKey::Digit9}, Case{'0', PcKey::Digit0}, Case{'-', PcKey::Minus}, Case{'=', PcKey::Equals},
          Case{'[', PcKey::LeftBracket}, Case{'\\', PcKey::Backslash}, Case{']', PcKey::RightBracket},
          Case{';', std::nullopt}, Case{' ', std::nullopt}, Case{'\r', std::nullopt}, Case{'@', std::nullopt}}) {
        EXPECT_EQ(PcKeyTyping(c.character), c.key) << c.character;
    }
}

TEST(TypesCharacters, LettersDigitsAndPunctuationButNotTheOtherKeys) {
    for (PcKey key : {PcKey::A, PcKey::Z, PcKey::Digit0, PcKey::Minus, PcKey::RightBracket}) {
        EXPECT_TRUE(TypesCharacters(key)) << static_cast<int>(key);
    }
    // Enter and Tab count as other keys although PcKeyPress gives a character for them, and so
    // does Keypad7, which types a digit under Num Lock.
    for (PcKey key : {PcKey::Enter, PcKey::Tab, PcKey::F1, PcKey::Keypad7, PcKey::Pause}) {
        EXPECT_FALSE(TypesCharacters(key)) << static_cast<int>(key);
    }
}

}  // namespace
}  // namespace starchart
