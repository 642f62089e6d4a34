#include "interaction/chart_view.h"

#include "interaction/crosshair_mode.h"
#include "interaction/mouse_buttons.h"
#include "machine/keyboard.h"
#include "machine/mouse.h"

namespace starchart {

namespace {

// With a mouse: waits for all buttons up, then for a key or a left click; a key wins over
// a click at the same time, and a click counts as "C". Without one: the next character.
std::uint8_t GetChartKey(Machine& machine, CrosshairState& state, bool withMouse) {
    if (!withMouse) return ReadKeystroke(machine);
    WaitForMouseButtons(machine, state, 0);
    for (;;) {
        ReadMouseButtons(machine, state);
        if (IsKeyWaiting(machine)) return ReadKeystroke(machine);
        if (state.mouseButtons == kLeftButtonAlone) return 'C';
    }
}

}  // namespace

void RunChartView(Machine& machine, CrosshairState& state, std::uint8_t mousePresent, const StarTable& stars,
                  const PlottedTable& plotted, ChartViewOverlays* overlays) {
    const bool withMouse = mousePresent != 0;
    state.crosshairX = 160;
    state.crosshairY = 100;
    if (withMouse) ResetMouse(machine);
    // Each character is judged alone: the zero before a scan code matches nothing, and the
    // scan code then counts like a typed letter (right arrow "M", F9 "C"). The overlay keys'
    // scan codes match no letter of this view, so behind a zero they are free for overlays.
    bool afterZero = false;
    for (;;) {
        const std::uint8_t key = GetChartKey(machine, state, withMouse);
        const bool overlayKey = afterZero && overlays && overlays->toggleAndRedraw(machine, key);
        afterZero = key == 0;
        if (overlayKey) continue;
        if (key == 'C' || key == 'c') {
            state.drawnX = static_cast<std::int16_t>(state.crosshairX - 1);
            state.drawnY = 0;
            RunCrosshairMode(machine, state, mousePresent, stars, plotted,
                             overlays ? &overlays->plottedObjects() : nullptr);
        } else if (key == 'M' || key == 'm') {
            return;
        }
    }
}

}  // namespace starchart
