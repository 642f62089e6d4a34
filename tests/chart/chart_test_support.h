#pragma once

// Shared by the chart tests: geometries, stars placed where a test wants them (by inverting
// the projection, a way of its own), and a page checksum.

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "catalogue/star_table.h"
#include "chart/view_geometry.h"
#include "machine/machine.h"

namespace starchart::testing {

inline constexpr double kReferenceTwoPi = 6.283185307;

// A geometry with exact sines and cosines, for cases whose arithmetic must come out exact.
inline ViewGeometry ExactGeometry(double offset, double cosLatitude, double sinLatitude, double cosAzimuth,
                                  double sinAzimuth, double cosAltitude, double sinAltitude) {
    ViewGeometry geometry;
    geometry.siderealOffset = offset;
    geometry.cosLatitude = cosLatitude;
    geometry.sinLatitude = sinLatitude;
    geometry.cosAzimuth = cosAzimuth;
    geometry.sinAzimuth = sinAzimuth;
    geometry.cosAltitude = cosAltitude;
    geometry.sinAltitude = sinAltitude;
    return geometry;
}

inline StarRecord Star(double rightAscension, double declination, double magnitude = 4.0, double colourIndex = 0.0,
                       const char* code = "ALPORI") {
    StarRecord star;
    star.code = code;
    star.rightAscension = rightAscension;
    star.declination = declination;
    star.magnitude = magnitude;
    star.colourIndex = colourIndex;
    return star;
}

inline StarTable TableOf(const std::vector<StarRecord>& records) {
    StarTable table;
    table.reserve(records.size());
    for (const StarRecord& record : records) table.add(record);
    return table;
}

// The star that stands at this altitude and azimuth (radians) for the geometry's observer.
inline StarRecord StarAtHorizonPosition(const ViewGeometry& g, double azimuth, double altitude, double magnitude = 4.0,
                                        double colourIndex = 0.0) {
    const double a = std::sin(azimuth) * std::cos(altitude);
    const double north = std::cos(azimuth) * std::cos(altitude);
    const double up = std::sin(altitude);
    const double sd = north * g.cosLatitude + up * g.sinLatitude;
    const double b = up * g.cosLatitude - north * g.sinLatitude;
    // The chart takes its own 2 pi off an angle that reaches it; the inverse adds the same.
    double ra = std::atan2(a, b) - g.siderealOffset;
    if (ra < 0) ra += kReferenceTwoPi;
    return Star(ra, std::asin(std::fmax(-1.0, std::fmin(1.0, sd))), magnitude, colourIndex);
}

// The star whose projection is (u, v) for this geometry at its zoom.
inline StarRecord StarAtProjection(const ViewGeometry& g, double u, double v, double magnitude = 4.0,
                                   double colourIndex = 0.0) {
    const double zoom = g.zoom;
    // View frame: left, top, along the sight line; back to horizon east, north, up.
    const double norm = std::sqrt(u * u + v * v + zoom * zoom);
    const double left = u / norm, top = v / norm, depth = zoom / norm;
    const double back = top * g.sinAltitude - depth * g.cosAltitude;
    const double up = top * g.cosAltitude + depth * g.sinAltitude;
    const double a = -left * g.cosAzimuth - back * g.sinAzimuth;
    const double north = left * g.sinAzimuth - back * g.cosAzimuth;
    const double azimuth = std::atan2(a, north);
    const double altitude = std::asin(std::fmax(-1.0, std::fmin(1.0, up)));
    return StarAtHorizonPosition(g, azimuth, altitude, magnitude, colourIndex);
}

using Pixel = std::pair<int, int>;

// Every pixel of the page that is not black.
inline std::set<Pixel> LitPixels(const Machine& machine) {
    std::set<Pixel> lit;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (machine.video.page[y * kScreenWidth + x] != 0) lit.insert({x, y});
        }
    }
    return lit;
}

inline std::uint8_t PixelAt(const Machine& machine, int x, int y) { return machine.video.page[y * kScreenWidth + x]; }

inline int CountPixels(const Machine& machine, std::uint8_t colour) {
    int count = 0;
    for (std::uint8_t pixel : machine.video.page) count += pixel == colour;
    return count;
}

// FNV-1a over the page, row after row.
inline std::uint64_t PageChecksum(const GraphicsPage& page) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t pixel : page) {
        hash ^= pixel;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace starchart::testing
