// The one table of the setup's fields against the struct that holds their texts.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "setup/setup_fields.h"

namespace starchart {
namespace {

// Each field's slot, visited once, in the order of the struct, end to end: a member the
// table leaves out, or a table in another order, shows here.
TEST(FieldTable, NamesEveryMemberOnceInTheStructsOrder) {
    SetupFields fields;
    const auto* start = reinterpret_cast<const std::byte*>(&fields);
    std::size_t offset = 0;
    std::vector<int> items;
    ForEachField(
        [&](const SetupField& field, const auto& text) {
            EXPECT_EQ(reinterpret_cast<const std::byte*>(&text) - start, static_cast<std::ptrdiff_t>(offset))
                << field.name;
            offset += sizeof text;
            items.push_back(field.item);
        },
        fields);
    EXPECT_EQ(offset, sizeof fields);
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(kFieldCount, 8u);
}

TEST(FieldTable, TextsGoInAndComeOutInFieldOrderCutToTheirCapacities) {
    const SetupFields fields = SetupFieldsFrom(
        {"123456", "123456", "123456789", "123456789", "1234", "123456", "123456", "123456"});
    const auto texts = FieldTexts(fields);
    const std::vector<std::string_view> expected{"1234", "12345", "12345678", "12345678",
                                                 "123",  "12345", "1234",     "1234"};
    EXPECT_EQ(std::vector<std::string_view>(texts.begin(), texts.end()), expected);
    EXPECT_EQ(fields.zoneText.view(), "123");
}

TEST(FieldTable, TwoDigitYearsStandForNineteenFiftyToTwentyFortyNine) {
    const struct { int typed, full; } cases[] = {{0, 2000}, {49, 2049}, {50, 1950}, {99, 1999}, {89, 1989}, {-5, 1995}};
    for (const auto& c : cases) EXPECT_EQ(FullYear(c.typed), c.full) << c.typed;
    EXPECT_EQ(FullYear(kFirstSetupYear % 100), kFirstSetupYear);
    EXPECT_EQ(FullYear(kLastSetupYear % 100), kLastSetupYear);
}

}  // namespace
}  // namespace starchart
