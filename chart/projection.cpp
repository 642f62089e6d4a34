#include "chart/projection.h"

#include <bit>

#include "chart/star_symbols.h"

namespace starchart {

StarProjection::StarProjection(const ViewGeometry& geometry)
    : geometry_(geometry),
      turn_{std::sin(geometry.siderealOffset), std::cos(geometry.siderealOffset), geometry.cosLatitude,
            geometry.sinLatitude, geometry.cosAzimuth, geometry.sinAzimuth, geometry.cosAltitude,
            geometry.sinAltitude, geometry.zoom},
      turnLessTurn_(turn_) {
    turnLessTurn_.sinOffset = std::sin(geometry.siderealOffset - kTwoPi);
    turnLessTurn_.cosOffset = std::cos(geometry.siderealOffset - kTwoPi);
}

// The block loop is also built for AVX2, taken where the processor has it: twice the stars
// per instruction. (Clang 14 cannot clone a function that other files call, so only GCC does.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
[[gnu::target_clones("avx2", "default")]]
#endif
int StarProjection::projectBlock(const StarDirection* directions, const double* rightAscensions, int count,
                                 Block& block) const {
    const double offset = geometry_.siderealOffset;
    const Turn turn = turn_;
    const double sinLessTurn = turnLessTurn_.sinOffset, cosLessTurn = turnLessTurn_.cosOffset;
    double* __restrict depth = block.depth.data();
    double* __restrict u = block.u.data();
    double* __restrict v = block.v.data();
    // 1 or 0; doubles keep the loop in vector code. Padded to whole groups of eight.
    std::array<double, kBlockSize> keep;
    for (int k = 0; k < count; ++k) {
        // Each star is turned by the angle the direct formulas use: where its angle reaches
        // 2 pi they take 6.283185307 off, a hair less than a turn.
        Turn t = turn;
        const bool reaches = rightAscensions[k] + offset >= kTwoPi;
        t.sinOffset = reaches ? sinLessTurn : turn.sinOffset;
        t.cosOffset = reaches ? cosLessTurn : turn.cosOffset;
        const ViewPoint p = project(directions[k], t);
        depth[k] = p.depth;
        u[k] = p.u;
        v[k] = p.v;
        const bool near = (p.depth > kDepthLimit - kFirstPassMargin) &
                          (std::fabs(p.u) < kFieldHalfWidth + kFirstPassMargin) &
                          (std::fabs(p.v) < kFieldHalfHeight + kFirstPassMargin);
        keep[k] = near ? 1.0 : 0.0;
    }
    for (int k = count; k < kBlockSize && k % 8 != 0; ++k) keep[k] = 0;

    // Most stars of a chart lie outside it: groups of eight without a candidate are passed
    // over at a glance.
    int found = 0;
    for (int group = 0; group < count; group += 8) {
        std::uint64_t any = 0;  // the bits of the flags: or-ed in any order, unlike a sum
        for (int k = group; k < group + 8; ++k) any |= std::bit_cast<std::uint64_t>(keep[k]);
        if (any == 0) continue;
        for (int k = group; k < group + 8 && k < count; ++k) {
            block.candidates[static_cast<std::size_t>(found)] = k;
            found += std::bit_cast<std::uint64_t>(keep[k]) != 0;
        }
    }
    return found;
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
