#include "overlays/figure_lines.h"

#include <algorithm>
#include <cmath>

#include "chart/chart_constants.h"
#include "overlays/overlay_drawing.h"

namespace starchart {

namespace {

// Points along a line at most this many pixels apart (at the centre of the field, where a
// radian is 957 zoom columns; nearer the edges the spacing grows by less than a half).
constexpr double kStepPixels = 1.0;
constexpr int kMostSteps = 4096;

}  // namespace

void DrawFigureLines(Machine& machine, const ViewGeometry& geometry, const DirectProjection& projection,
                     const std::vector<PlacedLine>& lines) {
    const SkyDirection centre = HorizonDirection(geometry, geometry.azimuthRad, geometry.altitudeRad);
    const double fieldRadius = FieldRadius(geometry);
    const double pixelsPerRadian = kColumnsPerUnit * geometry.zoom;
    for (const PlacedLine& line : lines) {
        const double length = AngleBetween(line.ends[0], line.ends[1]);
        // No point of the line is nearer the centre than an end less the line's length.
        const double nearest = std::min(AngleBetween(centre, line.ends[0]), AngleBetween(centre, line.ends[1]));
        if (nearest - length > fieldRadius) continue;
        const int steps = std::clamp(static_cast<int>(std::ceil(length * pixelsPerRadian / kStepPixels)), 1,
                                     kMostSteps);
        bool previousIn = false;
        int previousX = 0, previousY = 0;
        for (int step = 0; step <= steps; ++step) {
            const ScreenPosition p = PlaceOnChart(projection, Between(line.ends[0], line.ends[1],
                                                                      static_cast<double>(step) / steps));
            if (!p.inField) {
                previousIn = false;
                continue;
            }
            // Truncated as the stars' symbols are, so a line meets its stars' pixels.
            const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            if (previousIn) {
                DrawClippedLine(machine, previousX, previousY, x, y, kFigureLineColour, kInsideFrame);
            } else {
                PutClippedPixel(machine, x, y, kFigureLineColour, kInsideFrame);
            }
            previousIn = true;
            previousX = x;
            previousY = y;
        }
    }
}

}  // namespace starchart
