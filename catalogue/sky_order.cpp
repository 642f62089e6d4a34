#include "catalogue/sky_order.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "catalogue/large_pages.h"

namespace starchart {

namespace {

// The cells of a cube around the sky: each face cut into side by side squares, numbered
// along a face's rows one way and back the next, so that cells with neighbouring numbers
// are neighbours on the sky. About one block of stars a cell.
int CubeSide(std::size_t stars) {
    const double blocks = static_cast<double>(stars) / SkyOrder::kBlockSize;
    return std::max(1, static_cast<int>(std::lround(std::sqrt(blocks / 6))));
}

// -1 to 1 on a face, scaled to 0 to side, to a row or column; not a number to 0.
inline int Along(float scaled, int side) {
    scaled = scaled >= 0 ? scaled : 0;
    const auto last = static_cast<float>(side - 1);
    return static_cast<int>(scaled < last ? scaled : last);
}

// Each direction's cell, in a loop without branches that the compiler turns into vector code.
template <class Cell>
void CellsOf(const RoughDirections& rough, int side, std::vector<Cell>& cells) {
    const float* const xs = rough.x.data();
    const float* const ys = rough.y.data();
    const float* const zs = rough.z.data();
    Cell* const out = cells.data();
    const auto half = 0.5f * static_cast<float>(side);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const float x = xs[i], y = ys[i], z = zs[i];
        const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
        // The face the direction leaves the cube by: its largest coordinate's.
        const bool onX = (ax >= ay) & (ax >= az);
        const bool onY = !onX & (ay >= az);
        const float major = onX ? ax : onY ? ay : az;
        const float s = onX ? y : x, t = (onX | onY) ? z : y;
        const float sign = onX ? x : onY ? y : z;
        const int face = (onX ? 0 : onY ? 2 : 4) + (sign < 0 ? 1 : 0);
        const float scale = half / major;
        const int row = Along(t * scale + half, side), column = Along(s * scale + half, side);
        const int across = (row & 1) != 0 ? side - 1 - column : column;
        out[i] = static_cast<Cell>((face * side + row) * side + across);
    }
}

std::vector<float> NewRow(std::size_t count) {
    std::vector<float> row;
    ReserveInLargePages(row, count);
    row.resize(count);
    return row;
}

// Each slot's value from its place's, and the sky-order row freed.
std::vector<float> BackInTableOrder(std::vector<float>&& sky, const std::vector<std::int32_t>& slotAt) {
    std::vector<float> table = NewRow(slotAt.size());
    for (std::size_t p = 0; p < slotAt.size(); ++p) table[static_cast<std::size_t>(slotAt[p])] = sky[p];
    std::vector<float>().swap(sky);
    return table;
}

// The circle of the stars at places first to end: about their mean direction, reaching the
// farthest. A direction that is not a number is a star no chart shows (its angles are not
// numbers either), so it is left out.
void AddCircle(SkyOrder& order, std::size_t first, std::size_t end) {
    const RoughDirections& r = order.rough;
    double sx = 0, sy = 0, sz = 0;
    for (std::size_t p = first; p < end; ++p) {
        const bool finite = std::isfinite(r.x[p]) && std::isfinite(r.y[p]) && std::isfinite(r.z[p]);
        sx += finite ? r.x[p] : 0, sy += finite ? r.y[p] : 0, sz += finite ? r.z[p] : 0;
    }
    const double length = std::sqrt(sx * sx + sy * sy + sz * sz);
    // Stars spread round the whole sphere have no useful centre; any direction will do.
    const bool centred = length > 1e-6;
    const auto cx = static_cast<float>(centred ? sx / length : 1);
    const auto cy = static_cast<float>(centred ? sy / length : 0);
    const auto cz = static_cast<float>(centred ? sz / length : 0);
    float farthest = 0;  // squared
    for (std::size_t p = first; p < end; ++p) {
        const float dx = r.x[p] - cx, dy = r.y[p] - cy, dz = r.z[p] - cz;
        const float distance = dx * dx + dy * dy + dz * dz;
        farthest = distance > farthest ? distance : farthest;
    }
    order.blocks.x.push_back(cx);
    order.blocks.y.push_back(cy);
    order.blocks.z.push_back(cz);
    // Rounded up well past the rounding of the products and sums above.
    order.blocks.reach.push_back(std::sqrt(farthest) * (1 + 1e-5f) + 1e-5f);
}

// Sorted by cell, a counting sort: the table's order stays within each cell. Each row goes
// to its places in a pass of its own and is freed, so that the table holds little more than
// one order of the directions at any time; cells in 16 bits wherever they fit.
template <class Cell>
SkyOrder SortedByCells(RoughDirections&& table, int side) {
    const std::size_t count = table.x.size();
    std::vector<Cell> cellOf;
    ReserveInLargePages(cellOf, count);
    cellOf.resize(count);
    CellsOf(table, side, cellOf);
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(6 * side * side) + 1, 0);
    for (const Cell cell : cellOf) ++starts[static_cast<std::size_t>(cell) + 1];
    for (std::size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
    // Calls each(place, slot) for every star, by rising slot.
    const auto forEachPlace = [&](auto&& each) {
        std::vector<std::uint32_t> next = starts;
        for (std::size_t i = 0; i < count; ++i) each(next[cellOf[i]]++, i);
    };
    SkyOrder order;
    ReserveInLargePages(order.slotAt, count);
    order.slotAt.resize(count);
    order.rough.x = NewRow(count);
    forEachPlace([&](std::uint32_t p, std::size_t i) {
        order.slotAt[p] = static_cast<std::int32_t>(i);
        order.rough.x[p] = table.x[i];
    });
    std::vector<float>().swap(table.x);
    order.rough.y = NewRow(count);
    forEachPlace([&](std::uint32_t p, std::size_t i) { order.rough.y[p] = table.y[i]; });
    std::vector<float>().swap(table.y);
    order.rough.z = NewRow(count);
    forEachPlace([&](std::uint32_t p, std::size_t i) { order.rough.z[p] = table.z[i]; });
    std::vector<float>().swap(table.z);
    order.patchStarts = std::move(starts);
    return order;
}

}  // namespace

SkyOrder SkyOrderOf(RoughDirections&& tableOrder) {
    const std::size_t count = tableOrder.x.size();
    const int side = CubeSide(count);
    SkyOrder order = 6 * side * side <= 65536 ? SortedByCells<std::uint16_t>(std::move(tableOrder), side)
                                              : SortedByCells<std::uint32_t>(std::move(tableOrder), side);
    for (std::size_t first = 0; first < count; first += SkyOrder::kBlockSize)
        AddCircle(order, first, std::min(count, first + SkyOrder::kBlockSize));
    return order;
}

std::vector<std::uint8_t> LooksInSkyOrder(const std::vector<std::uint8_t>& tableOrder,
                                          const std::vector<std::int32_t>& slotAt) {
    std::vector<std::uint8_t> looks;
    ReserveInLargePages(looks, slotAt.size());
    looks.resize(slotAt.size());
    for (std::size_t p = 0; p < slotAt.size(); ++p) looks[p] = tableOrder[static_cast<std::size_t>(slotAt[p])];
    return looks;
}

RoughDirections TableOrderOf(SkyOrder&& sky) {
    RoughDirections table;
    table.x = BackInTableOrder(std::move(sky.rough.x), sky.slotAt);
    table.y = BackInTableOrder(std::move(sky.rough.y), sky.slotAt);
    table.z = BackInTableOrder(std::move(sky.rough.z), sky.slotAt);
    return table;
}

}  // namespace starchart
