#include "overlays/body_symbols.h"

#include <array>
#include <cmath>
#include <numbers>

#include "chart/chart_constants.h"
#include "overlays/sky_points.h"

namespace starchart {

namespace {

// Symbols five pixels square, centred on the body, the leftmost pixel the highest of five bits.
using Symbol = std::array<std::uint8_t, 5>;
constexpr std::array<Symbol, kBodyCount> kSymbols{{
    {0b01110, 0b10001, 0b10101, 0b10001, 0b01110},  // Sun: a ring with its centre
    {0b01110, 0b11100, 0b11000, 0b11100, 0b01110},  // Moon: a crescent, when its disc is too small
    {0b10001, 0b01110, 0b01010, 0b01110, 0b00100},  // Mercury
    {0b01110, 0b01010, 0b01110, 0b00100, 0b01110},  // Venus
    {0b00011, 0b01101, 0b10010, 0b10010, 0b01100},  // Mars
    {0b10010, 0b01010, 0b01010, 0b11111, 0b00010},  // Jupiter
    {0b11100, 0b01000, 0b01110, 0b01001, 0b01010},  // Saturn
    {0b00100, 0b01110, 0b10101, 0b01110, 0b00100},  // Uranus
    {0b10101, 0b10101, 0b01110, 0b00100, 0b01110},  // Neptune
}};
constexpr std::array<std::uint8_t, kBodyCount> kColours{14, 15, 7, 15, 12, 14, 6, 11, 9};
constexpr std::uint8_t kMoonDarkColour = 8;

// From this radius in pixels the Moon is drawn as its disc with its phase; the Sun as its disc.
constexpr double kSmallestPhaseRadius = 4.0;

void DrawSymbol(Machine& machine, const Symbol& symbol, int x, int y, std::uint8_t colour) {
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            if (symbol[static_cast<std::size_t>(row)] & (0x10 >> column)) {
                PutClippedPixel(machine, x - 2 + column, y - 2 + row, colour, kInsideFrame);
            }
        }
    }
}

// The disc of radii rx by ry pixels (the chart's pixels are taller than wide) around (x, y),
// lit on the side of the screen direction (sunX, sunY), a unit vector, by the fraction.
void DrawDisc(Machine& machine, int x, int y, double rx, double ry, double sunX, double sunY, double litFraction,
              std::uint8_t litColour, std::uint8_t darkColour) {
    const int reachX = static_cast<int>(rx), reachY = static_cast<int>(ry);
    const double k = 2 * litFraction - 1;  // the cosine of the phase angle
    for (int dy = -reachY; dy <= reachY; ++dy) {
        for (int dx = -reachX; dx <= reachX; ++dx) {
            const double px = dx / rx, py = dy / ry;
            const double r2 = px * px + py * py;
            if (r2 > 1.0) continue;
            // Along the Sun's direction and across it: the terminator is the half ellipse
            // whose width along the Sun's direction is the cosine of the phase angle.
            const double along = px * sunX + py * sunY;
            const double across = -px * sunY + py * sunX;
            const bool lit = along >= -k * std::sqrt(std::max(0.0, 1.0 - across * across));
            PutClippedPixel(machine, x + dx, y + dy, lit ? litColour : darkColour, kInsideFrame);
        }
    }
}

}  // namespace

std::uint8_t BodyColour(Body body) { return kColours[static_cast<std::size_t>(body)]; }

std::vector<DrawnBody> DrawBodies(Machine& machine, const ViewGeometry& geometry, const DirectProjection& projection,
                                  const SolarSystemView& view) {
    static constexpr std::array<Body, kBodyCount> kOrder{Body::Neptune, Body::Uranus, Body::Saturn,
                                                         Body::Jupiter, Body::Mars,   Body::Venus,
                                                         Body::Mercury, Body::Sun,    Body::Moon};
    const SkyDirection sun{ChartRightAscensionOf(view.bodies[0].rightAscension, geometry, view.localSiderealTime),
                           view.bodies[0].declination};
    std::vector<DrawnBody> drawn;
    for (const Body body : kOrder) {
        const BodyPlace& place = view.bodies[static_cast<std::size_t>(body)];
        const SkyDirection direction{ChartRightAscensionOf(place.rightAscension, geometry, view.localSiderealTime),
                                     place.declination};
        const ScreenPosition at = PlaceOnChart(projection, direction);
        if (!at.inField) continue;
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        const double size = std::tan(place.angularRadius) * geometry.zoom;
        const double rx = size * kColumnsPerUnit, ry = size * kRowsPerUnit;
        DrawnBody d{body, x, y, {x - 2, y - 2, x + 2, y + 2}};
        const bool disc = (body == Body::Sun || body == Body::Moon) && rx >= kSmallestPhaseRadius;
        if (disc) {
            double sunX = 1, sunY = 0;
            if (body == Body::Moon) {
                // The screen direction from the Moon a little way toward the Sun.
                const double elongation = AngleBetween(direction, sun);
                const ScreenPosition toward = elongation > 1e-6
                                                  ? PlaceOnChart(projection, Between(direction, sun, 0.01 / elongation))
                                                  : at;
                if (toward.inField) {
                    const double ex = (toward.x - at.x) / rx, ey = (toward.y - at.y) / ry;
                    const double length = std::hypot(ex, ey);
                    if (length > 0) {
                        sunX = ex / length;
                        sunY = ey / length;
                    }
                }
            }
            const double lit = body == Body::Moon ? place.illuminatedFraction : 1.0;
            DrawDisc(machine, x, y, rx, ry, sunX, sunY, lit, BodyColour(body), kMoonDarkColour);
            d.box = {x - static_cast<int>(rx), y - static_cast<int>(ry), x + static_cast<int>(rx),
                     y + static_cast<int>(ry)};
        } else {
            DrawSymbol(machine, kSymbols[static_cast<std::size_t>(body)], x, y, BodyColour(body));
        }
        drawn.push_back(d);
    }
    return drawn;
}

}  // namespace starchart
