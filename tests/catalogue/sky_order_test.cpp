#include "catalogue/sky_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "catalogue/star_table.h"

namespace starchart {
namespace {

// Directions spread over the sky at random, in table order.
RoughDirections RandomDirections(std::mt19937_64& random, std::size_t count) {
    std::uniform_real_distribution<double> unit(0, 1);
    RoughDirections rough;
    for (std::size_t i = 0; i < count; ++i) {
        const double ra = 2 * M_PI * unit(random), z = 2 * unit(random) - 1, cd = std::sqrt(1 - z * z);
        rough.x.push_back(static_cast<float>(cd * std::cos(ra)));
        rough.y.push_back(static_cast<float>(cd * std::sin(ra)));
        rough.z.push_back(static_cast<float>(z));
    }
    return rough;
}

double Distance(const RoughDirections& r, std::size_t p, const SkyOrder::Circles& c, std::size_t b) {
    const double dx = r.x[p] - double{c.x[b]}, dy = r.y[p] - double{c.y[b]}, dz = r.z[p] - double{c.z[b]};
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Every star has one place, each place its star's direction, and each block's circle holds
// its stars; the circles are small, or they would spare a chart nothing.
TEST(SkyOrder, EveryStarHasOnePlaceInsideItsBlocksCircle) {
    std::mt19937_64 random(7);
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{255}, std::size_t{100000}}) {
        SCOPED_TRACE(count);
        const RoughDirections table = RandomDirections(random, count);
        const SkyOrder sky = SkyOrderOf(RoughDirections(table));
        ASSERT_EQ(sky.slotAt.size(), count);
        std::vector<int> seen(count, 0);
        for (std::size_t p = 0; p < count; ++p) {
            const auto slot = static_cast<std::size_t>(sky.slotAt[p]);
            ASSERT_LT(slot, count);
            ++seen[slot];
            ASSERT_EQ(sky.rough.x[p], table.x[slot]);
            ASSERT_EQ(sky.rough.y[p], table.y[slot]);
            ASSERT_EQ(sky.rough.z[p], table.z[slot]);
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
        const std::size_t blocks = (count + SkyOrder::kBlockSize - 1) / SkyOrder::kBlockSize;
        ASSERT_EQ(sky.blocks.reach.size(), blocks);
        for (std::size_t p = 0; p < count; ++p) {
            const std::size_t b = p / SkyOrder::kBlockSize;
            ASSERT_LE(Distance(sky.rough, p, sky.blocks, b), sky.blocks.reach[b]) << "place " << p;
        }
        // A block of a hundred thousand stars spread evenly holds a 400th of the sky, a circle
        // of some 6 degrees if it were round: most are a few times that, where stars in table
        // order would be spread over the whole sky (a chord of 2).
        if (count == 100000) {
            std::vector<float> reaches = sky.blocks.reach;
            std::nth_element(reaches.begin(), reaches.begin() + blocks / 2, reaches.end());
            EXPECT_LT(reaches[blocks / 2], 0.3f);
        }
        EXPECT_EQ(TableOrderOf(SkyOrder(sky)).x, table.x);
        EXPECT_EQ(TableOrderOf(SkyOrder(sky)).z, table.z);
    }
}

// Stars in one direction keep the table's order among themselves.
TEST(SkyOrder, StarsInOneDirectionKeepTheTablesOrder) {
    std::mt19937_64 random(8);
    RoughDirections table = RandomDirections(random, 3000);
    for (std::size_t i = 0; i < table.x.size(); i += 3) table.x[i] = 0.6f, table.y[i] = 0.0f, table.z[i] = 0.8f;
    const SkyOrder sky = SkyOrderOf(std::move(table));
    std::int32_t last = -1;
    for (std::size_t p = 0; p < sky.slotAt.size(); ++p) {
        if (sky.rough.x[p] != 0.6f || sky.rough.y[p] != 0.0f || sky.rough.z[p] != 0.8f) continue;
        EXPECT_GT(sky.slotAt[p], last);
        last = sky.slotAt[p];
    }
}

// A direction that is not a number, of a star no chart shows, has a place, and the circle of
// its block stays that of the other stars.
TEST(SkyOrder, ADirectionThatIsNotANumberIsLeftOutOfItsCircle) {
    std::mt19937_64 random(9);
    RoughDirections table = RandomDirections(random, 100000);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t i = 0; i < table.x.size(); i += 50) table.x[i] = nan, table.y[i] = nan, table.z[i] = nan;
    const SkyOrder sky = SkyOrderOf(std::move(table));
    for (std::size_t b = 0; b < sky.blocks.reach.size(); ++b) {
        EXPECT_TRUE(std::isfinite(sky.blocks.x[b]) && std::isfinite(sky.blocks.reach[b])) << "block " << b;
        EXPECT_LT(sky.blocks.reach[b], 2.0f) << "block " << b;
    }
    for (std::size_t p = 0; p < sky.slotAt.size(); ++p) {
        if (std::isnan(sky.rough.x[p])) {
            EXPECT_EQ(sky.slotAt[p] % 50, 0);
            continue;
        }
        const std::size_t b = p / SkyOrder::kBlockSize;
        ASSERT_LE(Distance(sky.rough, p, sky.blocks, b), sky.blocks.reach[b]) << "place " << p;
    }
}

// The patches take the places in turn, and within each the slots rise: a chart finds the
// stars first in the table among the first places of each patch.
TEST(SkyOrder, WithinAPatchTheSlotsRise) {
    std::mt19937_64 random(11);
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{100000}}) {
        SCOPED_TRACE(count);
        const SkyOrder sky = SkyOrderOf(RandomDirections(random, count));
        const std::vector<std::uint32_t>& starts = sky.patchStarts;
        ASSERT_GE(starts.size(), 2u);
        EXPECT_EQ(starts.front(), 0u);
        EXPECT_EQ(starts.back(), count);
        for (std::size_t c = 0; c + 1 < starts.size(); ++c) {
            ASSERT_LE(starts[c], starts[c + 1]);
            for (std::size_t p = starts[c] + 1; p < starts[c + 1]; ++p) ASSERT_LT(sky.slotAt[p - 1], sky.slotAt[p]);
        }
    }
}

// A star added after the table was put in sky order has its place in the new order, and the
// others keep theirs; each place has its star's look.
TEST(StarTable, AStarAddedAfterTheSkyOrderIsInIt) {
    StarTable table;
    StarRecord star;
    for (int i = 0; i < 600; ++i) {
        star.rightAscension = 0.01 * i, star.declination = 0.001 * i;
        star.magnitude = i % 9 - 1;
        table.add(star);
    }
    ASSERT_EQ(table.skyOrder().slotAt.size(), 600u);
    star.rightAscension = 1, star.declination = -1;
    table.add(star);
    const SkyOrder& sky = table.skyOrder();
    ASSERT_EQ(sky.slotAt.size(), 601u);
    for (std::size_t p = 0; p < sky.slotAt.size(); ++p) {
        const StarRecord& record = table.records()[static_cast<std::size_t>(sky.slotAt[p])];
        EXPECT_NEAR(sky.rough.z[p], std::sin(record.declination), 1e-6);
        EXPECT_NEAR(sky.rough.x[p], std::cos(record.declination) * std::cos(record.rightAscension), 1e-6);
        EXPECT_EQ(sky.looks[p], table.looks()[static_cast<std::size_t>(sky.slotAt[p])]);
    }
}

// A copy grows on its own, sharing nothing that changes; a table moved from, by construction
// or by assignment, is an empty table that can be filled again.
TEST(StarTable, CopiesAndMovesKeepEachTablesRowsTogether) {
    const auto filled = [](int count) {
        StarTable table;
        StarRecord star;
        for (int i = 0; i < count; ++i) {
            star.rightAscension = 0.02 * i, star.declination = 0.5 - 0.003 * i;
            table.add(star);
        }
        return table;
    };
    const auto expectWhole = [](const StarTable& table, std::size_t count) {
        EXPECT_EQ(table.records().size(), count);
        EXPECT_EQ(table.looks().size(), count);
        const SkyOrder& sky = table.skyOrder();
        ASSERT_EQ(sky.slotAt.size(), count);
        for (std::size_t p = 0; p < count; ++p)
            EXPECT_NEAR(sky.rough.z[p], std::sin(table.records()[static_cast<std::size_t>(sky.slotAt[p])].declination),
                        1e-6);
    };
    StarRecord extra;
    extra.declination = -1;

    StarTable original = filled(300);
    ASSERT_EQ(original.skyOrder().slotAt.size(), 300u);
    StarTable copy = original;
    copy.add(extra);
    expectWhole(copy, 301);
    expectWhole(original, 300);

    StarTable moved = std::move(original);
    expectWhole(moved, 300);
    EXPECT_EQ(original.starCount(), 0);
    original.add(extra);
    expectWhole(original, 1);

    StarTable assigned = filled(5);
    assigned = std::move(moved);
    expectWhole(assigned, 300);
    EXPECT_EQ(moved.starCount(), 0);
    EXPECT_TRUE(moved.roughDirections().x.empty());
    moved.add(extra);
    expectWhole(moved, 1);
}

}  // namespace
}  // namespace starchart
