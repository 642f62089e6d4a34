/*
 * Turns one star into pixels. DrawStar takes a look from the star's magnitude and colour index,
 * stores its colour in the shared StarDrawing and hands over to the routine for its symbol. Those
 * routines truncate the star's screen position to a pixel and send each point through PlotPoint,
 * which reads the stored colour. The colour must therefore be set before any symbol is drawn.
 */
#include "chart/star_symbols.h"

#include <cmath>

#include "machine/graphics.h"

namespace starchart {

namespace {

// Toward zero; every value passed lies well inside 16 bits.
std::int16_t Truncated(double value) { return static_cast<std::int16_t>(static_cast<int>(value)); }

}  // namespace

// Magnitude 0 gives 3.396, so radius 3; magnitude -1 gives about 5.38, so 5. Faint stars fall to
// 0.
std::int16_t DiscRadiusFor(double magnitude) {
    // 10^(-m/5): the radius grows with the square root of the brightness.
    const double radius = std::trunc(std::exp(-0.4605170186 * magnitude) * 3.3964873);
    // Beyond 127 the squares of the disc test would outgrow 16 bits; the chart needs no more.
    if (!(radius <= kLargestDiscRadius)) return kLargestDiscRadius;
    return static_cast<std::int16_t>(radius);
}

void DrawStar(Machine& machine, StarDrawing& drawing) {
    const std::uint8_t look = StarLookOf(drawing.currentStar.magnitude, drawing.currentStar.colourIndex);
    drawing.starColour = ColourOf(look);
    if (SymbolOf(look) == StarSymbol::Disc) {
        DrawDisc(machine, drawing);
        return;
    }
    // Discs have returned by now, so they leave sizeClass as it was.
    drawing.sizeClass = static_cast<std::int16_t>(SymbolOf(look));
    switch (SymbolOf(look)) {
        case StarSymbol::Dot: DrawDot(machine, drawing); break;
        case StarSymbol::Pair: DrawPair(machine, drawing); break;
        case StarSymbol::Block: DrawBlock(machine, drawing); break;
        case StarSymbol::Pinwheel: DrawPinwheel(machine, drawing); break;
        case StarSymbol::Disc: break;
    }
}

void DrawDisc(Machine& machine, StarDrawing& drawing) {
    const std::int16_t radius = DiscRadiusFor(drawing.currentStar.magnitude);
    drawing.glyphX = Truncated(drawing.starScreenX - 0.5);
    drawing.glyphY = Truncated(drawing.starScreenY - 0.5);
    for (std::int16_t i = static_cast<std::int16_t>(-radius); i <= radius; ++i) {
        for (std::int16_t j = static_cast<std::int16_t>(-radius); j <= radius; ++j) {
            // Radius 0 still passes for i = j = 0 and plots a single point.
            if (i * i + j * j <= radius * radius) {
                PlotPoint(machine, drawing, static_cast<std::int16_t>(drawing.glyphX + i),
                          static_cast<std::int16_t>(drawing.glyphY + j));
            }
        }
    }
}

void DrawDot(Machine& machine, StarDrawing& drawing) {
    PlotPoint(machine, drawing, Truncated(drawing.starScreenX), Truncated(drawing.starScreenY));
}

// Taking off half a pixel picks the two columns whose shared edge is nearest the star: 100.3 gives
// 99 and 100, 100.7 gives 100 and 101. Below 0.5 the truncation toward zero gives column 0, not
// -1.
void DrawPair(Machine& machine, StarDrawing& drawing) {
    drawing.glyphX = Truncated(drawing.starScreenX - 0.5);
    drawing.glyphY = Truncated(drawing.starScreenY);
    const std::int16_t x = drawing.glyphX, y = drawing.glyphY;
    PlotPoint(machine, drawing, x, y);
    PlotPoint(machine, drawing, static_cast<std::int16_t>(x + 1), y);
}

void DrawBlock(Machine& machine, StarDrawing& drawing) {
    drawing.glyphX = Truncated(drawing.starScreenX - 0.5);
    drawing.glyphY = Truncated(drawing.starScreenY - 0.5);
    const std::int16_t x = drawing.glyphX, y = drawing.glyphY;
    const auto right = static_cast<std::int16_t>(x + 1), below = static_cast<std::int16_t>(y + 1);
    PlotPoint(machine, drawing, x, y);
    PlotPoint(machine, drawing, right, y);
    PlotPoint(machine, drawing, x, below);
    PlotPoint(machine, drawing, right, below);
}

void DrawPinwheel(Machine& machine, StarDrawing& drawing) {
    // Must come first: it sets the glyphX and glyphY that the arms are placed from.
    DrawBlock(machine, drawing);
    const std::int16_t x = drawing.glyphX, y = drawing.glyphY;
    // One arm per side, each beside a different corner: a block at (10, 20) gets (10, 19), (12,
    // 20), (11, 22) and (9, 21).
    PlotPoint(machine, drawing, x, static_cast<std::int16_t>(y - 1));
    PlotPoint(machine, drawing, static_cast<std::int16_t>(x + 2), y);
    PlotPoint(machine, drawing, static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 2));
    PlotPoint(machine, drawing, static_cast<std::int16_t>(x - 1), static_cast<std::int16_t>(y + 1));
}

void PlotPoint(Machine& machine, const StarDrawing& drawing, std::int16_t x, std::int16_t y) {
    // Clipping is per pixel, so a symbol across the border keeps the part inside.
    if (x < 0 || x > 319 || y < 0 || y > 199) return;
    PutPixel(machine, x, y, static_cast<std::uint8_t>(drawing.starColour & 0xFF));
}

}  // namespace starchart
