#include "machine/pc_keys.h"

#include <algorithm>
#include <array>

#include "machine/extra_keys.h"

namespace starchart {

namespace {

// A key's codes alone and with Shift, Ctrl or Alt, as the PC BIOS has them: the scan code
// that follows character 0, or 0 where the PC has no code (or types a character instead).
struct ScanCodes {
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr int Offset(PcKey key, PcKey first) { return static_cast<int>(key) - static_cast<int>(first); }

// F1 to Delete, in the order of PcKey.
constexpr std::array<ScanCodes, 22> kFunctionAndNavigationKeys{{
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},  // F1-F3
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},  // F4-F6
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},  // F7-F9
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},  // F10-F12
    {0x47, 0x47, 0x77, 0x97}, {0x48, 0x48, 0x8D, 0x98}, {0x49, 0x49, 0x84, 0x99},  // Home Up PageUp
    {0x4B, 0x4B, 0x73, 0x9B}, {0x4D, 0x4D, 0x74, 0x9D}, {0x4F, 0x4F, 0x75, 0x9F},  // Left Right End
    {0x50, 0x50, 0x91, 0xA0}, {0x51, 0x51, 0x76, 0xA1}, {0x52, 0x52, 0x92, 0xA2},  // Down PageDown Insert
    {0x53, 0x53, 0x93, 0xA3},                                                      // Delete
}};

// From F1 to the keypad's period, in the order of PcKey. With Num Lock off a keypad key gives
// the codes of the navigation key marked on it (5 has none) alone and with Ctrl; Shift makes
// it type a digit, as Num Lock does, and Alt with it composes a character code, which the
// program never sees.
constexpr std::array<ScanCodes, 33> ExtendedKeys() {
    constexpr std::array<std::optional<PcKey>, 11> kMarkedOnKeypad{
        PcKey::Home, PcKey::Up,   PcKey::PageUp,   PcKey::Left,   std::nullopt,  PcKey::Right,
        PcKey::End,  PcKey::Down, PcKey::PageDown, PcKey::Insert, PcKey::Delete,
    };
    std::array<ScanCodes, 33> keys{};
    std::copy(kFunctionAndNavigationKeys.begin(), kFunctionAndNavigationKeys.end(), keys.begin());
    for (std::size_t i = 0; i < kMarkedOnKeypad.size(); ++i) {
        if (!kMarkedOnKeypad[i]) continue;
        const ScanCodes& marked = keys[static_cast<std::size_t>(Offset(*kMarkedOnKeypad[i], PcKey::F1))];
        keys[kFunctionAndNavigationKeys.size() + i] = {marked.plain, 0, marked.ctrl, 0};
    }
    return keys;
}
constexpr auto kExtendedKeys = ExtendedKeys();

// Alt with a letter gives the letter key's scan code; indexed from A.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes{
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

bool InRange(PcKey key, PcKey first, PcKey last) { return key >= first && key <= last; }

// The keyboard read the program relies on drops extended codes above 84h; the extra keys
// among them go on to the machine, whose keyboard read drops them in turn.
std::optional<InputEvent> Extended(std::uint8_t scanCode) {
    if (scanCode == 0 || (scanCode > kHighestBasicScanCode && !IsExtraKeyAboveBasicRead(scanCode))) {
        return std::nullopt;
    }
    return KeyEvent{0, scanCode};
}

std::optional<InputEvent> Character(std::uint8_t character) { return KeyEvent{character, 0}; }

// What Alt gives with a key that types characters: letters, digits, minus and equals.
std::optional<InputEvent> AltCharacterKey(PcKey key) {
    if (InRange(key, PcKey::A, PcKey::Z)) return Extended(kLetterScanCodes[Offset(key, PcKey::A)]);
    if (InRange(key, PcKey::Digit1, PcKey::Equals)) {
        return Extended(static_cast<std::uint8_t>(0x78 + Offset(key, PcKey::Digit1)));
    }
    return std::nullopt;
}

// The control character Ctrl gives with a key that types characters.
std::optional<InputEvent> CtrlCharacterKey(PcKey key) {
    if (InRange(key, PcKey::A, PcKey::Z)) return Character(static_cast<std::uint8_t>(1 + Offset(key, PcKey::A)));
    switch (key) {
        case PcKey::LeftBracket: return Character(0x1B);
        case PcKey::Backslash: return Character(0x1C);
        case PcKey::RightBracket: return Character(0x1D);
        case PcKey::Digit6: return Character(0x1E);
        case PcKey::Minus: return Character(0x1F);
        default: return std::nullopt;
    }
}

}  // namespace

bool TypesCharacters(PcKey key) { return InRange(key, PcKey::A, PcKey::RightBracket); }

std::optional<InputEvent> PcKeyPress(PcKey key, PcModifiers modifiers) {
    const bool ctrl = modifiers.ctrl, alt = modifiers.alt, shift = modifiers.shift;
    if (ctrl && (key == PcKey::C || key == PcKey::Pause)) return BreakEvent{};
    if (TypesCharacters(key)) {
        if (alt && !ctrl) return AltCharacterKey(key);
        if (ctrl && !alt) return CtrlCharacterKey(key);
        return std::nullopt;
    }
    if (InRange(key, PcKey::F1, PcKey::KeypadPeriod)) {
        // With Num Lock on the keypad types digits.
        if (modifiers.numLock && key >= PcKey::Keypad7) return std::nullopt;
        const ScanCodes& codes = kExtendedKeys[static_cast<std::size_t>(Offset(key, PcKey::F1))];
        // Alt wins over Ctrl and Ctrl over Shift.
        return Extended(alt ? codes.alt : ctrl ? codes.ctrl : shift ? codes.shift : codes.plain);
    }
    switch (key) {
        case PcKey::Enter:
        case PcKey::KeypadEnter: return Character(ctrl ? 0x0A : 0x0D);
        case PcKey::Backspace: return Character(ctrl ? 0x7F : 0x08);
        case PcKey::Tab:
            if (alt || ctrl) return std::nullopt;
            return shift ? Extended(0x0F) : Character(0x09);
        case PcKey::Escape: return Character(0x1B);
        default: return std::nullopt;
    }
}

std::optional<PcKey> PcKeyTyping(char character) {
    const auto from = [](PcKey first, int offset) { return static_cast<PcKey>(static_cast<int>(first) + offset); };
    if (character >= 'a' && character <= 'z') return from(PcKey::A, character - 'a');
    if (character >= 'A' && character <= 'Z') return from(PcKey::A, character - 'A');
    if (character >= '1' && character <= '9') return from(PcKey::Digit1, character - '1');
    switch (character) {
        case '0': return PcKey::Digit0;
        case '-': return PcKey::Minus;
        case '=': return PcKey::Equals;
        case '[': return PcKey::LeftBracket;
        case '\\': return PcKey::Backslash;
        case ']': return PcKey::RightBracket;
        default: return std::nullopt;
    }
}

}  // namespace starchart
