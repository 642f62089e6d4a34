#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/sky_order.h"
#include "catalogue/star_table.h"
#include "tests/support/scratch_directory.h"

namespace starchart::testing {

inline std::filesystem::path CatalogueFixture(std::string_view name) {
    return std::filesystem::path(STARCHART_FIXTURES) / "catalogue" / name;
}

inline void ExpectSameStars(const StarTable& actual, const StarTable& expected) {
    ASSERT_EQ(actual.starCount(), expected.starCount());
    for (std::int32_t index = 1; index <= expected.starCount(); ++index) {
        SCOPED_TRACE("star " + std::to_string(index));
        EXPECT_EQ(actual[index].code, expected[index].code);
        EXPECT_EQ(actual[index].rightAscension, expected[index].rightAscension);
        EXPECT_EQ(actual[index].declination, expected[index].declination);
        EXPECT_EQ(actual[index].magnitude, expected[index].magnitude);
        EXPECT_EQ(actual[index].colourIndex, expected[index].colourIndex);
    }
}

// Each star's rough direction, from 0 in table order, as the table's sky order keeps it.
struct RoughDirection {
    float x, y, z;
};
inline std::vector<RoughDirection> RoughDirectionsInTableOrder(const StarTable& table) {
    const SkyOrder& sky = table.skyOrder();
    std::vector<RoughDirection> directions(sky.slotAt.size());
    for (std::size_t p = 0; p < sky.slotAt.size(); ++p)
        directions[static_cast<std::size_t>(sky.slotAt[p])] = {sky.rough.x[p], sky.rough.y[p], sky.rough.z[p]};
    return directions;
}

// The direction the table keeps for a star of these angles: the products of the sines and
// cosines, rounded to single precision.
inline RoughDirection RoughDirectionOf(double rightAscension, double declination) {
    const double cd = std::cos(declination);
    return {static_cast<float>(cd * std::cos(rightAscension)), static_cast<float>(cd * std::sin(rightAscension)),
            static_cast<float>(std::sin(declination))};
}

}  // namespace starchart::testing
