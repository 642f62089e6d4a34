#include "host/web/page_keys.h"

#include <array>
#include <optional>

#include "machine/code_page_437.h"

namespace starchart {

namespace {

struct ExtendedKey {
    std::string_view code;
    std::uint8_t scanCode;
};

constexpr std::array<ExtendedKey, 20> kExtendedKeys{{
    {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F},
    {"F6", 0x40}, {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44},
    {"Home", 0x47}, {"ArrowUp", 0x48}, {"PageUp", 0x49}, {"ArrowLeft", 0x4B},
    {"ArrowRight", 0x4D}, {"End", 0x4F}, {"ArrowDown", 0x50}, {"PageDown", 0x51},
    {"Insert", 0x52}, {"Delete", 0x53},
}};

PageKeyTranslation Deliver(std::uint8_t character, std::uint8_t scanCode = 0) {
    return {PageKeyAction::Deliver, KeyEvent{character, scanCode}};
}

// The one Unicode character a UTF-8 text holds, if it holds exactly one.
std::optional<char32_t> SingleCharacter(std::string_view utf8) {
    if (utf8.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    std::size_t length = 1;
    char32_t codePoint = lead;
    if (lead >= 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0x80) {
        return std::nullopt;
    }
    if (utf8.size() != length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return codePoint;
}

// The control character Ctrl makes with a letter key, by physical key so that any layout works.
std::uint8_t ControlCharacter(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<std::uint8_t>(code[3] - 'A' + 1);
    }
    return 0;
}

}  // namespace

PageKeyTranslation TranslatePageKey(const PageKeyPress& press) {
    if (press.code == "F11" || (press.alt && (press.code == "Enter" || press.code == "NumpadEnter"))) {
        return {PageKeyAction::ToggleFullScreen, {}};
    }
    if (press.code == "F12") return {PageKeyAction::SavePicture, {}};
    constexpr std::uint8_t kCtrlC = 0x03;
    if (press.ctrl && (press.code == "Pause" || press.key == "Cancel" || ControlCharacter(press.code) == kCtrlC)) {
        return {PageKeyAction::Break, {}};
    }
    for (const ExtendedKey& extended : kExtendedKeys) {
        if (extended.code == press.code) return Deliver(0, extended.scanCode);
    }
    if (press.code == "Enter" || press.code == "NumpadEnter") return Deliver(0x0D);
    if (press.code == "Backspace") return Deliver(0x08);
    if (press.code == "Tab") return Deliver(0x09);
    if (press.code == "Escape") return Deliver(0x1B);
    if (press.ctrl && !press.alt) {
        const std::uint8_t control = ControlCharacter(press.code);
        return control != 0 ? Deliver(control) : PageKeyTranslation{};
    }
    if (press.alt) return {};
    const std::optional<char32_t> typed = SingleCharacter(press.key);
    if (!typed || *typed < 0x20 || *typed == 0x7F) return {};
    if (const auto character = UnicodeToCodePage437(*typed)) return Deliver(*character);
    return {};
}

}  // namespace starchart
