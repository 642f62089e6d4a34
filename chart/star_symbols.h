#pragma once

#include <cstdint>

#include "catalogue/star_look.h"
#include "catalogue/star_table.h"
#include "machine/machine.h"

namespace starchart {

// The star being drawn and what its symbol is drawn with. PlotAllStars sets the star and
// its position before each DrawStar; the rest is the symbols' own working state.
struct StarDrawing {
    StarRecord currentStar;
    double starScreenX = 0;  // strictly between 0 and 319
    double starScreenY = 0;  // strictly between 0 and 199
    std::int16_t starColour = 0;
    std::int16_t sizeClass = 0;  // 1 to 4 once clamped
    std::int16_t glyphX = 0;     // anchor pixel of discs and of the two-pixel-wide symbols
    std::int16_t glyphY = 0;
};

// The widest disc drawn; only stars brighter than about magnitude -7.9 reach it.
inline constexpr std::int16_t kLargestDiscRadius = 127;

// The disc radius of a star brighter than magnitude 1.2, at most kLargestDiscRadius.
std::int16_t DiscRadiusFor(double magnitude);

// Chooses the colour and the symbol of drawing.currentStar and draws it at its position.
void DrawStar(Machine& machine, StarDrawing& drawing);

// A filled disc whose radius grows with the star's brightness.
void DrawDisc(Machine& machine, StarDrawing& drawing);
// One pixel at the truncated position.
void DrawDot(Machine& machine, StarDrawing& drawing);
// Two pixels side by side.
void DrawPair(Machine& machine, StarDrawing& drawing);
// A 2x2 block.
void DrawBlock(Machine& machine, StarDrawing& drawing);
// The block with one pixel against each side, the same after a quarter turn.
void DrawPinwheel(Machine& machine, StarDrawing& drawing);

// One pixel of the star's colour; a point off the screen is dropped.
void PlotPoint(Machine& machine, const StarDrawing& drawing, std::int16_t x, std::int16_t y);

}  // namespace starchart
