/*
 * Feeds raw terminal bytes to DecodeTerminalInput and checks two things for each input: how many
 * bytes it takes and what it yields. A table of byte strings pins down keys, mouse reports and
 * terminal answers one at a time. Further tests cover the wheel, several inputs in a single read,
 * and a sequence that never finishes. Results are compared as the text DescribeInput makes of
 * them, so inputs of different kinds share one expected column. A length of 0 means the decoder
 * wants more bytes, and a caller that loops over a buffer must stop there.
 */
#include "host/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal_test_support.h"

namespace starchart {
namespace {

// One row of the table: the bytes handed over in a single call and what must come back. Rows are
// filled by position, so reordering the members changes the meaning of each row.
struct DecoderCase {
    const char* name;
    // A std::string rather than a C string, because a row may hold a NUL byte.
    std::string bytes;
    // False stands for the wait being over: the decoder must then settle for what it has. A lone
    // ESC gives length 0 when this is true, and the Esc key with its one byte taken when it is
    // false.
    bool moreMayFollow;
    std::size_t length;    // bytes taken: kAll for all of them, 0 to wait for more
    // Not compared when length is 0, so the waiting rows carry IgnoredInput only as a filler.
    std::string expected;  // as DescribeInput writes it
};

// The largest size_t, which no row's real length can reach, so it cannot be mistaken for a byte
// count. The test replaces it with the size of the row's bytes.
constexpr std::size_t kAll = static_cast<std::size_t>(-1);

// A key without a character: the character is 0 and the scan code tells which key it is, as 48h
// does for cursor up.
KeyEvent Extended(std::uint8_t scanCode) { return KeyEvent{0, scanCode}; }
// The counterpart of Extended: the scan code stays 0 and the character is a code page 437 byte, so
// an e acute is 82h whatever its UTF-8 bytes were.
KeyEvent Character(std::uint8_t character) { return KeyEvent{character, 0}; }

// Rows that take fewer bytes than they are given fix where the next input starts. ESC and a space
// take 1, leaving the space to be read as itself; ESC [ 1 followed by 03h takes 3, so the control
// byte is not swallowed with the broken sequence. C3h before an x likewise takes 1 and keeps the
// x. IgnoredInput with a length above 0 means the bytes were used up without giving a key, which
// is different from waiting.
std::vector<DecoderCase> Cases() {
    using std::string;
    // Kept apart from the text after it because a hex escape runs on over hex digits: "\x1BC"
    // would be one escape and not ESC followed by C. Being a std::string, it also makes each +
    // below join strings.
    const string esc = "\x1B";
    // Some numbers worked through. An xterm modifier is 1 plus bits for Shift 1, Alt 2 and Ctrl 4,
    // so 7 is Alt with Ctrl and gives the Alt key. The modifier 4294967298 is 2 to the 32nd plus
    // 2; wrapped to 32 bits it would pass for Shift and yield cursor up, so it must be ignored.
    // X10 mouse bytes carry an offset of 32: 20h 2Ah 25h are button 0, column 10, row 5. The cell
    // size answer gives the height before the width.
    return {
        // Plain characters and control keys.
        {"letter", "a", true, kAll, DescribeInput(Character('a'))},
        {"enter", "\r", true, kAll, DescribeInput(Character(0x0D))},
        {"backspace as DEL", "\x7F", true, kAll, DescribeInput(Character(0x08))},
        {"backspace as BS", "\x08", true, kAll, DescribeInput(Character(0x08))},
        {"tab", "\t", true, kAll, DescribeInput(Character(0x09))},
        {"ctrl+a", "\x01", true, kAll, DescribeInput(Character(0x01))},
        {"ctrl+z", "\x1A", true, kAll, DescribeInput(Character(0x1A))},
        {"ctrl+c is break", "\x03", true, kAll, DescribeInput(BreakEvent{})},
        {"ctrl+@", string(1, '\0'), true, kAll, DescribeInput(Extended(0x03))},
        {"only the first character", "ab", true, 1, DescribeInput(Character('a'))},
        // UTF-8 into code page 437.
        {"e acute", "\xC3\xA9", true, kAll, DescribeInput(Character(0x82))},
        {"pound sign", "\xC2\xA3", true, kAll, DescribeInput(Character(0x9C))},
        {"degree sign", "\xC2\xB0", true, kAll, DescribeInput(Character(0xF8))},
        {"box drawing", "\xE2\x95\x90", true, kAll, DescribeInput(Character(0xCD))},
        {"no such character", "\xE2\x82\xAC", true, kAll, DescribeInput(IgnoredInput{})},
        {"emoji", "\xF0\x9F\x98\x80", true, kAll, DescribeInput(IgnoredInput{})},
        {"half a character waits", "\xC3", true, 0, DescribeInput(IgnoredInput{})},
        {"half a character at the end", "\xC3", false, kAll, DescribeInput(IgnoredInput{})},
        {"stray continuation byte", "\xA9x", true, 1, DescribeInput(IgnoredInput{})},
        {"broken sequence", "\xC3x", true, 1, DescribeInput(IgnoredInput{})},
        // Esc alone, and Alt.
        {"esc may start a sequence", esc, true, 0, DescribeInput(IgnoredInput{})},
        {"lone esc after the wait", esc, false, kAll, DescribeInput(Character(0x1B))},
        {"esc esc", esc + esc, true, 1, DescribeInput(Character(0x1B))},
        {"alt+m", esc + "m", true, kAll, DescribeInput(Extended(0x32))},
        {"alt+C", esc + "C", true, kAll, DescribeInput(Extended(0x2E))},
        {"alt+1", esc + "1", true, kAll, DescribeInput(Extended(0x78))},
        {"esc then space", esc + " ", true, 1, DescribeInput(Character(0x1B))},
        {"alt+o after the wait", esc + "O", false, kAll, DescribeInput(Extended(0x18))},
        {"alt+p after the wait", esc + "P", false, kAll, DescribeInput(Extended(0x19))},
        // Cursor and editing keys, xterm and others.
        {"up", esc + "[A", true, kAll, DescribeInput(Extended(0x48))},
        {"down", esc + "[B", true, kAll, DescribeInput(Extended(0x50))},
        {"right", esc + "[C", true, kAll, DescribeInput(Extended(0x4D))},
        {"left", esc + "[D", true, kAll, DescribeInput(Extended(0x4B))},
        {"up, application mode", esc + "OA", true, kAll, DescribeInput(Extended(0x48))},
        {"left, application mode", esc + "OD", true, kAll, DescribeInput(Extended(0x4B))},
        {"home", esc + "[H", true, kAll, DescribeInput(Extended(0x47))},
        {"end", esc + "[F", true, kAll, DescribeInput(Extended(0x4F))},
        {"home, application mode", esc + "OH", true, kAll, DescribeInput(Extended(0x47))},
        {"home, vt220", esc + "[1~", true, kAll, DescribeInput(Extended(0x47))},
        {"home, rxvt", esc + "[7~", true, kAll, DescribeInput(Extended(0x47))},
        {"end, vt220", esc + "[4~", true, kAll, DescribeInput(Extended(0x4F))},
        {"end, rxvt", esc + "[8~", true, kAll, DescribeInput(Extended(0x4F))},
        {"insert", esc + "[2~", true, kAll, DescribeInput(Extended(0x52))},
        {"delete", esc + "[3~", true, kAll, DescribeInput(Extended(0x53))},
        {"page up", esc + "[5~", true, kAll, DescribeInput(Extended(0x49))},
        {"page down", esc + "[6~", true, kAll, DescribeInput(Extended(0x51))},
        {"shift+tab", esc + "[Z", true, kAll, DescribeInput(Extended(0x0F))},
        {"keypad enter", esc + "OM", true, kAll, DescribeInput(Character(0x0D))},
        // Function keys.
        {"f1", esc + "OP", true, kAll, DescribeInput(Extended(0x3B))},
        {"f4", esc + "OS", true, kAll, DescribeInput(Extended(0x3E))},
        {"f1, vt220", esc + "[11~", true, kAll, DescribeInput(Extended(0x3B))},
        {"f5", esc + "[15~", true, kAll, DescribeInput(Extended(0x3F))},
        {"f6", esc + "[17~", true, kAll, DescribeInput(Extended(0x40))},
        {"f9", esc + "[20~", true, kAll, DescribeInput(Extended(0x43))},
        {"f10", esc + "[21~", true, kAll, DescribeInput(Extended(0x44))},
        {"f11 is never delivered", esc + "[23~", true, kAll, DescribeInput(IgnoredInput{})},
        {"f12 is never delivered", esc + "[24~", true, kAll, DescribeInput(IgnoredInput{})},
        {"f1, linux console", esc + "[[A", true, kAll, DescribeInput(Extended(0x3B))},
        {"f5, linux console", esc + "[[E", true, kAll, DescribeInput(Extended(0x3F))},
        // xterm modifiers: 2 Shift, 3 Alt, 5 Ctrl.
        {"shift+up is up", esc + "[1;2A", true, kAll, DescribeInput(Extended(0x48))},
        {"ctrl+left", esc + "[1;5D", true, kAll, DescribeInput(Extended(0x73))},
        {"ctrl+right", esc + "[1;5C", true, kAll, DescribeInput(Extended(0x74))},
        {"ctrl+home", esc + "[1;5H", true, kAll, DescribeInput(Extended(0x77))},
        {"ctrl+end", esc + "[1;5F", true, kAll, DescribeInput(Extended(0x75))},
        {"ctrl+page up", esc + "[5;5~", true, kAll, DescribeInput(Extended(0x84))},
        {"ctrl+page down", esc + "[6;5~", true, kAll, DescribeInput(Extended(0x76))},
        // Above 84h: dropped by the keyboard read, but the chart view's extra keys come through.
        {"ctrl+up, an extra", esc + "[1;5A", true, kAll, DescribeInput(Extended(0x8D))},
        {"ctrl+down, an extra", esc + "[1;5B", true, kAll, DescribeInput(Extended(0x91))},
        // rxvt's own forms of the Ctrl keys.
        {"ctrl+up, rxvt", esc + "Oa", true, kAll, DescribeInput(Extended(0x8D))},
        {"ctrl+left, rxvt", esc + "Od", true, kAll, DescribeInput(Extended(0x73))},
        {"ctrl+page up, rxvt", esc + "[5^", true, kAll, DescribeInput(Extended(0x84))},
        {"ctrl+end, rxvt", esc + "[8^", true, kAll, DescribeInput(Extended(0x75))},
        {"ctrl+delete goes on to the machine", esc + "[3;5~", true, kAll, DescribeInput(Extended(0x93))},
        {"alt+left is never delivered", esc + "[1;3D", true, kAll, DescribeInput(IgnoredInput{})},
        {"shift+f1", esc + "[1;2P", true, kAll, DescribeInput(Extended(0x54))},
        {"ctrl+f5", esc + "[15;5~", true, kAll, DescribeInput(Extended(0x62))},
        {"alt+f10", esc + "[21;3~", true, kAll, DescribeInput(Extended(0x71))},
        {"ctrl+alt+f1 counts as alt", esc + "[1;7P", true, kAll, DescribeInput(Extended(0x68))},
        // Sequences that have not finished, or never will.
        {"half a cursor key waits", esc + "[", true, 0, DescribeInput(IgnoredInput{})},
        {"half a function key waits", esc + "[15", true, 0, DescribeInput(IgnoredInput{})},
        {"half a key after the wait", esc + "[15", false, kAll, DescribeInput(IgnoredInput{})},
        {"unknown sequence", esc + "[99x", true, kAll, DescribeInput(IgnoredInput{})},
        {"focus report", esc + "[I", true, kAll, DescribeInput(IgnoredInput{})},
        {"broken off by a control byte", esc + "[1\x03", true, 3, DescribeInput(IgnoredInput{})},
        {"window title", esc + "]0;x\x07", true, kAll, DescribeInput(IgnoredInput{})},
        // Numbers too large for any int: cut short, never thrown or wrapped.
        {"huge old-style modifier", esc + "O99999999999A", true, kAll, DescribeInput(IgnoredInput{})},
        {"huge modifier wraps to no key", esc + "O4294967298A", true, kAll, DescribeInput(IgnoredInput{})},
        {"old-style shift modifier", esc + "O2A", true, kAll, DescribeInput(Extended(0x48))},
        {"huge csi modifier", esc + "[1;99999999999999999999D", true, kAll, DescribeInput(IgnoredInput{})},
        {"huge key number", esc + "[99999999999999999999~", true, kAll, DescribeInput(IgnoredInput{})},
        {"huge mouse position", esc + "[<0;99999999999;5M", true, kAll,
         DescribeInput(TerminalMouseReport{0, 100000, 5, false})},
        // Mouse reports.
        {"sgr press", esc + "[<0;10;5M", true, kAll, DescribeInput(TerminalMouseReport{0, 10, 5, false})},
        {"sgr release", esc + "[<0;10;5m", true, kAll, DescribeInput(TerminalMouseReport{0, 10, 5, true})},
        {"sgr motion", esc + "[<35;120;40M", true, kAll, DescribeInput(TerminalMouseReport{35, 120, 40, false})},
        {"sgr right button", esc + "[<2;1;1M", true, kAll, DescribeInput(TerminalMouseReport{2, 1, 1, false})},
        {"half a mouse report waits", esc + "[<0;10", true, 0, DescribeInput(IgnoredInput{})},
        {"x10 press", esc + "[M" + string("\x20\x2A\x25"), true, kAll,
         DescribeInput(TerminalMouseReport{0, 10, 5, false})},
        {"x10 release", esc + "[M" + string("\x23\x2A\x25"), true, kAll,
         DescribeInput(TerminalMouseReport{3, 10, 5, true})},
        // Answers to the start-up questions.
        {"device attributes with sixel", esc + "[?62;4;22c", true, kAll,
         DescribeInput(DeviceAttributesReply{{62, 4, 22}})},
        {"device attributes", esc + "[?1;2c", true, kAll, DescribeInput(DeviceAttributesReply{{1, 2}})},
        {"kitty graphics ok", esc + "_Gi=31;OK" + esc + "\\", true, kAll, DescribeInput(KittyGraphicsReply{true})},
        {"kitty graphics refused", esc + "_Gi=31;ENOTSUPPORTED:x" + esc + "\\", true, kAll,
         DescribeInput(KittyGraphicsReply{false})},
        {"half a kitty answer waits", esc + "_Gi=31;O", true, 0, DescribeInput(IgnoredInput{})},
        {"cell size", esc + "[6;20;10t", true, kAll, DescribeInput(CellSizeReply{20, 10})},
        {"pixel mouse mode known", esc + "[?1016;2$y", true, kAll, DescribeInput(ModeReply{1016, 2})},
    };
}

TEST(InputDecoder, TranslatesTheTerminalsBytesToPcKeys) {
    for (const DecoderCase& c : Cases()) {
        // Each row is decoded by a call of its own, with nothing carried over from the row before.
        const DecodedInput decoded = DecodeTerminalInput(c.bytes, c.moreMayFollow);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the name
        // tells which row it was.
        EXPECT_EQ(decoded.length, c.length == kAll ? c.bytes.size() : c.length) << c.name;
        // With no bytes taken there is no input to judge yet.
        if (decoded.length != 0) {
            EXPECT_EQ(DescribeInput(decoded.input), c.expected) << c.name;
        }
    }
}

// A paste or a fast typist delivers many inputs at once; decoding must walk them all.
TEST(InputDecoder, TellsTheWheelsTurnFromAMouseReport) {
    // The button number is a sum of bits: 64 marks the wheel, 16 Ctrl and 32 motion. So 65 + 16 is
    // still one notch down, while 64 + 32 is a movement and no turn.
    const struct {
        const char* name;
        TerminalMouseReport report;
        // Positive is away from the user; nullopt means the report is no turn up or down, which is
        // not the same as 0 notches.
        std::optional<int> notches;
    } cases[] = {
        {"up, away from the user", {64, 10, 5, false}, 1},
        {"down", {65, 10, 5, false}, -1},
        {"down with Ctrl", {65 + 16, 10, 5, false}, -1},
        {"sideways", {66, 10, 5, false}, std::nullopt},
        {"the left button", {0, 10, 5, false}, std::nullopt},
        {"moving with the wheel's bit", {64 + 32, 10, 5, false}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WheelNotches(c.report), c.notches) << c.name;
}

TEST(InputDecoder, WalksThroughSeveralInputsInOneRead) {
    // Six inputs of 1, 3, 10, 2, 5 and 1 bytes with nothing between them, so one wrong length
    // would shift all that follow.
    const std::string bytes = "l\x1B[A\x1B[<35;3;4M\xC3\xA9\x1B[24~\r";
    std::vector<std::string> seen;
    // The view only moves along bytes, which must outlive it.
    for (std::string_view rest = bytes; !rest.empty();) {
        // More may follow even at the last call, yet the closing Enter is complete by itself and
        // must not wait.
        const DecodedInput decoded = DecodeTerminalInput(rest, true);
        // ASSERT leaves the test here; a length of 0 would remove nothing and the loop would never
        // end.
        ASSERT_GT(decoded.length, 0u);
        seen.push_back(DescribeInput(decoded.input));
        rest.remove_prefix(decoded.length);
    }
    // F12 yields no key but still takes its place in the list as an ignored input.
    const std::vector<std::string> expected{DescribeInput(Character('l')),
                                            DescribeInput(Extended(0x48)),
                                            DescribeInput(TerminalMouseReport{35, 3, 4, false}),
                                            DescribeInput(Character(0x82)),
                                            DescribeInput(IgnoredInput{}),
                                            DescribeInput(Character(0x0D))};
    EXPECT_EQ(seen, expected);
}

// Junk that never ends must not hold input back for ever.
TEST(InputDecoder, GivesUpOnEndlessSequences) {
    // 202 bytes of parameters without a final byte. The short ESC [ 15 in the table must wait, so
    // the decoder's patience has to end somewhere between the two.
    const std::string endless = "\x1B[" + std::string(200, '1');
    const DecodedInput decoded = DecodeTerminalInput(endless, true);
    // Only progress is asked for; how many bytes are dropped at once is left open.
    EXPECT_GT(decoded.length, 0u);
    EXPECT_EQ(DescribeInput(decoded.input), DescribeInput(IgnoredInput{}));
}

}  // namespace
}  // namespace starchart
