#include "machine/mouse.h"

#include <chrono>

namespace starchart {

namespace {
// Long enough that a loop polling the mouse sleeps most of the time, short enough that the
// cross follows the pointer without lag.
constexpr auto kMousePoll = std::chrono::milliseconds(8);
}  // namespace

std::uint8_t ResetMouse(Machine& machine) {
    // The pointer of a window or terminal sits where the user left it, so the reset keeps
    // the reported position rather than moving it to the centre.
    return machine.hasPointer() ? 0xFF : 0x00;
}

MouseStatus ReadMouseStatus(Machine& machine) {
    machine.pumpInput(kMousePoll);
    return MouseStatus{machine.mouse.buttons, machine.mouse.horizontal, machine.mouse.vertical};
}

}  // namespace starchart
