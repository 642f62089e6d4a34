#include "chart/projection.h"

#include <array>
#include <bit>
#include <cstring>

#include "chart/half_pixel_symbols.h"
#include "chart/star_symbols.h"
#include "chart/table_order_painter.h"

namespace starchart {

namespace {

// For each byte, the positions of its set bits, rising, a byte each from the lowest byte up,
// and how many there are.
struct SetBits {
    std::array<std::uint64_t, 256> offsets{};
    std::array<std::uint8_t, 256> counts{};
};
constexpr SetBits kSetBits = [] {
    SetBits table;
    for (unsigned set = 0; set < 256; ++set) {
        for (unsigned bit = 0; bit < 8; ++bit) {
            if ((set >> bit & 1) == 0) continue;
            table.offsets[set] |= static_cast<std::uint64_t>(bit) << (8 * table.counts[set]);
            ++table.counts[set];
        }
    }
    return table;
}();

}  // namespace

StarProjection::StarProjection(const ViewGeometry& geometry) : StarProjection(geometry, TurnMatrixOf(geometry)) {}

StarProjection::StarProjection(const ViewGeometry& geometry, const TurnMatrix& turn)
    : DirectProjection(geometry),
      rough_(MakeRoughTurn(turn, geometry.zoom)),
      fine_(MakeFineTurn(rough_, geometry.zoom)),
      careful_(MakeCarefulTurn(turn, geometry.zoom)),
      fieldPlanes_(FieldPlanesOf(rough_)) {}

StarProjection::TurnMatrix StarProjection::TurnMatrixOf(const ViewGeometry& g) {
    // The projection is linear in the direction up to its division by depth: the matrix's
    // columns are where the three axes go.
    struct Column {
        double depth, left, top;
    };
    const double sinOffset = std::sin(g.siderealOffset), cosOffset = std::cos(g.siderealOffset);
    const auto turned = [&](double x, double y, double z) {
        const double a = y * cosOffset + x * sinOffset;  // sin(ra + offset) cos(dec)
        const double b = x * cosOffset - y * sinOffset;  // cos(ra + offset) cos(dec)
        const double north = z * g.cosLatitude - b * g.sinLatitude;
        const double up = b * g.cosLatitude + z * g.sinLatitude;
        const double left = (-a) * g.cosAzimuth + north * g.sinAzimuth;
        const double back = (-north) * g.cosAzimuth - a * g.sinAzimuth;
        return Column{(-back) * g.cosAltitude + up * g.sinAltitude, left, up * g.cosAltitude + back * g.sinAltitude};
    };
    const Column x = turned(1, 0, 0), y = turned(0, 1, 0), z = turned(0, 0, 1);
    return {x.depth, y.depth, z.depth, x.left, y.left, z.left, x.top, y.top, z.top};
}

StarProjection::RoughTurn StarProjection::MakeRoughTurn(const TurnMatrix& m, double zoom) {
    const auto f = [](double value) { return static_cast<float>(value); };
    return {{f(m[0]), f(m[1]), f(m[2]), f(m[3]), f(m[4]), f(m[5]), f(m[6]), f(m[7]), f(m[8])},
            f(kDepthLimit - kRoughMargin),
            f(zoom),
            f(kFieldHalfWidth),
            f((kFieldHalfWidth + zoom) * kRoughMargin),
            f(kFieldHalfHeight),
            f((kFieldHalfHeight + zoom) * kRoughMargin)};
}

std::array<StarProjection::FieldPlane, 5> StarProjection::FieldPlanesOf(const RoughTurn& rough) {
    struct Vector {
        double x, y, z;
    };
    const RoughMatrix& m = rough.matrix;
    const Vector depth{m.depthFromX, m.depthFromY, m.depthFromZ};
    const Vector left{m.leftFromX, m.leftFromY, m.leftFromZ};
    const Vector top{m.topFromX, m.topFromY, m.topFromZ};
    // Far more than the rounding of the matrix, the directions, the circles and the tests: a
    // block looked at for nothing costs a little, a block wrongly passed over its stars.
    constexpr double kMargin = 1e-3;
    const auto plane = [](const Vector& n, double least) {
        const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        return FieldPlane{static_cast<float>(n.x / length), static_cast<float>(n.y / length),
                          static_cast<float>(n.z / length), static_cast<float>(least - kMargin)};
    };
    // zoom |left| < half width * depth is (half width depth - zoom left) . s > 0 and
    // (half width depth + zoom left) . s > 0; the same for top.
    const auto side = [&](const Vector& across, double half, double sign) {
        const double z = rough.zoom;
        return plane({half * depth.x - sign * z * across.x, half * depth.y - sign * z * across.y,
                      half * depth.z - sign * z * across.z},
                     0);
    };
    return {plane(depth, kDepthLimit), side(left, kFieldHalfWidth, 1), side(left, kFieldHalfWidth, -1),
            side(top, kFieldHalfHeight, 1), side(top, kFieldHalfHeight, -1)};
}

StarProjection::FineTurn StarProjection::MakeFineTurn(const RoughTurn& rough, double zoom) {
    // The bound, worked out: the unit vector and the matrix are rounded to 24 bits, so each
    // of the three products is off by under 3 * 2^-24 of itself and the two sums add 2^-24
    // each; a matrix row and the vector are unit vectors, so the products sum to at most 1 in
    // size and depth, left and top are each off by under 5 * 2^-24 = 3e-7. Turning by the
    // offset where the formulas take off 6.283185307, a hair less than 2 pi, moves them by
    // 2e-10 more. Taken as 5e-7.
    constexpr double kComponentError = 5e-7;
    // u = zoom left / depth moves by zoom/depth times the error in left and u/depth times the
    // error in depth, with |u| under 0.17 and depth over 0.44 for any star near the field;
    // the division and the product round once each. v is no larger.
    const double unitError = (zoom + 0.17) * kComponentError / (kDepthLimit - kComponentError) + 2 * 0x1p-24 * 0.17;
    // The doubled screen position, 2 * 957 |u| from its centre, rounds three times more in
    // single precision, at most 2^-24 of 1024 each.
    const double halfPixelError = 2 * kColumnsPerUnit * unitError + 3 * 1024 * 0x1p-24;
    return {rough.matrix, static_cast<float>(zoom), LimitsFor<float>(kComponentError, unitError, halfPixelError)};
}

template <class Real>
StarProjection::PlacingLimits<Real> StarProjection::LimitsFor(double componentError, double unitError,
                                                              double halfPixelError) {
    // Four times the bound keeps the decisions clear of anything it may have missed.
    constexpr double kSafety = 4;
    const double depthMargin = kSafety * componentError, unitMargin = kSafety * unitError;
    const auto r = [](double value) { return static_cast<Real>(value); };
    return {r(kDepthLimit - depthMargin), r(kFieldHalfWidth + unitMargin), r(kFieldHalfHeight + unitMargin),
            r(kDepthLimit + depthMargin), r(kFieldHalfWidth - unitMargin), r(kFieldHalfHeight - unitMargin),
            r(kSafety * halfPixelError)};
}

StarProjection::CarefulTurn StarProjection::MakeCarefulTurn(const TurnMatrix& turn, double zoom) {
    // The bound, worked out: each coordinate of a rough direction is the single-precision
    // rounding of the star's own, off by at most 2^-24 of itself; a matrix row and the
    // direction are unit vectors, so depth, left and top are off by under 2^-24 = 6e-8. The
    // offset the formulas take off, a hair less than 2 pi, adds 2e-10 and the turn in double
    // precision far less. Taken as 1e-7.
    constexpr double kComponentError = 1e-7;
    // u = zoom left / depth, with |u| under 0.17 and depth over 0.44 for any star near the
    // field, as for the first pass; v is no larger.
    const double unitError = (zoom + 0.17) * kComponentError / (kDepthLimit - kComponentError);
    // The doubled screen position, 2 * 957 |u| from its centre, and a little for its rounding.
    const double halfPixelError = 2 * kColumnsPerUnit * unitError + 1e-9;
    return {turn, zoom, LimitsFor<double>(kComponentError, unitError, halfPixelError)};
}

[[gnu::always_inline]] inline int StarProjection::ListFlagged(std::array<std::int32_t, kBlockSize>& flags, int count,
                                                              Candidates& listed) {
    const int whole = (count + 7) / 8 * 8;
    for (int k = count; k < whole; ++k) flags[static_cast<std::size_t>(k)] = 0;
    // The flags are narrowed to bytes in a loop of their own, which stays vector code.
    std::array<std::uint8_t, kBlockSize> bytes;
    for (int k = 0; k < whole; ++k)
        bytes[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(flags[static_cast<std::size_t>(k)]);
    static_assert(std::endian::native == std::endian::little, "star j of eight is byte j of their word");
    int found = 0;
    for (int eight = 0; eight < whole; eight += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + eight, sizeof word);
        // A narrow field keeps a star in a hundred or fewer: most eights have none.
        if (word == 0) continue;
        // Each byte is 0 or 1; the product gathers them in its top byte, byte j at bit 56 + j,
        // with no carries.
        constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
        const auto set = static_cast<std::size_t>((word * 0x0102040810204080u) >> 56);
        const std::uint64_t offsets = kSetBits.offsets[set] + static_cast<std::uint64_t>(eight) * kEveryByte;
        std::memcpy(listed.data() + found, &offsets, sizeof offsets);
        found += kSetBits.counts[set];
    }
    return found;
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
    // 1 or 0; whole words keep the loop in vector code.
    std::array<std::int32_t, kBlockSize> near;
    for (int k = 0; k < count; ++k) {
        const auto [depth, left, top] = m.matrix.turn(xs[k], ys[k], zs[k]);
        // The field's limits multiplied out by depth: no division, and a star behind the
        // viewer fails the depth test whatever the others give.
        const float width = m.zoom * std::fabs(left), height = m.zoom * std::fabs(top);
        near[static_cast<std::size_t>(k)] = (depth > m.depthLimit) & (width < m.halfWidth * depth + m.widthMargin) &
                                            (height < m.halfHeight * depth + m.heightMargin);
    }
    return ListFlagged(near, count, candidates);
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
[[gnu::target_clones("avx2", "default")]]
#endif
void StarProjection::findPlaces(const RoughDirections& rough, std::int32_t first, int count, bool listPlaced,
                                std::int32_t* positions, Findings& findings) const {
    const FineTurn m = fine_;
    const PlacingLimits<float> l = m.limits;
    const float* __restrict xs = rough.x.data() + first;
    const float* __restrict ys = rough.y.data() + first;
    const float* __restrict zs = rough.z.data() + first;
    // Whether each star is to be listed, 1 or 0, as whole words: they keep the loop at eight
    // stars an instruction.
    std::array<std::int32_t, kBlockSize> toList;
    std::int32_t* __restrict listing = toList.data();
    std::int32_t* __restrict halfPixels = positions;
    // Adding and taking off 1.5 * 2^23 rounds a float below 2^22 to the nearest whole.
    constexpr float kRounder = 12582912.0f;
    constexpr auto kHalfCentreColumn = static_cast<float>(2 * kCentreColumn);
    constexpr auto kHalfCentreRow = static_cast<float>(2 * kCentreRow);
    constexpr auto kHalfColumnsPerUnit = static_cast<float>(2 * kColumnsPerUnit);
    constexpr auto kHalfRowsPerUnit = static_cast<float>(2 * kRowsPerUnit);
    for (int k = 0; k < count; ++k) {
        const auto [depth, left, top] = m.matrix.turn(xs[k], ys[k], zs[k]);
        // Behind the viewer the quotients are meaningless, and the depth tests drop them.
        const float scale = m.zoom / (depth > l.depthOut ? depth : 1.0f);
        const float u = left * scale, v = top * scale;
        const float au = std::fabs(u), av = std::fabs(v);
        const bool maybe = (depth > l.depthOut) & (au < l.widthOut) & (av < l.heightOut);
        const bool surely = (depth > l.depthIn) & (au < l.widthIn) & (av < l.heightIn);
        // Twice the screen position: its whole part is what the symbols and the table use,
        // decided here unless it lies within the margin of a whole number.
        const float halfX = surely ? kHalfCentreColumn - kHalfColumnsPerUnit * u : 1.5f;
        const float halfY = surely ? kHalfCentreRow - kHalfRowsPerUnit * v : 1.5f;
        const bool clearX = std::fabs(halfX - ((halfX + kRounder) - kRounder)) > l.edgeMargin;
        const bool clearY = std::fabs(halfY - ((halfY + kRounder) - kRounder)) > l.edgeMargin;
        const bool placed = surely & clearX & clearY;
        listing[k] = maybe & (listPlaced | !placed);
        const std::int32_t packed = PackedHalfPixels(static_cast<std::int32_t>(halfX),
                                                     static_cast<std::int32_t>(halfY));
        halfPixels[k] = placed ? packed : -1;
    }
    findings.listedCount = ListFlagged(toList, count, findings.listed);
}

std::int32_t StarProjection::halfPixelsCarefully(const StarTable& stars, const RoughDirections& rough,
                                                 std::int32_t place, std::int32_t slot) const {
    const CarefulTurn& m = careful_;
    const PlacingLimits<double>& l = m.limits;
    const auto p = static_cast<std::size_t>(place);
    const double x = rough.x[p], y = rough.y[p], z = rough.z[p];
    const double depth = m.matrix[0] * x + m.matrix[1] * y + m.matrix[2] * z;
    const double left = m.matrix[3] * x + m.matrix[4] * y + m.matrix[5] * z;
    const double top = m.matrix[6] * x + m.matrix[7] * y + m.matrix[8] * z;
    // Surely outside; the depth test comes first, so no division meets a small or negative depth.
    if (!(depth > l.depthOut)) return -1;
    const double u = m.zoom * left / depth, v = m.zoom * top / depth;
    const double au = std::fabs(u), av = std::fabs(v);
    if (!(au < l.widthOut) || !(av < l.heightOut)) return -1;
    if (depth > l.depthIn && au < l.widthIn && av < l.heightIn) {
        const double halfX = 2 * (kCentreColumn - kColumnsPerUnit * u), halfY = 2 * (kCentreRow - kRowsPerUnit * v);
        if (std::fabs(halfX - std::round(halfX)) > l.edgeMargin && std::fabs(halfY - std::round(halfY)) > l.edgeMargin)
            return PackedHalfPixels(static_cast<std::int32_t>(halfX), static_cast<std::int32_t>(halfY));
    }
    return halfPixelsExactly(stars, slot);
}

void PlotAllStars(Machine& machine, const StarTable& stars, const ViewGeometry& geometry, PlottedTable& plotted) {
    const StarProjection projection(geometry);
    if (const SkyOrder* const sky = stars.skyOrderForChart()) {
        TableOrderPainter& painter = TableOrderPainter::For(machine, stars, *sky);
        const auto paint = [&painter](std::int32_t first, std::int32_t count, const std::uint8_t* offsets, int listed) {
            painter.paintBlock(first, count, offsets, listed);
        };
        projection.forEachBlockInSkyOrder(stars, *sky, painter.positions(), paint);
        painter.finish(plotted);
        return;
    }
    // In table order each star is drawn as it is found.
    std::int32_t drawn = 0;
    // Taken by value: a pixel written through a byte pointer may alias anything reached by
    // reference, which would then be read again for every star.
    std::uint8_t* const page = machine.video.page.data();
    const std::uint8_t* const looks = stars.looks().data();
    PlottedStar* const entries = plotted.entries.data();
    const auto draw = [&machine, &stars, &drawn, page, looks, entries](std::int32_t index, std::int32_t halfColumn,
                                                                       std::int32_t halfRow) {
        const std::uint8_t look = looks[index - 1];
        // Most stars of a chart are the faintest, dots: one pixel at the truncated position.
        if (SymbolOf(look) == StarSymbol::Dot) [[likely]] {
            page[(halfRow >> 1) * kScreenWidth + (halfColumn >> 1)] = ColourOf(look);
        } else {
            DrawStarAtHalfPixels(machine, stars[index], look, halfColumn, halfRow);
        }
        if (drawn < PlottedTable::kCapacity) {
            entries[drawn] = {index, static_cast<std::int16_t>(halfColumn >> 1),
                              static_cast<std::int16_t>(halfRow >> 1)};
        }
        ++drawn;
    };
    projection.forEachStarInTableOrder(stars, draw);
    // The dots were written without telling the machine the screen changed: it is told once.
    if (drawn > 0) machine.touch();
    plotted.plottedCount = drawn;
}

}  // namespace starchart
