#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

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

}  // namespace starchart::testing
