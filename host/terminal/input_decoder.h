#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "machine/machine.h"

namespace starchart {

// A mouse report as the terminal sends it (SGR form, or the older X10 form): the button
// code (0 left, 1 middle, 2 right, 3 none; +32 while moving, +64 for the wheel) and the
// position, 1-based, in cells (or in pixels once pixel reporting is on).
struct TerminalMouseReport {
    int code = 0;
    int x = 0;
    int y = 0;
    bool released = false;
    friend bool operator==(const TerminalMouseReport&, const TerminalMouseReport&) = default;
};

// The wheel's turn a mouse report gives (button code 64 up, away from the user, 65 down),
// as notches; nothing for any other report.
std::optional<int> WheelNotches(const TerminalMouseReport& report);

// Answers to the questions the backend asks the terminal at start-up.
struct DeviceAttributesReply {  // CSI ? Ps ; ... c
    std::vector<int> attributes;
    friend bool operator==(const DeviceAttributesReply&, const DeviceAttributesReply&) = default;
};
struct KittyGraphicsReply {  // APC G ... ; OK ST
    bool ok = false;
    friend bool operator==(const KittyGraphicsReply&, const KittyGraphicsReply&) = default;
};
struct CellSizeReply {  // CSI 6 ; height ; width t
    int height = 0;
    int width = 0;
    friend bool operator==(const CellSizeReply&, const CellSizeReply&) = default;
};
struct ModeReply {  // CSI ? mode ; state $ y
    int mode = 0;
    int state = 0;
    friend bool operator==(const ModeReply&, const ModeReply&) = default;
};

// Bytes that mean nothing to the program: unknown sequences, keys the PC keyboard read
// would drop (F11, F12, Ctrl+Up, ...), characters code page 437 lacks.
struct IgnoredInput {
    friend bool operator==(const IgnoredInput&, const IgnoredInput&) = default;
};

using TerminalInput = std::variant<IgnoredInput, KeyEvent, BreakEvent, TerminalMouseReport, DeviceAttributesReply,
                                   KittyGraphicsReply, CellSizeReply, ModeReply>;

struct DecodedInput {
    std::size_t length = 0;  // bytes taken; 0 when the bytes so far begin a longer sequence
    TerminalInput input;
};

// Decodes the first input at the start of bytes (not empty). When the bytes so far could
// begin a longer sequence, returns length 0 while moreMayFollow; once no more bytes come
// (the short wait after Esc is over), a lone Esc is the Esc key.
DecodedInput DecodeTerminalInput(std::string_view bytes, bool moreMayFollow);

}  // namespace starchart
