#include "overlays/compass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "overlays/sky_points.h"

namespace starchart {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr int kShortMark = 3, kLongMark = 6;

struct Point {
    std::string_view letters;
    double azimuthDegrees;
    bool cardinal;
};
constexpr std::array<Point, 8> kPoints{{{"N", 0, true},
                                        {"NE", 45, false},
                                        {"E", 90, true},
                                        {"SE", 135, false},
                                        {"S", 180, true},
                                        {"SW", 225, false},
                                        {"W", 270, true},
                                        {"NW", 315, false}}};

}  // namespace

std::vector<PixelBox> DrawCompassPoints(Machine& machine, const ViewGeometry& geometry,
                                        const DirectProjection& projection) {
    std::vector<PixelBox> boxes;
    const int horizon = geometry.horizonRow;
    if (horizon >= 199) return boxes;  // the horizon is below the field
    const bool wide = geometry.zoom <= kWideFieldZoom;
    // Under the horizon line when the ground has room for a letter and a pixel's gap.
    const int top = horizon + 2 + kGlyphSize <= kInsideFrame.bottom ? horizon + 2 : horizon - 1 - kGlyphSize;
    for (const Point& point : kPoints) {
        if (!point.cardinal && !wide) continue;
        const ScreenPosition at = PlaceOnChart(projection,
                                               HorizonDirection(geometry, point.azimuthDegrees * kDegree, 0.0));
        if (!at.inField) continue;
        const int x = static_cast<int>(at.x);
        const int width = TextWidth(point.letters);
        const PixelBox box{x - width / 2, top, x - width / 2 + width - 1, top + kGlyphSize - 1};
        DrawText8x8(machine, box.left, box.top, point.letters, kCompassColour, kInsideFrame);
        boxes.push_back(box);
    }
    return boxes;
}

void DrawAltitudeMarks(Machine& machine, const ViewGeometry& geometry) {
    // Row by row down each side of the frame: a mark where the altitude at the row's middle
    // and at the next row's lie either side of a multiple of 10 degrees.
    for (const int column : {0, 319}) {
        const double x = column + 0.5;
        double above = AltitudeOnChart(geometry, x, 0.5);
        for (int row = 1; row <= kInsideFrame.bottom && row < geometry.horizonRow; ++row) {
            const double here = AltitudeOnChart(geometry, x, row + 0.5);
            const int tenAbove = static_cast<int>(std::floor(above / kDegree / 10));
            const int tenHere = static_cast<int>(std::floor(here / kDegree / 10));
            above = here;
            // Past the zenith the altitude grows down the frame: the multiple passed is the
            // larger either way.
            const int tens = std::max(tenAbove, tenHere);
            if (tenAbove == tenHere || tens <= 0) continue;
            const int length = tens % 3 == 0 ? kLongMark : kShortMark;
            for (int i = 1; i <= length; ++i) {
                PutClippedPixel(machine, column == 0 ? i : column - i, row, kAltitudeMarkColour, kInsideFrame);
            }
        }
    }
}

}  // namespace starchart
