#pragma once

#include <optional>

#include "machine/indexed_picture.h"

namespace starchart {

// A point of the graphics page, in page pixels, between pixels allowed.
struct PagePoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const PagePoint&, const PagePoint&) = default;
};

// What the host draws over the graphics page each time it shows it, and never into it
// (FAITHFUL.md, "The host's layer over the page"): the program's services neither read nor
// write it, so that crosshair mode's saving and restoring of the page cannot bring back a
// stale mark. Only what is asked for on the command line puts anything here (a telescope's
// reticle).
struct ScreenLayer {
    std::optional<PagePoint> reticle;  // where a telescope points
    friend bool operator==(const ScreenLayer&, const ScreenLayer&) = default;
};

// The reticle's colour: light magenta, which no star and no overlay is drawn in.
inline constexpr std::uint8_t kReticleColour = 13;

// Draws the layer over a picture that shows the whole graphics page at any size (the page
// itself, the window's picture, a scaled chart picture).
void DrawScreenLayer(const ScreenLayer& layer, IndexedPicture& picture);

}  // namespace starchart
