#include "host/terminal/input_decoder.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "machine/code_page_437.h"
#include "machine/pc_keys.h"

namespace starchart {

namespace {

constexpr char kEsc = '\x1B';
// Longer CSI sequences than this are junk; longer strings (OSC, DCS, APC) are dropped.
constexpr std::size_t kLongestControlSequence = 64;
constexpr std::size_t kLongestControlString = 4096;
// Numbers a terminal sends are cut to this: no key or reply needs more, and a hostile
// stream of digits can neither overflow nor throw.
constexpr int kLargestParameter = 100000;

// xterm's modifier parameter is 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta); Meta is Alt too.
TerminalInput ExtendedKey(PcKey key, int modifierParameter) {
    // Parameter 6 becomes 5, which is Shift and Ctrl; 0 and 1 both mean no modifier.
    const int modifiers = modifierParameter > 1 ? modifierParameter - 1 : 0;
    const PcModifiers pc{(modifiers & 1) != 0, (modifiers & 4) != 0, (modifiers & (2 | 8)) != 0, false};
    // Only a KeyEvent passes; a press that gives nothing, or another kind of event, becomes
    // IgnoredInput.
    if (const std::optional<InputEvent> input = PcKeyPress(key, pc)) {
        if (const KeyEvent* typed = std::get_if<KeyEvent>(&*input)) return *typed;
    }
    return IgnoredInput{};
}

PcKey FunctionKey(int number) {  // F1 to F10
    // Counts on F1 to F10 being consecutive in PcKey; F11 and F12 are named directly by the
    // caller.
    return static_cast<PcKey>(static_cast<int>(PcKey::F1) + number - 1);
}

// Esc followed by another character that starts no sequence: Alt with that key, or the
// Esc key alone when Alt with it means nothing to the PC.
DecodedInput EscapeWith(char next) {
    if (const std::optional<PcKey> key = PcKeyTyping(next)) {
        if (const std::optional<InputEvent> input = PcKeyPress(*key, PcModifiers{false, false, true, false})) {
            if (const KeyEvent* typed = std::get_if<KeyEvent>(&*input)) return {2, *typed};
        }
    }
    // Length 1 takes the Esc alone, so the character after it stays in the buffer and is decoded
    // as an input of its own.
    return {1, KeyEvent{0x1B, 0}};
}

// A CSI sequence taken apart but not yet given a meaning. A parameter sent empty is stored as -1,
// to tell it from a 0 that was sent.
struct ControlSequence {
    char prefix = 0;  // one of < = > ? before the parameters, or 0
    std::vector<int> parameters;
    std::string intermediates;
    char final = 0;

    // Gives absent both for a parameter past the end and for an empty one: with ";5", parameter(0,
    // 0) is 0 and parameter(1, 1) is 5.
    int parameter(std::size_t index, int absent) const {
        return index < parameters.size() && parameters[index] >= 0 ? parameters[index] : absent;
    }
};

// body is what stands between ESC [ and the final byte. "1;5" gives the parameters 1 and 5, and an
// empty body gives a single -1, so the list has at least one entry.
ControlSequence ParseControlSequence(std::string_view body, char final) {
    ControlSequence sequence;
    sequence.final = final;
    std::size_t i = 0;
    if (!body.empty() && (body[0] == '<' || body[0] == '=' || body[0] == '>' || body[0] == '?')) {
        sequence.prefix = body[0];
        i = 1;
    }
    int value = -1;  // -1: an empty parameter
    bool inSubParameter = false;
    for (; i < body.size() && body[i] >= 0x30 && body[i] <= 0x3F; ++i) {
        const char c = body[i];
        if (c >= '0' && c <= '9') {
            // Digits after a colon are passed over until the next semicolon: "1;5:3" gives 1 and
            // 5.
            if (!inSubParameter) value = (value < 0 ? 0 : value) * 10 + (c - '0');
            // Cutting after every digit keeps the next multiplication by ten within an int.
            if (value > kLargestParameter) value = kLargestParameter;
        } else if (c == ';') {
            sequence.parameters.push_back(value);
            value = -1;
            inSubParameter = false;
        } else {
            inSubParameter = true;  // ':' sub-parameters and stray bytes are skipped
        }
    }
    // The last parameter has no semicolon behind it, so it is stored here.
    sequence.parameters.push_back(value);
    // The first byte outside 0x30 to 0x3F ends the parameters; in "?7;1$" the rest is "$".
    sequence.intermediates = std::string(body.substr(i));
    return sequence;
}

TerminalInput KeyOfTildeSequence(int number, int modifier) {
    switch (number) {
        case 1:
        case 7: return ExtendedKey(PcKey::Home, modifier);
        case 2: return ExtendedKey(PcKey::Insert, modifier);
        case 3: return ExtendedKey(PcKey::Delete, modifier);
        case 4:
        case 8: return ExtendedKey(PcKey::End, modifier);
        case 5: return ExtendedKey(PcKey::PageUp, modifier);
        case 6: return ExtendedKey(PcKey::PageDown, modifier);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return ExtendedKey(FunctionKey(number - 10), modifier);
        // The numbering skips 16, so from here the offset is 11: 17 is F6 and 21 is F10. 16 itself
        // is ignored.
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return ExtendedKey(FunctionKey(number - 11), modifier);
        case 23: return ExtendedKey(PcKey::F11, modifier);
        case 24: return ExtendedKey(PcKey::F12, modifier);
        default: return IgnoredInput{};
    }
}

// The keys whose sequences end in a letter, after CSI or SS3.
std::optional<TerminalInput> KeyOfFinalLetter(char final, int modifier) {
    switch (final) {
        case 'A': return ExtendedKey(PcKey::Up, modifier);
        case 'B': return ExtendedKey(PcKey::Down, modifier);
        case 'C': return ExtendedKey(PcKey::Right, modifier);
        case 'D': return ExtendedKey(PcKey::Left, modifier);
        case 'H': return ExtendedKey(PcKey::Home, modifier);
        case 'F': return ExtendedKey(PcKey::End, modifier);
        case 'P': return ExtendedKey(FunctionKey(1), modifier);
        case 'Q': return ExtendedKey(FunctionKey(2), modifier);
        case 'R': return ExtendedKey(FunctionKey(3), modifier);
        case 'S': return ExtendedKey(FunctionKey(4), modifier);
        // Empty rather than IgnoredInput, so that DecodeSingleShift can still try the letter as
        // keypad Enter. A letter listed above whose key means nothing to the PC gives IgnoredInput
        // instead.
        default: return std::nullopt;
    }
}

TerminalInput InterpretControlSequence(const ControlSequence& sequence) {
    if (sequence.prefix == '<' && sequence.intermediates.empty() && (sequence.final == 'M' || sequence.final == 'm')) {
        return TerminalMouseReport{sequence.parameter(0, 0), sequence.parameter(1, 1), sequence.parameter(2, 1),
                                   sequence.final == 'm'};
    }
    if (sequence.prefix == '?' && sequence.final == 'c') {
        DeviceAttributesReply reply;
        for (int value : sequence.parameters) {
            if (value >= 0) reply.attributes.push_back(value);
        }
        return reply;
    }
    if (sequence.prefix == '?' && sequence.intermediates == "$" && sequence.final == 'y') {
        return ModeReply{sequence.parameter(0, 0), sequence.parameter(1, 0)};
    }
    if (sequence.prefix != 0 || !sequence.intermediates.empty()) return IgnoredInput{};
    if (sequence.final == 't') {
        if (sequence.parameter(0, 0) != 6) return IgnoredInput{};
        return CellSizeReply{sequence.parameter(1, 0), sequence.parameter(2, 0)};
    }
    if (sequence.final == '~') return KeyOfTildeSequence(sequence.parameter(0, 0), sequence.parameter(1, 1));
    if (sequence.final == '^') return KeyOfTildeSequence(sequence.parameter(0, 0), 5);  // rxvt's Ctrl form
    if (sequence.final == 'Z') return KeyEvent{0, 0x0F};                                // Shift+Tab
    if (auto key = KeyOfFinalLetter(sequence.final, sequence.parameter(1, 1))) return *key;
    return IgnoredInput{};
}

// CSI: ESC [ parameters intermediates final.
DecodedInput DecodeControlSequence(std::string_view bytes, bool moreMayFollow) {
    // This form and the X10 report have to be tested before the general loop: '[' and 'M' both lie
    // in the range of final bytes, so the loop would end there and leave the bytes behind them to
    // be read as typing.
    if (bytes.size() >= 3 && bytes[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A-E
        if (bytes.size() < 4) return {moreMayFollow ? 0u : 3u, IgnoredInput{}};
        if (bytes[3] >= 'A' && bytes[3] <= 'E') return {4, ExtendedKey(FunctionKey(bytes[3] - 'A' + 1), 1)};
        return {4, IgnoredInput{}};
    }
    if (bytes.size() >= 3 && bytes[2] == 'M') {  // the X10 mouse report: ESC [ M button x y
        if (bytes.size() < 6) return {moreMayFollow ? 0u : bytes.size(), IgnoredInput{}};
        // The three bytes are raw values raised by 32. They are read as unsigned because positions
        // from 96 up arrive as bytes of 0x80 or more, which a signed char would make negative.
        const int code = static_cast<std::uint8_t>(bytes[3]) - 32;
        // Low bits 3 mean that no button is down, which is how this form reports a release: byte
        // 35 gives code 3. With the wheel bit 64 set they do not count as one.
        return {6, TerminalMouseReport{code, static_cast<std::uint8_t>(bytes[4]) - 32,
                                       static_cast<std::uint8_t>(bytes[5]) - 32, (code & 3) == 3 && !(code & 64)}};
    }
    std::size_t i = 2;
    while (i < bytes.size() && i < kLongestControlSequence) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x40 && c <= 0x7E) {
            // For ESC [ 1 ; 5 A the loop stops at i = 5: the body is "1;5" and six bytes are
            // taken.
            return {i + 1,
                    InterpretControlSequence(ParseControlSequence(bytes.substr(2, i - 2), static_cast<char>(c)))};
        }
        // The offending byte is not taken, so an Esc that breaks into a sequence starts the next
        // input.
        if (c < 0x20 || c > 0x7E) return {i, IgnoredInput{}};  // broken off: drop what came
        ++i;
    }
    // Given up even while more may follow, otherwise a sequence without an end would hold back all
    // later input.
    if (i >= kLongestControlSequence) return {i, IgnoredInput{}};
    return {moreMayFollow ? 0u : bytes.size(), IgnoredInput{}};
}

// SS3: ESC O letter, the cursor and F1-F4 keys in the terminal's application mode.
DecodedInput DecodeSingleShift(std::string_view bytes, bool moreMayFollow) {
    if (bytes.size() < 3) {
        if (moreMayFollow) return {0, IgnoredInput{}};
        return EscapeWith('O');
    }
    std::size_t i = 2;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;  // an old form of modifiers
    if (i == bytes.size()) return {moreMayFollow ? 0u : i, IgnoredInput{}};
    int modifier = 1;
    if (i > 2) {
        const auto [end, error] = std::from_chars(bytes.data() + 2, bytes.data() + i, modifier);
        if (error != std::errc{} || end != bytes.data() + i) modifier = kLargestParameter;  // too many digits
        modifier = std::min(modifier, kLargestParameter);
    }
    if (auto key = KeyOfFinalLetter(bytes[i], modifier)) return {i + 1, *key};
    if (bytes[i] == 'M') return {i + 1, KeyEvent{0x0D, 0}};  // keypad Enter
    if (bytes[i] >= 'a' && bytes[i] <= 'd') {                // rxvt's Ctrl with the cursor keys
        constexpr PcKey kCursorKeys[] = {PcKey::Up, PcKey::Down, PcKey::Right, PcKey::Left};
        return {i + 1, ExtendedKey(kCursorKeys[bytes[i] - 'a'], 5)};
    }
    return {i + 1, IgnoredInput{}};
}

// OSC, DCS and APC strings run to ST (ESC \) or, for OSC, BEL. APC G is the kitty
// graphics protocol's answer; the others are dropped.
DecodedInput DecodeControlString(std::string_view bytes, bool moreMayFollow) {
    for (std::size_t i = 2; i < bytes.size() && i < kLongestControlString; ++i) {
        std::size_t end = 0;
        if (bytes[i] == '\x07') {
            end = i + 1;
        } else if (bytes[i] == kEsc && i + 1 < bytes.size() && bytes[i + 1] == '\\') {
            // The terminator is counted in the length but kept out of body below.
            end = i + 2;
        } else if (bytes[i] == kEsc && i + 1 == bytes.size()) {
            // An Esc at the very end may be the first half of ST, so the search stops and the
            // checks after the loop decide whether to wait.
            break;
        } else {
            continue;
        }
        const std::string_view body = bytes.substr(2, i - 2);
        if (bytes[1] == '_' && !body.empty() && body[0] == 'G') {
            // The answer stands behind the first semicolon: "Gi=1;OK" is a success, while any
            // other text, or no semicolon, is not.
            const std::size_t semicolon = body.find(';');
            const bool ok = semicolon != std::string_view::npos && body.substr(semicolon + 1).starts_with("OK");
            return {end, KittyGraphicsReply{ok}};
        }
        return {end, IgnoredInput{}};
    }
    // Everything held so far is dropped, whether or not more may follow, so an endless string
    // cannot fill the buffer.
    if (bytes.size() >= kLongestControlString) return {bytes.size(), IgnoredInput{}};
    if (moreMayFollow) return {0, IgnoredInput{}};
    return EscapeWith(bytes[1]);  // no string after all: Alt+P, Alt+], Alt+_ or Esc
}

DecodedInput DecodeEscape(std::string_view bytes, bool moreMayFollow) {
    if (bytes.size() == 1) {
        if (moreMayFollow) return {0, IgnoredInput{}};
        return {1, KeyEvent{0x1B, 0}};
    }
    switch (bytes[1]) {
        case '[': return DecodeControlSequence(bytes, moreMayFollow);
        case 'O': return DecodeSingleShift(bytes, moreMayFollow);
        case ']':
        case 'P':
        case '_': return DecodeControlString(bytes, moreMayFollow);
        // No sequence handled here starts this way, so the answer comes at once without waiting
        // for more bytes.
        default: return EscapeWith(bytes[1]);
    }
}

DecodedInput DecodeUtf8(std::string_view bytes, bool moreMayFollow) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    // Leads 0xC0 and 0xC1 could only begin overlong forms and those above 0xF4 lie beyond Unicode;
    // they and stray continuation bytes are dropped one at a time.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return {1, IgnoredInput{}};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return {moreMayFollow ? 0u : i, IgnoredInput{}};
        const auto next = static_cast<unsigned char>(bytes[i]);
        // Only the bytes before the mismatch are dropped: after 0xC3 0x41 the next call still
        // reads the 'A'.
        if ((next & 0xC0) != 0x80) return {i, IgnoredInput{}};
        // Each continuation byte adds six bits: 0xC3 0xA9 gives 3 * 64 + 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (auto character = UnicodeToCodePage437(codePoint)) return {length, KeyEvent{*character, 0}};
    return {length, IgnoredInput{}};
}

}  // namespace

std::optional<int> WheelNotches(const TerminalMouseReport& report) {
    // Motion with the wheel (+32) and the sideways buttons 66 and 67 are no turn of it.
    if (report.released || (report.code & ~(4 | 8 | 16)) < 64 || (report.code & ~(4 | 8 | 16)) > 65)
        return std::nullopt;
    return (report.code & 1) == 0 ? 1 : -1;
}

DecodedInput DecodeTerminalInput(std::string_view bytes, bool moreMayFollow) {
    // Read without a check, hence the rule that bytes is not empty. Unsigned, so that the
    // comparison with 0x80 below works where char is signed.
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == 0x1B) return DecodeEscape(bytes, moreMayFollow);
    if (first == 0x03) return {1, BreakEvent{}};                        // Ctrl+C is Ctrl-Break
    // Terminals differ in which of the two bytes their Backspace key sends.
    if (first == 0x7F || first == 0x08) return {1, KeyEvent{0x08, 0}};  // Backspace
    if (first == 0x00) return {1, KeyEvent{0, 0x03}};                   // Ctrl+@, as the PC gives it
    // Has to come after the special cases above; Tab, Enter and the other control bytes pass
    // through as their own character.
    if (first < 0x80) return {1, KeyEvent{first, 0}};
    return DecodeUtf8(bytes, moreMayFollow);
}

}  // namespace starchart
