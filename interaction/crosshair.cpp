#include "interaction/crosshair.h"

#include "machine/graphics.h"

namespace starchart {

namespace {

bool OnScreenColumn(int x) { return x >= 0 && x < kScreenWidth; }
bool OnScreenRow(int y) { return y >= 0 && y < kScreenHeight; }

// Calls visit(slot, x, y) for every on-screen pixel of the horizontal arm centred on
// (centreX, centreY); an arm whose row is off the screen has none.
template <typename Visit>
void ForHorizontalArm(int centreX, int centreY, Visit visit) {
    if (!OnScreenRow(centreY)) return;
    for (int slot = 0; slot < 2 * kCrosshairArm + 1; ++slot) {
        const int x = centreX - kCrosshairArm + slot;
        if (OnScreenColumn(x)) visit(slot, x, centreY);
    }
}

template <typename Visit>
void ForVerticalArm(int centreX, int centreY, Visit visit) {
    if (!OnScreenColumn(centreX)) return;
    for (int slot = 0; slot < 2 * kCrosshairArm + 1; ++slot) {
        const int y = centreY - kCrosshairArm + slot;
        if (OnScreenRow(y)) visit(slot, centreX, y);
    }
}

std::int16_t Coordinate(int value) { return static_cast<std::int16_t>(value); }

}  // namespace

void DrawCrosshair(Machine& machine, CrosshairState& state) {
    auto& save = state.crosshairSave;
    const int x = state.crosshairX;
    const int y = state.crosshairY;
    // Both arms are saved before either is drawn, so the centre's chart colour is in both.
    ForHorizontalArm(x, y, [&](int slot, int px, int py) {
        save[0][slot] = GetPixel(machine, Coordinate(px), Coordinate(py));
    });
    ForVerticalArm(x, y, [&](int slot, int px, int py) {
        save[1][slot] = GetPixel(machine, Coordinate(px), Coordinate(py));
    });
    auto paint = [&](int, int px, int py) { PutPixel(machine, Coordinate(px), Coordinate(py), kCrosshairColour); };
    ForHorizontalArm(x, y, paint);
    ForVerticalArm(x, y, paint);
    state.drawnX = state.crosshairX;
    state.drawnY = state.crosshairY;
}

void EraseCrosshair(Machine& machine, const CrosshairState& state) {
    const auto& save = state.crosshairSave;
    ForHorizontalArm(state.drawnX, state.drawnY, [&](int slot, int px, int py) {
        PutPixel(machine, Coordinate(px), Coordinate(py), save[0][slot]);
    });
    ForVerticalArm(state.drawnX, state.drawnY,
                   [&](int slot, int px, int py) { PutPixel(machine, Coordinate(px), Coordinate(py), save[1][slot]); });
}

}  // namespace starchart
