#include "host/sdl/key_translation.h"

#include <optional>
#include <variant>

#include "machine/pc_keys.h"

namespace starchart {

namespace {

// The PC key at each physical key of the host's keyboard.
struct PhysicalKey {
    SDL_Scancode scancode;
    PcKey key;
};

constexpr PhysicalKey kPhysicalKeys[] = {
    {SDL_SCANCODE_MINUS, PcKey::Minus},
    {SDL_SCANCODE_EQUALS, PcKey::Equals},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::LeftBracket},
    {SDL_SCANCODE_BACKSLASH, PcKey::Backslash},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::RightBracket},
    {SDL_SCANCODE_RETURN, PcKey::Enter},
    {SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    {SDL_SCANCODE_TAB, PcKey::Tab},
    {SDL_SCANCODE_ESCAPE, PcKey::Escape},
    {SDL_SCANCODE_HOME, PcKey::Home},
    {SDL_SCANCODE_UP, PcKey::Up},
    {SDL_SCANCODE_PAGEUP, PcKey::PageUp},
    {SDL_SCANCODE_LEFT, PcKey::Left},
    {SDL_SCANCODE_RIGHT, PcKey::Right},
    {SDL_SCANCODE_END, PcKey::End},
    {SDL_SCANCODE_DOWN, PcKey::Down},
    {SDL_SCANCODE_PAGEDOWN, PcKey::PageDown},
    {SDL_SCANCODE_INSERT, PcKey::Insert},
    {SDL_SCANCODE_DELETE, PcKey::Delete},
    {SDL_SCANCODE_KP_7, PcKey::Keypad7},
    {SDL_SCANCODE_KP_8, PcKey::Keypad8},
    {SDL_SCANCODE_KP_9, PcKey::Keypad9},
    {SDL_SCANCODE_KP_4, PcKey::Keypad4},
    {SDL_SCANCODE_KP_5, PcKey::Keypad5},
    {SDL_SCANCODE_KP_6, PcKey::Keypad6},
    {SDL_SCANCODE_KP_1, PcKey::Keypad1},
    {SDL_SCANCODE_KP_2, PcKey::Keypad2},
    {SDL_SCANCODE_KP_3, PcKey::Keypad3},
    {SDL_SCANCODE_KP_0, PcKey::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, PcKey::KeypadPeriod},
    {SDL_SCANCODE_KP_ENTER, PcKey::KeypadEnter},
    {SDL_SCANCODE_PAUSE, PcKey::Pause},
};

PcKey Shifted(PcKey first, int offset) { return static_cast<PcKey>(static_cast<int>(first) + offset); }

std::optional<PcKey> KeyAt(SDL_Scancode scancode) {
    // SDL numbers the letters, the digits (1 to 0) and F1 to F12 in the PC's order.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return Shifted(PcKey::A, scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        return Shifted(PcKey::Digit1, scancode - SDL_SCANCODE_1);
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return Shifted(PcKey::F1, scancode - SDL_SCANCODE_F1);
    for (const PhysicalKey& physical : kPhysicalKeys) {
        if (physical.scancode == scancode) return physical.key;
    }
    return std::nullopt;
}

// The key Ctrl goes with: the one the layout marks, for the keys that have a control
// character; on a layout without Latin letters, the letter's physical key.
std::optional<PcKey> KeyForCtrl(std::optional<PcKey> physical, SDL_Keycode keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) return Shifted(PcKey::A, keycode - SDLK_a);
    switch (keycode) {
        case SDLK_LEFTBRACKET: return PcKey::LeftBracket;
        case SDLK_BACKSLASH: return PcKey::Backslash;
        case SDLK_RIGHTBRACKET: return PcKey::RightBracket;
        case SDLK_6: return PcKey::Digit6;
        case SDLK_MINUS: return PcKey::Minus;
        default: break;
    }
    if (physical && *physical <= PcKey::Z) return physical;
    return std::nullopt;
}

}  // namespace

KeyTranslation TranslateKeyPress(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool anyAlt = (modifiers & KMOD_ALT) != 0;
    // The right Alt key is AltGr on many layouts, which types characters: only the left one
    // makes the PC's Alt combinations with character keys.
    const bool leftAlt = (modifiers & KMOD_LALT) != 0;
    const bool swallowsText = ctrl || leftAlt;

    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    // Shift+F11 goes on to the machine, which takes it for night vision.
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    if ((enter && anyAlt) || (scancode == SDL_SCANCODE_F11 && !shift)) return {KeyAction::ToggleFullScreen, {}, true};
    if (scancode == SDL_SCANCODE_F12) return {KeyAction::SaveScreenshot, {}, true};

    const KeyTranslation ignore{KeyAction::Ignore, {}, swallowsText};
    std::optional<PcKey> key = KeyAt(scancode);
    if (ctrl && (!key || TypesCharacters(*key))) key = KeyForCtrl(key, keycode);
    if (!key) return ignore;
    if (TypesCharacters(*key) && anyAlt && !leftAlt && !ctrl) return ignore;  // AltGr

    const PcModifiers pc{(modifiers & KMOD_SHIFT) != 0, ctrl, anyAlt, (modifiers & KMOD_NUM) != 0};
    const std::optional<InputEvent> input = PcKeyPress(*key, pc);
    if (!input) return ignore;
    if (std::holds_alternative<BreakEvent>(*input)) return {KeyAction::Break, {}, true};
    return {KeyAction::Deliver, std::get<KeyEvent>(*input), swallowsText};
}

}  // namespace starchart
