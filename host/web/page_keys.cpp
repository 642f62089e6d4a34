#include "host/web/page_keys.h"

#include <optional>
#include <string>
#include <variant>

#include "machine/code_page_437.h"
#include "machine/pc_keys.h"

namespace starchart {

namespace {

// The PC key at each physical key, by the name KeyboardEvent.code gives it.
struct PhysicalKey {
    std::string_view code;
    PcKey key;
};

constexpr PhysicalKey kPhysicalKeys[] = {
    {"Minus", PcKey::Minus},
    {"Equal", PcKey::Equals},
    {"BracketLeft", PcKey::LeftBracket},
    {"Backslash", PcKey::Backslash},
    {"BracketRight", PcKey::RightBracket},
    {"Enter", PcKey::Enter},
    {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},
    {"Escape", PcKey::Escape},
    {"Home", PcKey::Home},
    {"ArrowUp", PcKey::Up},
    {"PageUp", PcKey::PageUp},
    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"End", PcKey::End},
    {"ArrowDown", PcKey::Down},
    {"PageDown", PcKey::PageDown},
    {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},
    {"Numpad7", PcKey::Keypad7},
    {"Numpad8", PcKey::Keypad8},
    {"Numpad9", PcKey::Keypad9},
    {"Numpad4", PcKey::Keypad4},
    {"Numpad5", PcKey::Keypad5},
    {"Numpad6", PcKey::Keypad6},
    {"Numpad1", PcKey::Keypad1},
    {"Numpad2", PcKey::Keypad2},
    {"Numpad3", PcKey::Keypad3},
    {"Numpad0", PcKey::Keypad0},
    {"NumpadDecimal", PcKey::KeypadPeriod},
    {"NumpadEnter", PcKey::KeypadEnter},
    {"Pause", PcKey::Pause},
};

PcKey Shifted(PcKey first, int offset) { return static_cast<PcKey>(static_cast<int>(first) + offset); }

// "KeyA".."KeyZ", "Digit0".."Digit9", "F1".."F12" and the table above.
std::optional<PcKey> KeyAt(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return Shifted(PcKey::A, code[3] - 'A');
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        return code[5] == '0' ? PcKey::Digit0 : Shifted(PcKey::Digit1, code[5] - '1');
    }
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int number = 0;
        for (const char c : code.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 12) return Shifted(PcKey::F1, number - 1);
        return std::nullopt;
    }
    for (const PhysicalKey& physical : kPhysicalKeys) {
        if (physical.code == code) return physical.key;
    }
    return std::nullopt;
}

// The key Ctrl goes with: the one the layout types, for the keys that have a control
// character; on a layout without Latin letters, the letter's physical key.
std::optional<PcKey> KeyForCtrl(std::optional<PcKey> physical, std::string_view typed) {
    if (typed.size() == 1) {
        if (const std::optional<PcKey> key = PcKeyTyping(typed[0])) return key;
    }
    if (physical && *physical <= PcKey::Z) return physical;
    return std::nullopt;
}

PageKeyTranslation Typed(std::string_view text) {
    const std::string characters = TextToCodePage437(std::string(text).c_str());
    if (characters.size() != 1) return {};
    return {PageKeyAction::Deliver, KeyEvent{static_cast<std::uint8_t>(characters[0]), 0}};
}

}  // namespace

PageKeyTranslation TranslatePageKey(const PageKeyPress& press) {
    const bool enter = press.code == "Enter" || press.code == "NumpadEnter";
    // Shift+F11 goes on to the machine, which takes it for night vision.
    if ((enter && press.alt) || (press.code == "F11" && !press.shift)) return {PageKeyAction::ToggleFullScreen, {}};
    if (press.code == "F12") return {PageKeyAction::SavePicture, {}};
    // Ctrl+Break reaches the page as Ctrl with "Cancel".
    if (press.ctrl && press.key == "Cancel") return {PageKeyAction::Break, {}};

    std::optional<PcKey> key = KeyAt(press.code);
    if (press.ctrl && (!key || TypesCharacters(*key))) key = KeyForCtrl(key, press.key);
    const bool plain = !press.ctrl && !press.alt;  // AltGr is no Alt to the PC
    const std::optional<InputEvent> input = key ? PcKeyPress(*key, PcModifiers{press.shift, press.ctrl, press.alt,
                                                                               press.numLock})
                                                : std::nullopt;
    // What the PC takes from the text input (characters, the keypad's digits with Num Lock)
    // is what the layout types.
    if (!input) return plain ? Typed(press.key) : PageKeyTranslation{};
    if (std::holds_alternative<BreakEvent>(*input)) return {PageKeyAction::Break, {}};
    return {PageKeyAction::Deliver, std::get<KeyEvent>(*input)};
}

}  // namespace starchart
