#pragma once

#include <cstdint>

#include "interaction/crosshair.h"
#include "machine/machine.h"
#include "machine/mouse.h"

namespace starchart {

// Only the left button alone is a click; the right or middle button, or several together,
// count as none.
inline constexpr std::uint8_t kLeftButtonAlone = 1;

// One mouse status: mouseButtons takes its low byte. The position is returned, not used.
inline MouseStatus ReadMouseButtons(Machine& machine, CrosshairState& state) {
    const MouseStatus status = ReadMouseStatus(machine);
    state.mouseButtons = static_cast<std::uint8_t>(status.buttons & 0xFF);
    return status;
}

// Reads the status until mouseButtons is wanted.
inline void WaitForMouseButtons(Machine& machine, CrosshairState& state, std::uint8_t wanted) {
    do {
        ReadMouseButtons(machine, state);
    } while (state.mouseButtons != wanted);
}

}  // namespace starchart
