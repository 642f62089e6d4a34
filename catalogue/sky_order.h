#pragma once

#include <cstdint>
#include <vector>

namespace starchart {

// The stars' directions as unit vectors in single precision, each coordinate in a row of its
// own: x towards right ascension 0, y towards 6 hours, z towards the north pole. A chart's
// first pass turns them with one matrix, in vector code, to find the stars that may fall in
// its field. A table keeps them apart on the heap, where a neighbour that shared their cache
// line would slow the writing of every star's row ends (by a tenth, as measured): a line of
// their own.
struct alignas(64) RoughDirections {
    std::vector<float> x, y, z;
};

// The stars in an order that keeps neighbours on the sky together, cut into blocks of
// kBlockSize places, each with a circle on the sky that holds all its stars: a chart passes
// over every block whose circle misses its field without looking at a star in it. Within a
// patch of sky the table's order is kept.
struct SkyOrder {
    static constexpr int kBlockSize = 256;
    // The table slot, from 0, of the star at each place.
    std::vector<std::int32_t> slotAt;
    // The first place of each patch of sky, and after them the number of stars: within a
    // patch the slots rise.
    std::vector<std::uint32_t> patchStarts;
    // The look (StarLookOf) of the star at each place, for the charts that draw the stars as
    // they find them.
    std::vector<std::uint8_t> looks;
    // The stars' directions, place by place.
    RoughDirections rough;
    // Each block's centre, a unit vector, and how far its stars are from it at most, as the
    // length of a chord: every star s of the block has |s - centre| <= reach. A direction that
    // is not a number is left out: its star's angles are not numbers, and no chart shows it.
    struct Circles {
        std::vector<float> x, y, z, reach;
    } blocks;
};

// The sky order of the directions of a table, given in table order, without the looks. They
// are taken a row at a time, each freed as its sky order is written, so that the two orders
// of all three rows are never held at once.
SkyOrder SkyOrderOf(RoughDirections&& tableOrder);

// The looks of a table, given in table order, place by place.
std::vector<std::uint8_t> LooksInSkyOrder(const std::vector<std::uint8_t>& tableOrder,
                                          const std::vector<std::int32_t>& slotAt);

// The directions back in table order, for a table that grows after it was put in sky order.
RoughDirections TableOrderOf(SkyOrder&& sky);

}  // namespace starchart
