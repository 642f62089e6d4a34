#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "catalogue/star_table.h"
#include "chart/chart_constants.h"
#include "chart/plotted_table.h"
#include "chart/view_geometry.h"
#include "machine/machine.h"
#include "setup/setup_fields.h"

namespace starchart {

// Draws, in StarTable order, every star that falls inside the 320x200 field and records the
// first 400 of them; plottedCount counts them all.
void PlotAllStars(Machine& machine, const StarTable& stars, const ViewGeometry& geometry, PlottedTable& plotted);

// Where a star lands: whether inside the field and, if so, its screen position.
struct ScreenPosition {
    bool inField = false;
    double x = 0;
    double y = 0;
};

// The projection of one chart. A first pass turns every star's rough direction with one
// matrix in single precision and keeps, with a wide margin, the few that may fall in the
// field. Those are placed from the sines and cosines the table keeps, each right ascension
// turned by the sidereal offset through the angle-addition formulas, so a chart costs no
// trigonometry per star. Those sums can differ from the sine of the summed angle in the last
// bits; a star that close to a field limit or to a pixel edge is decided by the formulas on
// its own angles instead, so every star is drawn and recorded exactly where the direct
// computation puts it.
class StarProjection {
public:
    explicit StarProjection(const ViewGeometry& geometry);

    // Calls inField(starIndex, x, y) for every star inside the field, in table order.
    template <class InField>
    void forEachStarInField(const StarTable& stars, InField&& inField) const;

    // Calls inField(starIndex, halfColumn, halfRow) for every star inside the field, in table
    // order, with the doubles of its screen position rounded down: every symbol and the table
    // take their pixels from those, so each star is placed as forEachStarInField places it.
    // Most stars are placed in single precision alone; only those the first pass cannot
    // settle with its margins are placed as forEachStarInField places them.
    template <class InField>
    void forEachStarInFieldByHalfPixels(const StarTable& stars, InField&& inField) const;

    // The star by the formulas on its own right ascension and declination.
    ScreenPosition projectDirectly(const StarRecord& star) const;

private:
    // A star in the frame of the view: along the line of sight, and projected.
    struct ViewPoint {
        double depth, u, v;
    };
    // The view's sines and cosines, and the sine and cosine of the angle the right
    // ascensions are turned by.
    struct Turn {
        double sinOffset, cosOffset;
        double cosLatitude, sinLatitude, cosAzimuth, sinAzimuth, cosAltitude, sinAltitude, zoom;
    };
    static ViewPoint project(const StarDirection& star, const Turn& turn);

    // How far the angle-addition results may be from the direct ones and still be trusted
    // with a decision: ten thousand times the largest difference measured over random skies
    // (1.2e-15 in depth, 8.6e-15 in u and v at zoom 10, 8.2e-12 of a pixel).
    static constexpr double kUnitMargin = 1e-10;  // depth and projection units
    static constexpr double kPixelMargin = 1e-7;  // screen columns and rows

    // The first pass keeps every star within this of the field, in depth and projection
    // units: a hundred times what single precision can be off by (unit vectors and a
    // matrix rounded to 24 bits, nine products summed: under 1e-6).
    static constexpr double kRoughMargin = 1e-4;
    // The matrix that takes a rough direction to depth, left and top, and the field's
    // limits with the margin, as the first pass tests them: depth > depthLimit,
    // zoom |left| < halfWidth depth + widthMargin, the same for top.
    struct RoughPoint {
        float depth, left, top;
    };
    struct RoughMatrix {
        float depthFromX, depthFromY, depthFromZ;
        float leftFromX, leftFromY, leftFromZ;
        float topFromX, topFromY, topFromZ;
        RoughPoint turn(float x, float y, float z) const {
            return {depthFromX * x + depthFromY * y + depthFromZ * z, leftFromX * x + leftFromY * y + leftFromZ * z,
                    topFromX * x + topFromY * y + topFromZ * z};
        }
    };
    struct RoughTurn {
        RoughMatrix matrix;
        float depthLimit, zoom, halfWidth, widthMargin, halfHeight, heightMargin;
    };
    static RoughTurn MakeRoughTurn(const Turn& turn);

    // Stars are looked at a block at a time: a loop without branches that the compiler
    // turns into vector code tests them all and finds the few that may be in the field.
    static constexpr int kBlockSize = 256;
    // Offsets in the block, rising; they are written eight at a time, so there are eight more
    // bytes than stars.
    using Candidates = std::array<std::uint8_t, kBlockSize + 8>;
    static_assert(kBlockSize % 8 == 0 && kBlockSize <= 256, "offsets in a block are bytes");
    // Lists, rising, the offsets of the stars among count whose flag (0 or 1) is 1, eight stars
    // at a time: a chart's stars fall in its field in no order a branch could foresee, so the
    // only branch passes over eights with none. Returns how many are listed.
    static int ListFlagged(std::array<std::int32_t, kBlockSize>& flags, int count, Candidates& listed);
    // Tests count stars from first on; returns how many candidates it found.
    int findCandidates(const RoughDirections& rough, std::int32_t first, int count, Candidates& candidates) const;
    // The candidates' directions, whether each reaches a whole turn, and where they project.
    struct Gathered {
        std::array<StarDirection, kBlockSize> directions;
        // 1 where its angle reaches 2 pi (see projectCandidates), else 0: doubles keep the loop in vector code
        std::array<double, kBlockSize> reachesTurn;
    };
    struct ProjectedCandidates {
        std::array<double, kBlockSize> depth, u, v;
    };
    void projectCandidates(const StarDirection* directions, const double* reachesTurn, int count,
                           ProjectedCandidates& points) const;

    // Whether the star the angle-addition formulas put at p is in the field and, if so, where;
    // near a limit or a pixel edge the direct formulas on the record decide.
    bool settle(const ViewPoint& p, const StarRecord& record, double& x, double& y) const {
        // The tests are combined without branches: almost every candidate is in the field
        // and trusted, so the two branches below are taken the same way nearly always.
        const bool inside = (p.depth > kDepthLimit - kUnitMargin) & (std::fabs(p.u) < kFieldHalfWidth + kUnitMargin) &
                            (std::fabs(p.v) < kFieldHalfHeight + kUnitMargin);
        if (!inside) return false;
        x = kCentreColumn - kColumnsPerUnit * p.u;
        y = kCentreRow - kRowsPerUnit * p.v;
        const bool nearLimit = (p.depth <= kDepthLimit + kUnitMargin) |
                               (std::fabs(p.u) >= kFieldHalfWidth - kUnitMargin) |
                               (std::fabs(p.v) >= kFieldHalfHeight - kUnitMargin);
        const bool nearEdgeX = nearPixelEdge(x);
        const bool nearEdgeY = nearPixelEdge(y);
        if (nearLimit | nearEdgeX | nearEdgeY) {
            const ScreenPosition direct = projectDirectly(record);
            if (!direct.inField) return false;
            x = direct.x;
            y = direct.y;
        }
        return true;
    }
    // The same for star i (from 0) alone. Inside the field x and y are positive and the
    // product by 2 is exact, so the callers' conversion of 2x and 2y rounds down as the
    // truncations of the symbols do.
    bool placeExactly(const StarTable& stars, std::int32_t i, double& x, double& y) const {
        const StarRecord& record = stars.records()[static_cast<std::size_t>(i)];
        const Turn& t = record.rightAscension + geometry_.siderealOffset >= kTwoPi ? turnLessTurn_ : turn_;
        return settle(project(stars.directions()[static_cast<std::size_t>(i)], t), record, x, y);
    }

    // placeExactly's position as twice the column plus twice the row times 65536, or -1 outside
    // the field. Out of line: it is rare, and inlined it slows the loop that places the rest.
    [[gnu::noinline]] std::int32_t halfPixelsExactly(const StarTable& stars, std::int32_t i) const {
        double x, y;
        if (!placeExactly(stars, i, x, y)) return -1;
        return static_cast<std::int32_t>(2 * x) | static_cast<std::int32_t>(2 * y) << 16;
    }

    // The first pass of forEachStarInFieldByHalfPixels: the rough matrix, and the field's
    // limits and the pixel edges with its error bound around them.
    struct FineTurn {
        RoughMatrix matrix;
        float zoom;
        float depthOut, widthOut, heightOut;  // beyond these a star is surely outside
        float depthIn, widthIn, heightIn;     // within these surely inside
        float edgeMargin;                     // half pixels
    };
    static FineTurn MakeFineTurn(const RoughTurn& rough, double zoom);
    // Below this zoom the field holds more than a few hundredths of the sky.
    static constexpr double kWideFieldZoom = 0.5;
    // What the first pass found in a block.
    struct Findings {
        Candidates kept;  // the stars that may be in the field
        int keptCount;
        // Each star's half column plus its half row times 65536 where the first pass placed
        // it, -1 where it could not.
        std::array<std::int32_t, kBlockSize> halfPixels;
    };
    void findPlaces(const RoughDirections& rough, std::int32_t first, int count, Findings& findings) const;

    static bool nearPixelEdge(double position) {
        // Symbols and the table truncate the position and the position less half a pixel, so
        // the edges are the multiples of one half. Adding and taking off 1.5 * 2^52 rounds to
        // the nearest whole, exactly for any position a star in the field can have, with no
        // conversion to int and no branch.
        constexpr double kRounder = 6755399441055744.0;
        const double halves = 2 * position;
        return std::fabs(halves - ((halves + kRounder) - kRounder)) < 2 * kPixelMargin;
    }

    const ViewGeometry& geometry_;
    Turn turn_;          // by the offset
    Turn turnLessTurn_;  // by the offset less 6.283185307, for angles that reach it
    RoughTurn rough_;
    FineTurn fine_;
};

inline StarProjection::ViewPoint StarProjection::project(const StarDirection& star, const Turn& t) {
    const double sinH = star.sinRightAscension * t.cosOffset + star.cosRightAscension * t.sinOffset;
    const double cosH = star.cosRightAscension * t.cosOffset - star.sinRightAscension * t.sinOffset;
    const double cd = star.cosDeclination, sd = star.sinDeclination;
    // East, north and up in the observer's horizon frame; then left, away from the view
    // azimuth, up the view and along the line of sight.
    const double a = sinH * cd;
    const double b = cosH * cd;
    const double north = sd * t.cosLatitude - b * t.sinLatitude;
    const double up = b * t.cosLatitude + sd * t.sinLatitude;
    const double left = (-a) * t.cosAzimuth + north * t.sinAzimuth;
    const double back = (-north) * t.cosAzimuth - a * t.sinAzimuth;
    const double top = up * t.cosAltitude + back * t.sinAltitude;
    const double depth = (-back) * t.cosAltitude + up * t.sinAltitude;
    // Stars far from the view get a harmless divisor; every caller drops them.
    const double scale = t.zoom / (depth > kDepthLimit - kUnitMargin ? depth : 1.0);
    return {depth, left * scale, top * scale};
}

template <class InField>
void StarProjection::forEachStarInField(const StarTable& stars, InField&& inField) const {
    const StarDirection* directions = stars.directions().data();
    const StarRecord* records = stars.records().data();
    const std::int32_t count = stars.starCount();
    const RoughDirections& rough = stars.roughDirections();
    const double offset = geometry_.siderealOffset;
    Candidates candidates;
    Gathered gathered;
    ProjectedCandidates points;
    for (std::int32_t first = 0; first < count; first += kBlockSize) {
        const int inBlock = std::min<std::int32_t>(kBlockSize, count - first);
        const int found = findCandidates(rough, first, inBlock, candidates);
        const auto reachesTurn = [&](std::int32_t i) { return records[i].rightAscension + offset >= kTwoPi; };
        // The candidates are projected together in vector code, the tests follow one at a
        // time. Where they are many (a wide field), the whole block is projected where it
        // lies; where they are few, they are gathered first.
        const bool dense = found > kBlockSize / 8;
        if (dense) {
            for (int k = 0; k < inBlock; ++k) {
                gathered.reachesTurn[static_cast<std::size_t>(k)] = reachesTurn(first + k) ? 1.0 : 0.0;
            }
            projectCandidates(directions + first, gathered.reachesTurn.data(), inBlock, points);
        } else {
            for (int c = 0; c < found; ++c) {
                const auto at = static_cast<std::size_t>(c);
                const std::int32_t i = first + candidates[at];
                gathered.directions[at] = directions[i];
                gathered.reachesTurn[at] = reachesTurn(i) ? 1.0 : 0.0;
            }
            projectCandidates(gathered.directions.data(), gathered.reachesTurn.data(), found, points);
        }
        for (int c = 0; c < found; ++c) {
            const std::int32_t i = first + candidates[static_cast<std::size_t>(c)];
            const auto at = static_cast<std::size_t>(dense ? candidates[static_cast<std::size_t>(c)] : c);
            double x, y;
            if (settle({points.depth[at], points.u[at], points.v[at]}, records[i], x, y)) inField(i + 1, x, y);
        }
    }
}

template <class InField>
void StarProjection::forEachStarInFieldByHalfPixels(const StarTable& stars, InField&& inField) const {
    const std::int32_t count = stars.starCount();
    const RoughDirections& rough = stars.roughDirections();
    Findings findings;
    // A narrow field keeps a star in a hundred or fewer: the cheaper first pass finds them and
    // each is placed exactly. A wide one keeps up to a fifth, most of them placed by the first
    // pass itself.
    const bool wide = geometry_.zoom < kWideFieldZoom;
    Candidates candidates;
    for (std::int32_t first = 0; first < count; first += kBlockSize) {
        const int inBlock = std::min<std::int32_t>(kBlockSize, count - first);
        if (!wide) {
            const int found = findCandidates(rough, first, inBlock, candidates);
            for (int c = 0; c < found; ++c) {
                const std::int32_t i = first + candidates[static_cast<std::size_t>(c)];
                const std::int32_t halfPixels = halfPixelsExactly(stars, i);
                if (halfPixels >= 0) inField(i + 1, halfPixels & 0xFFFF, halfPixels >> 16);
            }
            continue;
        }
        findPlaces(rough, first, inBlock, findings);
        for (int c = 0; c < findings.keptCount; ++c) {
            const std::size_t k = findings.kept[static_cast<std::size_t>(c)];
            const std::int32_t i = first + static_cast<std::int32_t>(k);
            std::int32_t halfPixels = findings.halfPixels[k];
            if (halfPixels < 0) [[unlikely]] {
                halfPixels = halfPixelsExactly(stars, i);
                if (halfPixels < 0) continue;
            }
            inField(i + 1, halfPixels & 0xFFFF, halfPixels >> 16);
        }
    }
}

}  // namespace starchart
