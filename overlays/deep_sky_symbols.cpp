#include "overlays/deep_sky_symbols.h"

#include <array>
#include <cmath>
#include <numbers>

#include "chart/chart_constants.h"
#include "overlays/body_symbols.h"
#include "overlays/sky_points.h"

namespace starchart {

namespace {

constexpr double kRadiansPerArcminute = std::numbers::pi / 180 / 60;

// The symbols drawn when an object is no larger than they are: seven pixels square, centred
// on the object, the leftmost pixel the highest of seven bits.
using Symbol = std::array<std::uint8_t, 7>;
constexpr Symbol kOpenClusterSymbol{0b0010100, 0b0000000, 0b1000001, 0b0000000,
                                    0b1000001, 0b0000000, 0b0010100};  // a dotted circle
constexpr Symbol kGlobularSymbol{0b0011100, 0b0101010, 0b1001001, 0b1111111,
                                 0b1001001, 0b0101010, 0b0011100};  // a circle with a cross
constexpr Symbol kNebulaSymbol{0b1111111, 0b1000001, 0b1000001, 0b1000001,
                               0b1000001, 0b1000001, 0b1111111};  // a square
constexpr Symbol kPlanetarySymbol{0b0001000, 0b0011100, 0b0100010, 0b1100011,
                                  0b0100010, 0b0011100, 0b0001000};  // a circle with four ticks
constexpr int kSymbolReach = 3;                                      // pixels from the centre to the symbol's edge
// A galaxy smaller than this is drawn as an ellipse of these half axes, in pixels.
constexpr double kSmallestMajor = 3.0;
constexpr double kSmallestMinor = 1.5;

constexpr std::array<std::uint8_t, 5> kColours{
    13,  // galaxies: light magenta
    11,  // open clusters: light cyan
    11,  // globular clusters: light cyan
    10,  // nebulae: light green
    10,  // planetary nebulae: light green
};

void DrawSymbol(Machine& machine, const Symbol& symbol, int x, int y, std::uint8_t colour, const PixelBox& clip) {
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            if (symbol[static_cast<std::size_t>(row)] & (0x40 >> column)) {
                PutClippedPixel(machine, x - kSymbolReach + column, y - kSymbolReach + row, colour, clip);
            }
        }
    }
}

// The screen's pixels per radian toward the sky's north and east at an object: a point a
// little way off each way, placed as the object is.
struct LocalAxes {
    double northX = 0, northY = 0, eastX = 0, eastY = 0;
};

bool AxesAt(const DirectProjection& projection, const SkyDirection& at, const ScreenPosition& centre, LocalAxes& axes) {
    constexpr double kStep = 1e-4;
    const double cosDeclination = std::cos(at.declination);
    if (cosDeclination < 1e-6) return false;
    for (const double step : {kStep, -kStep}) {
        const ScreenPosition north = PlaceOnChart(projection, {at.rightAscension, at.declination + step});
        const ScreenPosition east = PlaceOnChart(projection,
                                                 {at.rightAscension + step / cosDeclination, at.declination});
        if (!north.inField || !east.inField) continue;
        axes = {(north.x - centre.x) / step, (north.y - centre.y) / step, (east.x - centre.x) / step,
                (east.y - centre.y) / step};
        return true;
    }
    return false;
}

// The outline of an ellipse of half axes major and minor (radians on the sky), its major
// axis at angle from north through east, as a closed run of lines; dotted draws every
// third point of it alone.
void DrawOutline(Machine& machine, const LocalAxes& axes, double cx, double cy, double major, double minor,
                 double angle, std::uint8_t colour, const PixelBox& clip, bool dotted) {
    const double ca = std::cos(angle), sa = std::sin(angle);
    // The major axis's and the minor axis's directions on the screen.
    const double mx = (ca * axes.northX + sa * axes.eastX) * major, my = (ca * axes.northY + sa * axes.eastY) * major;
    const double nx = (-sa * axes.northX + ca * axes.eastX) * minor, ny = (-sa * axes.northY + ca * axes.eastY) * minor;
    const double perimeter = 2 * std::numbers::pi * std::max(std::hypot(mx, my), std::hypot(nx, ny));
    const int points = std::clamp(static_cast<int>(perimeter), 12, 4096);
    int previousX = 0, previousY = 0;
    for (int k = 0; k <= points; ++k) {
        const double t = 2 * std::numbers::pi * k / points;
        const int x = static_cast<int>(std::floor(cx + mx * std::cos(t) + nx * std::sin(t)));
        const int y = static_cast<int>(std::floor(cy + my * std::cos(t) + ny * std::sin(t)));
        if (dotted) {
            if (k % 3 == 0) PutClippedPixel(machine, x, y, colour, clip);
        } else if (k > 0) {
            DrawClippedLine(machine, previousX, previousY, x, y, colour, clip);
        }
        previousX = x;
        previousY = y;
    }
}

}  // namespace

std::uint8_t DeepSkyColour(DeepSkyKind kind) { return kColours[static_cast<std::size_t>(kind)]; }

std::vector<SkyDirection> DeepSkyDirections(const ViewGeometry& geometry, const std::vector<ApparentPlace>& places,
                                            double trueSiderealTime) {
    std::vector<SkyDirection> directions;
    directions.reserve(places.size());
    for (const ApparentPlace& place : places) {
        directions.push_back(
            {ChartRightAscensionOf(place.rightAscension, geometry, trueSiderealTime), place.declination});
    }
    return directions;
}

std::vector<DrawnDeepSkyObject> DrawDeepSkyObjects(Machine& machine, const ViewGeometry& geometry,
                                                   const DirectProjection& projection,
                                                   const std::vector<DeepSkyObject>& objects,
                                                   const std::vector<ApparentPlace>& places, double trueSiderealTime) {
    const PixelBox sky = SkyArea(geometry);
    std::vector<DrawnDeepSkyObject> drawn;
    const std::vector<SkyDirection> directions = DeepSkyDirections(geometry, places, trueSiderealTime);
    for (std::size_t k = 0; k < objects.size() && k < places.size(); ++k) {
        const DeepSkyObject& object = objects[k];
        const SkyDirection& direction = directions[k];
        const ScreenPosition at = PlaceOnChart(projection, direction);
        if (!at.inField) continue;
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        // The ground hides what is below the horizon, and the crosshair names only what shows.
        if (!sky.contains(x, y)) continue;
        const std::uint8_t colour = DeepSkyColour(object.kind);
        LocalAxes axes;
        const bool measured = AxesAt(projection, direction, at, axes);
        // Half the object's size on the screen, in pixels across.
        const double major = object.majorAxis / 2 * kRadiansPerArcminute;
        const double minor = (object.minorAxis > 0 ? object.minorAxis : object.majorAxis) / 2 * kRadiansPerArcminute;
        const double pixelsPerRadian = measured ? std::hypot(axes.eastX, axes.eastY) : 0;
        const double reach = major * pixelsPerRadian;
        // The same half size in rows: the chart's pixels are taller than wide.
        const int reachY = measured ? static_cast<int>(major * std::hypot(axes.northX, axes.northY)) : 0;
        DrawnDeepSkyObject d{k, x, y, {x - kSymbolReach, y - kSymbolReach, x + kSymbolReach, y + kSymbolReach}};
        const double cx = at.x, cy = at.y;
        const bool large = measured && reach > kSymbolReach;
        switch (object.kind) {
            case DeepSkyKind::Galaxy: {
                if (!measured) {
                    DrawSymbol(machine, kNebulaSymbol, x, y, colour, sky);
                    break;
                }
                // Never smaller than a symbol, and never thinner than three pixels.
                const double scale = std::max(1.0, kSmallestMajor / std::max(reach, 1e-9));
                const double a = major * scale;
                const double b = std::max(minor * scale, kSmallestMinor / pixelsPerRadian);
                DrawOutline(machine, axes, cx, cy, a, b, object.angle, colour, sky, false);
                break;
            }
            case DeepSkyKind::OpenCluster:
                if (large) DrawOutline(machine, axes, cx, cy, major, major, 0, colour, sky, true);
                else DrawSymbol(machine, kOpenClusterSymbol, x, y, colour, sky);
                break;
            case DeepSkyKind::GlobularCluster:
                if (large) {
                    DrawOutline(machine, axes, cx, cy, major, major, 0, colour, sky, false);
                    const int r = static_cast<int>(reach);
                    DrawClippedLine(machine, x - r, y, x + r, y, colour, sky);
                    DrawClippedLine(machine, x, y - reachY, x, y + reachY, colour, sky);
                } else {
                    DrawSymbol(machine, kGlobularSymbol, x, y, colour, sky);
                }
                break;
            case DeepSkyKind::Nebula:
                if (large) {
                    const int r = static_cast<int>(reach);
                    const int left = x - r, right = x + r, top = y - reachY, bottom = y + reachY;
                    DrawClippedLine(machine, left, top, right, top, colour, sky);
                    DrawClippedLine(machine, right, top, right, bottom, colour, sky);
                    DrawClippedLine(machine, right, bottom, left, bottom, colour, sky);
                    DrawClippedLine(machine, left, bottom, left, top, colour, sky);
                } else {
                    DrawSymbol(machine, kNebulaSymbol, x, y, colour, sky);
                }
                break;
            case DeepSkyKind::PlanetaryNebula:
                if (large) {
                    DrawOutline(machine, axes, cx, cy, major, major, 0, colour, sky, false);
                    const int r = static_cast<int>(reach);
                    DrawClippedLine(machine, x - r - 2, y, x - r, y, colour, sky);
                    DrawClippedLine(machine, x + r, y, x + r + 2, y, colour, sky);
                    DrawClippedLine(machine, x, y - reachY - 2, x, y - reachY, colour, sky);
                    DrawClippedLine(machine, x, y + reachY, x, y + reachY + 2, colour, sky);
                } else {
                    DrawSymbol(machine, kPlanetarySymbol, x, y, colour, sky);
                }
                break;
        }
        if (large) {
            const int r = static_cast<int>(reach);
            d.box = {x - r, y - reachY, x + r, y + reachY};
        }
        drawn.push_back(d);
    }
    return drawn;
}

}  // namespace starchart
