#pragma once

#include <string>
#include <vector>

#include "chart/direct_projection.h"
#include "chart/view_geometry.h"
#include "machine/machine.h"
#include "overlays/labels.h"
#include "sky/sky_instant.h"

namespace starchart {

// Dim, under the stars: the lines dark grey, the equator and the ecliptic each its own colour.
inline constexpr std::uint8_t kGridColour = 8;      // dark grey
inline constexpr std::uint8_t kEquatorColour = 5;   // magenta
inline constexpr std::uint8_t kEclipticColour = 6;  // brown
inline constexpr std::uint8_t kGridLabelColour = 8;

// A grid line's label, where the line leaves the visible sky.
struct GridLabel {
    std::string text;  // "3h", "3h30m", "+20", "-7.5"
    int x = 0, y = 0;  // the line's last visible pixel
    bool declination = false;
};

// The spacing of the lines at a zoom, for a field centred at a declination (radians): a few
// across the field, never more than an hour of right ascension and ten degrees of
// declination. In degrees.
struct GridSpacing {
    double rightAscension = 15;
    double declination = 10;
};
GridSpacing GridSpacingAt(double zoom, double declination);

// Draws the lines of right ascension and declination of the true equator and equinox of the
// instant, then the equator and the ecliptic, placed on the chart's sky as the planets are
// (trueSiderealTime is the true local sidereal time), and returns where each line leaves
// the sky above the horizon, for its label.
std::vector<GridLabel> DrawCoordinateGrid(Machine& machine, const ViewGeometry& geometry,
                                          const DirectProjection& projection, const SkyInstant& instant,
                                          double trueSiderealTime);

// The labels inside the edge beside where their lines leave the sky, where they fit.
void DrawGridLabels(Machine& machine, const ViewGeometry& geometry, const std::vector<GridLabel>& labels,
                    LabelLayout& layout);

}  // namespace starchart
