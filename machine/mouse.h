#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace starchart {

struct MouseStatus {
    std::uint16_t buttons = 0;    // bit 0 left, bit 1 right, bit 2 middle
    std::int16_t horizontal = 0;  // driver units: 4 per pixel column
    std::int16_t vertical = 0;    // driver units: 1 per pixel row
};

// FFh when a mouse is there, 0 when not.
std::uint8_t ResetMouse(Machine& machine);

// The button status and position, after taking in what the backend has for us without
// waiting long: a polling loop that calls it stays cheap.
MouseStatus ReadMouseStatus(Machine& machine);

}  // namespace starchart
