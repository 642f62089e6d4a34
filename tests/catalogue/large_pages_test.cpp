#include "catalogue/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace starchart {
namespace {

// Asking for a row's pages while it is being filled leaves every value written where it was,
// before the call and during it.
TEST(LargePages, MappingARowsPagesKeepsWhatIsWrittenInIt) {
    constexpr std::size_t kCount = std::size_t{3} << 20;
    std::vector<std::uint32_t> row;
    ReserveInLargePages(row, kCount);
    for (std::uint32_t k = 0; k < 1000; ++k) row.push_back(k * 7);
    {
        const std::jthread mapping([rooms = std::vector<ReservedRoom>{RoomOf(row)}] { MapPagesOf(rooms); });
        while (row.size() < kCount) row.push_back(static_cast<std::uint32_t>(row.size()) * 7);
    }
    ASSERT_EQ(row.size(), kCount);
    for (std::size_t k = 0; k < kCount; ++k) ASSERT_EQ(row[k], static_cast<std::uint32_t>(k) * 7) << k;
}

}  // namespace
}  // namespace starchart
