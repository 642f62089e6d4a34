#pragma once

#include <array>
#include <cstdint>

#include "machine/machine.h"

namespace starchart {

// The crosshairs of the current chart and what lies under them.
struct CrosshairState {
    // The cross's centre; unclamped when it comes from the mouse.
    std::int16_t crosshairX = 160;
    std::int16_t crosshairY = 100;
    // Where the cross stands drawn, the centre crosshairSave belongs to.
    std::int16_t drawnX = 159;
    std::int16_t drawnY = 0;
    // Row 0: the pixels under the horizontal arm, slot k for column drawnX - 4 + k.
    // Row 1: the pixels under the vertical arm, slot k for row drawnY - 4 + k.
    std::array<std::array<std::uint8_t, 9>, 2> crosshairSave{};
    // Low byte of the last mouse button status: 1 alone is a click of the left button.
    std::uint8_t mouseButtons = 0;
    // In crosshair mode or on its name screen, where a go-to key names what to go to.
    bool selecting = false;
};

inline constexpr std::uint8_t kCrosshairColour = 2;  // green
inline constexpr int kCrosshairArm = 4;              // pixels on each side of the centre

// Saves the pixels under both arms at (crosshairX, crosshairY), then draws the cross there and
// makes that centre the drawn one. Pixels off the screen are skipped.
void DrawCrosshair(Machine& machine, CrosshairState& state);

// Puts back the pixels saved under the cross drawn at (drawnX, drawnY).
void EraseCrosshair(Machine& machine, const CrosshairState& state);

}  // namespace starchart
