/*
 * Paints the horizon, the ground and the frame as straight runs of single pixels. The ground is
 * filled row by row from the horizon down, and the frame is drawn last over whatever reached the
 * edges.
 */
#include "chart/ground_and_frame.h"

#include <algorithm>

#include "machine/graphics.h"

namespace starchart {

namespace {

constexpr std::uint8_t kGroundColour = 8;
constexpr std::uint8_t kFrameColour = 2;

}  // namespace

void DrawStraightLine(Machine& machine, std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                      std::uint8_t colour) {
    if (y1 == y2) {
        // The counter is wider than the 16-bit ends, so it can step past 65535 and end the loop.
        for (std::int32_t x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
            PutPixel(machine, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y1), colour);
        }
    }
    if (x1 == x2) {
        for (std::int32_t y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
            PutPixel(machine, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y), colour);
        }
    }
}

void DrawGroundAndFrame(Machine& machine, const ViewGeometry& geometry) {
    const std::int16_t horizon = geometry.horizonRow;
    // With the horizon at row 199 or beyond, this line is skipped and the loop below runs no
    // times, leaving only the frame.
    if (horizon < 199) {
        DrawStraightLine(machine, 0, static_cast<std::uint16_t>(horizon), 319, static_cast<std::uint16_t>(horizon),
                         kGroundColour);
    }
    // The ground keeps one column clear at each side and stops above the bottom row: the
    // frame goes there.
    for (std::int32_t y = horizon + 1; y <= 198; ++y) {
        DrawStraightLine(machine, 1, static_cast<std::uint16_t>(y), 318, static_cast<std::uint16_t>(y), kGroundColour);
    }
    // The horizon line spans columns 0 to 319, so drawing the frame earlier would leave grey
    // pixels in its sides.
    DrawStraightLine(machine, 0, 0, 319, 0, kFrameColour);
    DrawStraightLine(machine, 319, 0, 319, 199, kFrameColour);
    DrawStraightLine(machine, 319, 199, 0, 199, kFrameColour);
    DrawStraightLine(machine, 0, 199, 0, 0, kFrameColour);
}

}  // namespace starchart
