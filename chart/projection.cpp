#include "chart/projection.h"

#include "chart/star_symbols.h"

namespace starchart {

StarProjection::StarProjection(const ViewGeometry& geometry)
    : geometry_(geometry),
      turn_{std::sin(geometry.siderealOffset),
            std::cos(geometry.siderealOffset),
            geometry.cosLatitude,
            geometry.sinLatitude,
            geometry.cosAzimuth,
            geometry.sinAzimuth,
            geometry.cosAltitude,
            geometry.sinAltitude,
            geometry.zoom},
      turnLessTurn_(turn_),
      rough_(MakeRoughTurn(turn_)) {
    turnLessTurn_.sinOffset = std::sin(geometry.siderealOffset - kTwoPi);
    turnLessTurn_.cosOffset = std::cos(geometry.siderealOffset - kTwoPi);
}

StarProjection::RoughTurn StarProjection::MakeRoughTurn(const Turn& t) {
    // The projection is linear in the direction up to its division by depth: the matrix's
    // columns are where the three axes go.
    struct Column {
        double depth, left, top;
    };
    const auto turned = [&t](double x, double y, double z) {
        const double a = y * t.cosOffset + x * t.sinOffset;  // sin(ra + offset) cos(dec)
        const double b = x * t.cosOffset - y * t.sinOffset;  // cos(ra + offset) cos(dec)
        const double north = z * t.cosLatitude - b * t.sinLatitude;
        const double up = b * t.cosLatitude + z * t.sinLatitude;
        const double left = (-a) * t.cosAzimuth + north * t.sinAzimuth;
        const double back = (-north) * t.cosAzimuth - a * t.sinAzimuth;
        return Column{(-back) * t.cosAltitude + up * t.sinAltitude, left, up * t.cosAltitude + back * t.sinAltitude};
    };
    const Column x = turned(1, 0, 0), y = turned(0, 1, 0), z = turned(0, 0, 1);
    const auto f = [](double value) { return static_cast<float>(value); };
    return {f(x.depth),
            f(y.depth),
            f(z.depth),
            f(x.left),
            f(y.left),
            f(z.left),
            f(x.top),
            f(y.top),
            f(z.top),
            f(kDepthLimit - kRoughMargin),
            f(t.zoom),
            f(kFieldHalfWidth),
            f((kFieldHalfWidth + t.zoom) * kRoughMargin),
            f(kFieldHalfHeight),
            f((kFieldHalfHeight + t.zoom) * kRoughMargin)};
}

// The first pass is also built for AVX2, taken where the processor has it: twice the stars
// per instruction. (Clang 14 cannot clone a function that other files call, so only GCC does.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
[[gnu::target_clones("avx2", "default")]]
#endif
int StarProjection::findCandidates(const RoughDirections& rough, std::int32_t first, int count,
                                   Candidates& candidates) const {
    const RoughTurn m = rough_;
    const float* __restrict xs = rough.x.data() + first;
    const float* __restrict ys = rough.y.data() + first;
    const float* __restrict zs = rough.z.data() + first;
    // All ones or 0; whole words keep the loop in vector code. Padded to whole groups of eight.
    std::array<std::int32_t, kBlockSize> keep;
    for (int k = 0; k < count; ++k) {
        const float x = xs[k], y = ys[k], z = zs[k];
        const float depth = m.depthFromX * x + m.depthFromY * y + m.depthFromZ * z;
        const float left = m.leftFromX * x + m.leftFromY * y + m.leftFromZ * z;
        const float top = m.topFromX * x + m.topFromY * y + m.topFromZ * z;
        // The field's limits multiplied out by depth: no division, and a star behind the
        // viewer fails the depth test whatever the others give.
        const float width = m.zoom * std::fabs(left), height = m.zoom * std::fabs(top);
        const bool near = (depth > m.depthLimit) & (width < m.halfWidth * depth + m.widthMargin) &
                          (height < m.halfHeight * depth + m.heightMargin);
        keep[static_cast<std::size_t>(k)] = near ? -1 : 0;
    }
    for (int k = count; k < kBlockSize && k % 8 != 0; ++k) keep[static_cast<std::size_t>(k)] = 0;

    // Most stars of a chart lie outside it: groups of eight without a candidate are passed
    // over at a glance.
    int found = 0;
    for (int group = 0; group < count; group += 8) {
        std::int32_t any = 0;
        for (int k = group; k < group + 8; ++k) any |= keep[static_cast<std::size_t>(k)];
        if (any == 0) continue;
        for (int k = group; k < group + 8 && k < count; ++k) {
            candidates[static_cast<std::size_t>(found)] = k;
            found += keep[static_cast<std::size_t>(k)] & 1;
        }
    }
    return found;
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
[[gnu::target_clones("avx2", "default")]]
#endif
void StarProjection::projectCandidates(const StarDirection* directions, const double* reachesTurn, int count,
                                       ProjectedCandidates& points) const {
    const Turn turn = turn_;
    const double sinLessTurn = turnLessTurn_.sinOffset, cosLessTurn = turnLessTurn_.cosOffset;
    double* __restrict depth = points.depth.data();
    double* __restrict u = points.u.data();
    double* __restrict v = points.v.data();
    for (int k = 0; k < count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        // Each star is turned by the angle the direct formulas use: where its angle reaches
        // 2 pi they take 6.283185307 off, a hair less than a turn.
        Turn t = turn;
        const bool reaches = reachesTurn[at] != 0;
        t.sinOffset = reaches ? sinLessTurn : turn.sinOffset;
        t.cosOffset = reaches ? cosLessTurn : turn.cosOffset;
        const ViewPoint p = project(directions[at], t);
        depth[k] = p.depth;
        u[k] = p.u;
        v[k] = p.v;
    }
}

ScreenPosition StarProjection::projectDirectly(const StarRecord& star) const {
    const ViewGeometry& g = geometry_;
    const double d = star.declination;
    const double cd = std::cos(d);
    double h = star.rightAscension + g.siderealOffset;
    if (h >= kTwoPi) h = h - kTwoPi;
    const double a = std::sin(h) * cd;
    const double sd = std::sin(d);
    const double b = std::cos(h) * cd;
    const double north = sd * g.cosLatitude - b * g.sinLatitude;
    const double up = b * g.cosLatitude + sd * g.sinLatitude;
    const double left = (-a) * g.cosAzimuth + north * g.sinAzimuth;
    const double back = (-north) * g.cosAzimuth - a * g.sinAzimuth;
    const double top = up * g.cosAltitude + back * g.sinAltitude;
    const double depth = (-back) * g.cosAltitude + up * g.sinAltitude;
    // The depth test comes first, so no division meets a small or negative depth.
    if (!(depth > kDepthLimit)) return {};
    const double u = (g.zoom * left) / depth;
    if (!(std::fabs(u) < kFieldHalfWidth)) return {};
    const double v = (g.zoom * top) / depth;
    if (!(std::fabs(v) < kFieldHalfHeight)) return {};
    return {true, kCentreColumn - kColumnsPerUnit * u, kCentreRow - kRowsPerUnit * v};
}

void PlotAllStars(Machine& machine, const StarTable& stars, const ViewGeometry& geometry, PlottedTable& plotted) {
    plotted.plottedCount = 0;
    StarDrawing drawing;
    StarProjection(geometry).forEachStarInField(stars, [&](std::int32_t index, double x, double y) {
        drawing.currentStar = stars[index];
        drawing.starScreenX = x;
        drawing.starScreenY = y;
        DrawStar(machine, drawing);
        ++plotted.plottedCount;
        if (plotted.plottedCount <= PlottedTable::kCapacity) {
            plotted.entries[plotted.plottedCount - 1] = {index, static_cast<std::int16_t>(std::trunc(x)),
                                                         static_cast<std::int16_t>(std::trunc(y))};
        }
    });
}

}  // namespace starchart
