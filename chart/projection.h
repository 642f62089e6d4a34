#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "catalogue/sky_order.h"
#include "catalogue/star_table.h"
#include "chart/chart_constants.h"
#include "chart/direct_projection.h"
#include "chart/half_pixels.h"
#include "chart/plotted_table.h"
#include "chart/view_geometry.h"
#include "machine/machine.h"
#include "setup/setup_fields.h"

namespace starchart {

// Draws, in StarTable order, every star that falls inside the 320x200 field and records the
// first 400 of them; plottedCount counts them all.
void PlotAllStars(Machine& machine, const StarTable& stars, const ViewGeometry& geometry, PlottedTable& plotted);

// The projection of one chart. A first pass turns every star's rough direction with one
// matrix in single precision and keeps, with a wide margin, those that may fall in the field;
// they are placed so that every star is drawn and recorded exactly where the formulas on its
// own right ascension and declination put it. A table's first chart looks at its stars in
// table order; every later one in the table's sky order, passing over whole each block whose
// circle misses the field.
class StarProjection : public DirectProjection {
public:
    explicit StarProjection(const ViewGeometry& geometry);

    // Calls inField(starIndex, x, y) for every star inside the field, in table order.
    template <class InField>
    void forEachStarInField(const StarTable& stars, InField&& inField) const;

    // Calls inField(starIndex, halfColumn, halfRow) for every star inside the field, in table
    // order, of a table not in sky order, with the doubles of its screen position rounded
    // down: every symbol and the table take their pixels from those, so each star is placed
    // as forEachStarInField places it. In a wide field most stars are placed in single
    // precision alone, where it is sure to give the same half pixels; most of the others, and
    // of those a narrow field keeps, in double precision from their rough directions where
    // that is sure to; only the rest are placed as forEachStarInField places them.
    template <class InField>
    void forEachStarInTableOrder(const StarTable& stars, InField&& inField) const;

    // For every block of the sky order whose circle may meet the field, writes the position
    // of each of its stars to its place in positions, as forEachStarInTableOrder gives it,
    // packed as kHalfRowShift says (-1 outside the field), and calls block(first, count,
    // offsets, listed): in a narrow field only the listed stars at these offsets in the block
    // may be in the field, in a wide one (offsets null) any may.
    template <class Block>
    void forEachBlockInSkyOrder(const StarTable& stars, const SkyOrder& sky, std::int32_t* positions,
                                Block&& block) const;

private:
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
    // Depth, left and top from x, y and z, row by row, in double precision.
    using TurnMatrix = std::array<double, 9>;
    static TurnMatrix TurnMatrixOf(const ViewGeometry& geometry);
    StarProjection(const ViewGeometry& geometry, const TurnMatrix& turn);
    static RoughTurn MakeRoughTurn(const TurnMatrix& turn, double zoom);

    // The field lies where n . s > least for each of these: a unit normal n and a least value.
    struct FieldPlane {
        float x, y, z, least;
    };
    static std::array<FieldPlane, 5> FieldPlanesOf(const RoughTurn& rough);
    // Whether a block of the sky order may hold a star in the field: its circle reaches
    // inside every plane that bounds the field.
    bool mayMeetField(const SkyOrder::Circles& blocks, std::int32_t block) const {
        const auto b = static_cast<std::size_t>(block);
        const float x = blocks.x[b], y = blocks.y[b], z = blocks.z[b], reach = blocks.reach[b];
        bool may = true;
        for (const FieldPlane& p : fieldPlanes_) may &= p.x * x + p.y * y + p.z * z + reach >= p.least;
        return may;
    }

    // Stars are looked at a block at a time, of the table order in a table's first chart and
    // of the sky order after: a loop without branches that the compiler turns into vector
    // code tests them all and finds those that may be in the field.
    static constexpr int kBlockSize = SkyOrder::kBlockSize;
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

    // The direct position of the star at slot (from 0), or -1 outside the field. Inside it x
    // and y are positive and the product by 2 is exact, so the conversion rounds down as the
    // truncations of the symbols do. Out of line: inlined, it slows the loops that call it.
    [[gnu::noinline]] std::int32_t halfPixelsExactly(const StarTable& stars, std::int32_t slot) const {
        const ScreenPosition p = projectDirectly(stars.records()[static_cast<std::size_t>(slot)]);
        if (!p.inField) return -1;
        return PackedHalfPixels(static_cast<std::int32_t>(2 * p.x), static_cast<std::int32_t>(2 * p.y));
    }

    // The field's limits and the pixel edges, with an error bound around them.
    template <class Real>
    struct PlacingLimits {
        Real depthOut, widthOut, heightOut;  // beyond these a star is surely outside
        Real depthIn, widthIn, heightIn;     // within these surely inside
        Real edgeMargin;                     // half pixels
    };
    // The limits for errors under these in depth, left and top, in the projection's units and
    // in half pixels.
    template <class Real>
    static PlacingLimits<Real> LimitsFor(double componentError, double unitError, double halfPixelError);

    // The first pass of a wide field: the rough matrix and the limits for its errors.
    struct FineTurn {
        RoughMatrix matrix;
        float zoom;
        PlacingLimits<float> limits;
    };
    static FineTurn MakeFineTurn(const RoughTurn& rough, double zoom);

    // The stars the first pass cannot place are turned again from their rough directions in
    // double precision, whose only sizeable error is the directions' rounding to single
    // precision: far smaller than the first pass's, so that only a few are left near enough
    // to a pixel edge or a field limit to need the formulas on their own angles.
    struct CarefulTurn {
        TurnMatrix matrix;
        double zoom;
        PlacingLimits<double> limits;
    };
    static CarefulTurn MakeCarefulTurn(const TurnMatrix& turn, double zoom);
    // The position of the star at this place of the rough directions and this slot, or -1
    // outside the field, as halfPixelsExactly gives it. Out of line, as that one.
    [[gnu::noinline]] std::int32_t halfPixelsCarefully(const StarTable& stars, const RoughDirections& rough,
                                                       std::int32_t place, std::int32_t slot) const;
    // Below this zoom the field holds more than a few hundredths of the sky.
    static constexpr double kWideFieldZoom = 0.5;
    // What the first pass of a wide field found in a block.
    struct Findings {
        // The stars that may be in the field: all of them, or those it did not place.
        Candidates listed;
        int listedCount;
    };
    // Writes each star's position where the first pass placed it, -1 where it did not.
    void findPlaces(const RoughDirections& rough, std::int32_t first, int count, bool listPlaced,
                    std::int32_t* positions, Findings& findings) const;

    // Calls block(rough, first, count, slotOf) for every block a chart looks at: of the table
    // order in a table's first chart (sky is null), else those of the sky order whose circle
    // may meet the field. slotOf(k) is the slot, from 0, of the block's star k.
    template <class Block>
    void forEachBlock(const StarTable& stars, const SkyOrder* sky, Block&& block) const;

    RoughTurn rough_;
    FineTurn fine_;
    CarefulTurn careful_;
    std::array<FieldPlane, 5> fieldPlanes_;
};

template <class Block>
void StarProjection::forEachBlock(const StarTable& stars, const SkyOrder* sky, Block&& block) const {
    const std::int32_t count = stars.starCount();
    const RoughDirections& rough = sky != nullptr ? sky->rough : stars.roughDirections();
    const std::int32_t* const slotAt = sky != nullptr ? sky->slotAt.data() : nullptr;
    for (std::int32_t first = 0, b = 0; first < count; first += kBlockSize, ++b) {
        if (sky != nullptr && !mayMeetField(sky->blocks, b)) continue;
        const auto slotOf = [slotAt, first](std::size_t k) {
            const std::int32_t place = first + static_cast<std::int32_t>(k);
            return slotAt != nullptr ? slotAt[place] : place;
        };
        block(rough, first, std::min<std::int32_t>(kBlockSize, count - first), slotOf);
    }
}

template <class InField>
void StarProjection::forEachStarInField(const StarTable& stars, InField&& inField) const {
    const SkyOrder* const sky = stars.skyOrderForChart();
    struct Placed {
        std::int32_t slot;
        double x, y;
    };
    std::vector<Placed> placed;
    Candidates candidates;
    forEachBlock(stars, sky, [&](const RoughDirections& rough, std::int32_t first, int count, const auto& slotOf) {
        const int found = findCandidates(rough, first, count, candidates);
        for (int c = 0; c < found; ++c) {
            const std::int32_t slot = slotOf(candidates[static_cast<std::size_t>(c)]);
            const ScreenPosition p = projectDirectly(stars.records()[static_cast<std::size_t>(slot)]);
            if (!p.inField) continue;
            if (sky == nullptr) {
                inField(slot + 1, p.x, p.y);
            } else {
                placed.push_back({slot, p.x, p.y});
            }
        }
    });
    // In sky order they were found out of table order.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.slot < b.slot; });
    for (const Placed& p : placed) inField(p.slot + 1, p.x, p.y);
}

template <class InField>
void StarProjection::forEachStarInTableOrder(const StarTable& stars, InField&& inField) const {
    const auto give = [&inField](std::int32_t slot, std::int32_t halfPixels) {
        inField(slot + 1, HalfColumnOf(halfPixels), HalfRowOf(halfPixels));
    };
    // A narrow field keeps a star in a hundred or fewer: the cheaper first pass finds them and
    // each is placed carefully. A wide one keeps up to a fifth, most of them placed by the
    // first pass itself.
    const bool wide = geometry().zoom < kWideFieldZoom;
    Candidates candidates;
    Findings findings;
    forEachBlock(stars, nullptr, [&](const RoughDirections& rough, std::int32_t first, int count, const auto&) {
        if (!wide) {
            const int listed = findCandidates(rough, first, count, candidates);
            for (int c = 0; c < listed; ++c) {
                const std::int32_t slot = first + candidates[static_cast<std::size_t>(c)];
                const std::int32_t halfPixels = halfPixelsCarefully(stars, rough, slot, slot);
                if (halfPixels >= 0) give(slot, halfPixels);
            }
            return;
        }
        std::array<std::int32_t, kBlockSize> positions;
        findPlaces(rough, first, count, true, positions.data(), findings);
        for (int c = 0; c < findings.listedCount; ++c) {
            const std::size_t k = findings.listed[static_cast<std::size_t>(c)];
            const std::int32_t slot = first + static_cast<std::int32_t>(k);
            std::int32_t halfPixels = positions[k];
            if (halfPixels < 0) [[unlikely]] {
                halfPixels = halfPixelsCarefully(stars, rough, slot, slot);
                if (halfPixels < 0) continue;
            }
            give(slot, halfPixels);
        }
    });
}

template <class Block>
void StarProjection::forEachBlockInSkyOrder(const StarTable& stars, const SkyOrder& sky, std::int32_t* positions,
                                            Block&& block) const {
    const bool wide = geometry().zoom < kWideFieldZoom;
    Candidates candidates;
    Findings findings;
    forEachBlock(stars, &sky, [&](const RoughDirections& rough, std::int32_t first, int count, const auto& slotOf) {
        std::int32_t* const placed = positions + first;
        if (!wide) {
            std::fill_n(placed, count, -1);
            const int listed = findCandidates(rough, first, count, candidates);
            for (int c = 0; c < listed; ++c) {
                const std::size_t k = candidates[static_cast<std::size_t>(c)];
                placed[k] = halfPixelsCarefully(stars, rough, first + static_cast<std::int32_t>(k), slotOf(k));
            }
            block(first, count, static_cast<const std::uint8_t*>(candidates.data()), listed);
            return;
        }
        // Only the stars the first pass did not place are listed.
        findPlaces(rough, first, count, false, placed, findings);
        for (int c = 0; c < findings.listedCount; ++c) {
            const std::size_t k = findings.listed[static_cast<std::size_t>(c)];
            placed[k] = halfPixelsCarefully(stars, rough, first + static_cast<std::int32_t>(k), slotOf(k));
        }
        block(first, count, static_cast<const std::uint8_t*>(nullptr), 0);
    });
}

}  // namespace starchart
