#include "host/sdl/key_translation.h"

#include <array>

#include "machine/code_page_437.h"

namespace starchart {

namespace {

// An extended key's scan codes, alone and with Shift, Ctrl or Alt; 0 where the keyboard
// read the program relies on drops the combination (its code lies above 84h) or the PC
// keyboard has none.
struct ExtendedKey {
    SDL_Scancode scancode;
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {SDL_SCANCODE_F1, 0x3B, 0x54, 0x5E, 0x68},  {SDL_SCANCODE_F2, 0x3C, 0x55, 0x5F, 0x69},
    {SDL_SCANCODE_F3, 0x3D, 0x56, 0x60, 0x6A},  {SDL_SCANCODE_F4, 0x3E, 0x57, 0x61, 0x6B},
    {SDL_SCANCODE_F5, 0x3F, 0x58, 0x62, 0x6C},  {SDL_SCANCODE_F6, 0x40, 0x59, 0x63, 0x6D},
    {SDL_SCANCODE_F7, 0x41, 0x5A, 0x64, 0x6E},  {SDL_SCANCODE_F8, 0x42, 0x5B, 0x65, 0x6F},
    {SDL_SCANCODE_F9, 0x43, 0x5C, 0x66, 0x70},  {SDL_SCANCODE_F10, 0x44, 0x5D, 0x67, 0x71},
    {SDL_SCANCODE_HOME, 0x47, 0x47, 0x77, 0},   {SDL_SCANCODE_UP, 0x48, 0x48, 0, 0},
    {SDL_SCANCODE_PAGEUP, 0x49, 0x49, 0x84, 0}, {SDL_SCANCODE_LEFT, 0x4B, 0x4B, 0x73, 0},
    {SDL_SCANCODE_RIGHT, 0x4D, 0x4D, 0x74, 0},  {SDL_SCANCODE_END, 0x4F, 0x4F, 0x75, 0},
    {SDL_SCANCODE_DOWN, 0x50, 0x50, 0, 0},      {SDL_SCANCODE_PAGEDOWN, 0x51, 0x51, 0x76, 0},
    {SDL_SCANCODE_INSERT, 0x52, 0x52, 0, 0},    {SDL_SCANCODE_DELETE, 0x53, 0x53, 0, 0},
};

// The keypad's second meaning, with Num Lock off; with it on the text input types digits.
// Shift on the keypad types digits too, as on the PC.
constexpr ExtendedKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_7, 0x47, 0, 0x77, 0}, {SDL_SCANCODE_KP_8, 0x48, 0, 0, 0},
    {SDL_SCANCODE_KP_9, 0x49, 0, 0x84, 0}, {SDL_SCANCODE_KP_4, 0x4B, 0, 0x73, 0},
    {SDL_SCANCODE_KP_6, 0x4D, 0, 0x74, 0}, {SDL_SCANCODE_KP_1, 0x4F, 0, 0x75, 0},
    {SDL_SCANCODE_KP_2, 0x50, 0, 0, 0},    {SDL_SCANCODE_KP_3, 0x51, 0, 0x76, 0},
    {SDL_SCANCODE_KP_0, 0x52, 0, 0, 0},    {SDL_SCANCODE_KP_PERIOD, 0x53, 0, 0, 0},
};

// Alt with a letter gives 0 and the letter key's PC scan code; indexed from A.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

KeyTranslation Deliver(std::uint8_t character, std::uint8_t scanCode, bool swallowsText) {
    return {KeyAction::Deliver, {character, scanCode}, swallowsText};
}

KeyTranslation FromTable(std::uint8_t code, bool swallowsText) {
    if (code == 0) return {KeyAction::Ignore, {}, swallowsText};
    return Deliver(0, code, swallowsText);
}

template <std::size_t N>
const ExtendedKey* Find(const ExtendedKey (&table)[N], SDL_Scancode scancode) {
    for (const ExtendedKey& key : table) {
        if (key.scancode == scancode) return &key;
    }
    return nullptr;
}

// The control character Ctrl gives with a key of this meaning, or 0.
std::uint8_t ControlCharacter(SDL_Scancode scancode, SDL_Keycode keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<std::uint8_t>(keycode - SDLK_a + 1);
    switch (keycode) {
        case SDLK_LEFTBRACKET: return 0x1B;
        case SDLK_BACKSLASH: return 0x1C;
        case SDLK_RIGHTBRACKET: return 0x1D;
        case SDLK_6: return 0x1E;
        case SDLK_MINUS: return 0x1F;
        default: break;
    }
    // A layout without Latin letters: the letter's physical key decides.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<std::uint8_t>(scancode - SDL_SCANCODE_A + 1);
    }
    return 0;
}

// What Alt gives with a letter, digit, minus or equals key, by physical key.
std::uint8_t AltScanCode(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return kLetterScanCodes[scancode - SDL_SCANCODE_A];
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        return static_cast<std::uint8_t>(0x78 + (scancode - SDL_SCANCODE_1));
    }
    if (scancode == SDL_SCANCODE_MINUS) return 0x82;
    if (scancode == SDL_SCANCODE_EQUALS) return 0x83;
    return 0;
}

}  // namespace

KeyTranslation TranslateKeyPress(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool anyAlt = (modifiers & KMOD_ALT) != 0;
    // The right Alt key is AltGr on many layouts, which types characters: only the left one
    // makes the PC's Alt combinations with character keys.
    const bool leftAlt = (modifiers & KMOD_LALT) != 0;
    const bool numLock = (modifiers & KMOD_NUM) != 0;
    const bool swallowsText = ctrl || leftAlt;

    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    if ((enter && anyAlt) || scancode == SDL_SCANCODE_F11) return {KeyAction::ToggleFullScreen, {}, true};
    if (scancode == SDL_SCANCODE_F12) return {KeyAction::SaveScreenshot, {}, true};
    constexpr std::uint8_t kCtrlC = 0x03;
    if (ctrl && (scancode == SDL_SCANCODE_PAUSE || ControlCharacter(scancode, keycode) == kCtrlC)) {
        return {KeyAction::Break, {}, true};
    }

    const ExtendedKey* extended = Find(kExtendedKeys, scancode);
    if (extended == nullptr && !numLock) extended = Find(kKeypadKeys, scancode);
    if (extended != nullptr) {
        if (anyAlt) return FromTable(extended->alt, swallowsText);
        if (ctrl) return FromTable(extended->ctrl, swallowsText);
        if (shift) return FromTable(extended->shift, swallowsText);
        return FromTable(extended->plain, swallowsText);
    }

    switch (scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Deliver(ctrl ? 0x0A : 0x0D, 0, swallowsText);
        case SDL_SCANCODE_BACKSPACE: return Deliver(ctrl ? 0x7F : 0x08, 0, swallowsText);
        case SDL_SCANCODE_TAB:
            if (anyAlt || ctrl) return {KeyAction::Ignore, {}, swallowsText};
            return shift ? Deliver(0, 0x0F, false) : Deliver(0x09, 0, false);
        case SDL_SCANCODE_ESCAPE: return Deliver(0x1B, 0, swallowsText);
        default: break;
    }

    if (leftAlt && !ctrl) return FromTable(AltScanCode(scancode), true);
    if (ctrl && !anyAlt) {
        const std::uint8_t control = ControlCharacter(scancode, keycode);
        if (control != 0) return Deliver(control, 0, true);
    }
    return {KeyAction::Ignore, {}, swallowsText};
}

std::string TextToCodePage437(const char* utf8) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        char32_t codePoint = *p;
        int continuation = 0;
        if (codePoint >= 0xF0) {
            codePoint &= 0x07;
            continuation = 3;
        } else if (codePoint >= 0xE0) {
            codePoint &= 0x0F;
            continuation = 2;
        } else if (codePoint >= 0xC0) {
            codePoint &= 0x1F;
            continuation = 1;
        } else if (codePoint >= 0x80) {
            ++p;  // a stray continuation byte: skip it
            continue;
        }
        ++p;
        for (; continuation > 0 && (*p & 0xC0) == 0x80; --continuation, ++p) codePoint = (codePoint << 6) | (*p & 0x3F);
        if (continuation != 0) continue;
        if (const auto character = UnicodeToCodePage437(codePoint)) out.push_back(static_cast<char>(*character));
    }
    return out;
}

}  // namespace starchart
