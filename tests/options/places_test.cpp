// Finding a place of the bundled table by the name people write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/folded_name.h"
#include "options/places.h"

namespace starchart {
namespace {

// Looks places up by name and checks which entry comes back, with its country, time zone and
// coordinates. FindPlace answers in two parts: a place when the name and any qualifier after a
// comma match, and a list of near names for misspellings. The last test checks FoldedName by
// itself, the reduction that makes differently written names comparable.
TEST(Places, NamesFindThePlaceTheyMean) {
    struct Case {
        const char* asked;
        const char* name;
        const char* country;
        const char* zone;
    };
    for (const Case& c : std::vector<Case>{
             {"Paris", "Paris", "France", "Europe/Paris"},
             {"PARIS", "Paris", "France", "Europe/Paris"},
             {"paris, france", "Paris", "France", "Europe/Paris"},
             // Of namesakes the largest, unless a country, province or code says otherwise.
             {"London", "London", "United Kingdom", "Europe/London"},
             {"London, Canada", "London", "Canada", "America/Toronto"},
             {"London, Ontario", "London", "Canada", "America/Toronto"},
             {"London, UK", "London", "United Kingdom", "Europe/London"},
             {"Sydney, Canada", "Sydney", "Canada", "America/Glace_Bay"},
             {"Springfield, Illinois", "Springfield", "United States of America", "America/Chicago"},
             {"Springfield, US, Missouri", "Springfield", "United States of America", "America/Chicago"},
             {"Springfield, United States", "Springfield", "United States of America", "America/New_York"},
             // Accents, case and punctuation do not count.
             {"Zurich", "Zürich", "Switzerland", "Europe/Zurich"},
             {"ZÜRICH", "Zürich", "Switzerland", "Europe/Zurich"},
             {"Sao Paulo", "Sao Paulo", "Brazil", "America/Sao_Paulo"},
             {"São Paulo", "Sao Paulo", "Brazil", "America/Sao_Paulo"},
             {"Krakow", "Kraków", "Poland", "Europe/Warsaw"},
             {"saint étienne", "Saint-Etienne", "France", "Europe/Paris"},
             {"Washington DC", "Washington, D.C.", "United States of America", "America/New_York"},
             {"  reykjavik ", "Reykjavík", "Iceland", "Atlantic/Reykjavik"},
             // A principal place of the tz database's own table.
             {"Yangon", "Yangon", "Myanmar (Burma)", "Asia/Yangon"},
         }) {
        const PlaceSearch search = FindPlace(c.asked);
        // Stops the whole test at the first name not found, since the lines below dereference the
        // place.
        ASSERT_TRUE(search.place) << c.asked;
        EXPECT_EQ(search.place->name, c.name) << c.asked;
        EXPECT_EQ(search.place->country, c.country) << c.asked;
        EXPECT_EQ(search.place->zone, c.zone) << c.asked;
    }
    // Dereferenced without a check because the loop's first row has already shown that Paris is
    // found.
    const PlaceSearch paris = FindPlace("Paris");
    EXPECT_NEAR(paris.place->latitude, 48.87, 0.05);
    EXPECT_NEAR(paris.place->longitude, 2.35, 0.05) << "east positive";
    // South is negative. value() throws if the place is empty, so a failed search still fails the
    // test.
    EXPECT_NEAR(FindPlace("Sydney").place.value().latitude, -33.9, 0.1);
}

TEST(Places, ANearMissSuggestsTheNamesSpeltNearlySo) {
    // The whole list is compared: one extra letter gives exactly one suggestion, written with its
    // country.
    EXPECT_EQ(FindPlace("Pariss").nearNames, (std::vector<std::string>{"Paris, France"}));
    const PlaceSearch sydney = FindPlace("Sydny");
    // A near miss is only suggested, never taken as the place.
    EXPECT_FALSE(sydney.place);
    ASSERT_FALSE(sydney.nearNames.empty());
    EXPECT_EQ(sydney.nearNames.front(), "Sydney, Australia") << "the largest first among equals";
    EXPECT_LE(sydney.nearNames.size(), 3u);
    EXPECT_TRUE(FindPlace("Qwxzvbnm").nearNames.empty());
    EXPECT_FALSE(FindPlace("").place);
    // Paris alone would be found, so an unmatched qualifier must empty the result rather than be
    // ignored.
    EXPECT_FALSE(FindPlace("Paris, Narnia").place) << "a country that names none of them";
}

TEST(Places, FoldedNamesDropCaseAccentsAndPunctuation) {
    EXPECT_EQ(FoldedName("Zürich"), "zurich");
    // A hyphen becomes a space and keeps the words apart, while the full stop and apostrophe in
    // the next case vanish without one.
    EXPECT_EQ(FoldedName("Saint-Étienne"), "saint etienne");
    EXPECT_EQ(FoldedName("  St. John's  "), "st johns");
    EXPECT_EQ(FoldedName("Washington, D.C."), "washington dc");
    // Ł has no Unicode decomposition into L and an accent, so stripping combining marks alone
    // would not give the l.
    EXPECT_EQ(FoldedName("Łódź"), "lodz");
    EXPECT_EQ(FoldedName("\xff\xfe"), "\xff\xfe") << "bytes that are not UTF-8 are kept";
}

}  // namespace
}  // namespace starchart
