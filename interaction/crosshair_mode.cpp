#include "interaction/crosshair_mode.h"

#include <memory>

#include "interaction/mouse_buttons.h"
#include "interaction/star_identification.h"
#include "machine/graphics.h"
#include "machine/keyboard.h"

namespace starchart {

namespace {

constexpr std::uint8_t kUpScanCode = 'H';
constexpr std::uint8_t kDownScanCode = 'P';
constexpr std::uint8_t kLeftScanCode = 'K';
constexpr std::uint8_t kRightScanCode = 'M';

// The arrow keys stop one pixel short of the edges, where the frame runs; the mouse is not
// held at all (FAITHFUL.md, "The clamps").
constexpr std::int16_t kFirstColumn = 1;
constexpr std::int16_t kLastColumn = kScreenWidth - 2;
constexpr std::int16_t kFirstRow = 1;
constexpr std::int16_t kLastRow = kScreenHeight - 2;

bool Moved(const CrosshairState& state) { return state.crosshairX != state.drawnX || state.crosshairY != state.drawnY; }

void MoveByArrow(CrosshairState& state, std::uint8_t scanCode) {
    switch (scanCode) {
        case kUpScanCode:
            if (state.crosshairY > kFirstRow) --state.crosshairY;
            break;
        case kDownScanCode:
            if (state.crosshairY < kLastRow) ++state.crosshairY;
            break;
        case kLeftScanCode:
            if (state.crosshairX > kFirstColumn) --state.crosshairX;
            break;
        case kRightScanCode:
            if (state.crosshairX < kLastColumn) ++state.crosshairX;
            break;
        default: break;
    }
}

// One pass of input. Returns whether it selects: a left click with a mouse, a plain "S" or
// "s" without one (Delete's scan code is an "S" too, but comes behind the zero).
bool ReadCrosshairInput(Machine& machine, CrosshairState& state, bool withMouse) {
    if (withMouse) {
        // The mouse is taken as it reports, unclamped; the drawing clips.
        const MouseStatus status = ReadMouseButtons(machine, state);
        state.crosshairX = static_cast<std::int16_t>(status.horizontal / 4);
        state.crosshairY = status.vertical;
        return state.mouseButtons == kLeftButtonAlone;
    }
    const std::uint8_t key = ReadKeystroke(machine);
    if (key == 0) {
        MoveByArrow(state, ReadKeystroke(machine));
        return false;
    }
    return key == 'S' || key == 's';
}

void WaitToReturn(Machine& machine, CrosshairState& state, bool withMouse) {
    if (withMouse) {
        WaitForMouseButtons(machine, state, 0);
        WaitForMouseButtons(machine, state, kLeftButtonAlone);
        return;
    }
    // Each character counts alone, so the down arrow's "P" returns too.
    for (;;) {
        const std::uint8_t key = ReadKeystroke(machine);
        if (key == 'P' || key == 'p') return;
    }
}

}  // namespace

void RunCrosshairMode(Machine& machine, CrosshairState& state, std::uint8_t mousePresent, const StarTable& stars,
                      const PlottedTable& plotted, const std::vector<PlottedObject>* objects) {
    const bool withMouse = mousePresent != 0;
    struct Selecting {
        CrosshairState& state;
        explicit Selecting(CrosshairState& s) : state(s) { state.selecting = true; }
        ~Selecting() { state.selecting = false; }
    } selecting(state);
    auto pageBuffer = std::make_unique<SavedGraphicsPage>();
    SaveGraphicsPage(machine, *pageBuffer);
    // The click that started crosshair mode must not end it.
    if (withMouse) WaitForMouseButtons(machine, state, 0);

    bool selected = false;
    while (!selected) {
        if (Moved(state)) DrawCrosshair(machine, state);
        selected = ReadCrosshairInput(machine, state, withMouse);
        if (Moved(state)) EraseCrosshair(machine, state);
    }

    IdentifyStar(machine, stars, plotted, state.crosshairX, state.crosshairY, objects);
    WaitToReturn(machine, state, withMouse);

    SetGraphicsMode(machine);
    RestoreGraphicsPage(machine, *pageBuffer);
}

}  // namespace starchart
