/*
 * Pins the rules for storing, comparing, cutting, searching and joining texts, mostly at their
 * edges: input longer than the capacity, positions outside the text, counts of 0 or less, and
 * blanks that count as characters. The substring rules run as a table through one loop, the others
 * as single expectations.
 */
#include "text/text_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "text/fixed_text.h"

namespace starchart {
namespace {

TEST(FixedText, KeepsTheFirstCapacityCharacters) {
    FixedText<4> field = "-45.5";
    EXPECT_EQ(field, "-45.");
    EXPECT_EQ(field.length(), 4u);
    field = "ab";
    EXPECT_EQ(field, "ab");
    // The length is kept in one byte, so the cut to 255 must come before the size is narrowed: 300
    // taken modulo 256 would give 44.
    EXPECT_EQ(FixedText<255>(std::string(300, 'x')).length(), 255u);
}

TEST(FixedText, ComparesExactly) {
    EXPECT_EQ(FixedText<3>("MU "), FixedText<3>("MU "));
    EXPECT_FALSE(FixedText<3>("MU ") == FixedText<3>("MU"));
    EXPECT_FALSE(FixedText<3>("alp") == FixedText<3>("ALP"));
    EXPECT_FALSE(FixedText<6>("ALP") == std::string_view("ALP "));
}

struct SubstringCase {
    const char* text;
    int position;
    int count;
    const char* expected;
};

TEST(Substring, FollowsThePositionAndCountRules) {
    const SubstringCase cases[] = {
        {"ALPCMA", 1, 3, "ALP"}, {"ALPCMA", 4, 3, "CMA"}, {"ALPCMA", 4, 10, "CMA"}, {"ALPCMA", 0, 2, "AL"},
        {"ALPCMA", -5, 2, "AL"}, {"ALPCMA", 6, 1, "A"},   {"ALPCMA", 7, 1, ""},     {"ALPCMA", 2, 0, ""},
        {"ALPCMA", 2, -1, ""},   {"", 1, 1, ""},          {"ALPC", 4, 3, "C"},      {"ALP", 4, 3, ""},
    };
    for (const auto& c : cases) {
        // The streamed arguments tell which row failed, since all rows share this line. A position
        // of -5 counts as 1 without shortening the count, hence "AL".
        EXPECT_EQ(Substring(c.text, c.position, c.count), c.expected) << c.text << " " << c.position << " " << c.count;
    }
}

TEST(Position, FindsTheFirstOccurrenceFromOne) {
    EXPECT_EQ(Position('.', "45.5.1"), 3);
    EXPECT_EQ(Position('4', "45.5"), 1);
    EXPECT_EQ(Position('x', "45.5"), 0);
    EXPECT_EQ(Position('x', ""), 0);
    EXPECT_EQ(Position(' ', "MU "), 3);
}

TEST(Join, YieldsAtMost255Characters) {
    EXPECT_EQ(Join("Alpha", " Tauri"), "Alpha Tauri");
    EXPECT_EQ(Join(std::string(200, 'a'), std::string(100, 'b')), std::string(200, 'a') + std::string(55, 'b'));
    EXPECT_EQ(Join(std::string(300, 'a'), "b"), std::string(255, 'a'));
}

}  // namespace
}  // namespace starchart
