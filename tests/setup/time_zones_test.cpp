/*
 * Checks the zone table from three sides: label by offset, zone by letter, and the table against
 * itself. Offsets count hours behind Greenwich, so zones to the west are positive. An offset alone
 * does not name a zone; it takes the daylight flag as well, since 4 is AST in standard time and
 * EDT in daylight time.
 */
#include "setup/time_zones.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace starchart {
namespace {

TEST(TimeZones, EachOffsetHasItsLabel) {
    struct Case {
        int zoneHours;
        bool daylight;
        const char* label;
    };
    for (const Case& c : {Case{0, false, "GMT"}, Case{4, false, "AST"}, Case{5, false, "EST"}, Case{6, false, "CST"},
                          Case{7, false, "MST"}, Case{8, false, "PST"}, Case{3, true, "ADT"}, Case{4, true, "EDT"},
                          Case{5, true, "CDT"}, Case{6, true, "MDT"}, Case{7, true, "PDT"},
                          // Offsets the chart names no zone for are shown as GMT.
                          Case{-1, true, "GMT"}, Case{0, true, "GMT"}, Case{3, false, "GMT"}, Case{8, true, "GMT"},
                          Case{9, false, "GMT"}, Case{-5, false, "GMT"}}) {
        EXPECT_EQ(TimeZoneLabel(c.zoneHours, c.daylight), c.label) << c.zoneHours << " daylight " << c.daylight;
        const TimeZone* zone = FindTimeZone(c.zoneHours, c.daylight);
        // A null is accepted here because the offsets shown as GMT for want of a name have no zone
        // to find. Two of those are checked outright after the loop.
        if (zone != nullptr) {
            EXPECT_EQ(zone->label, c.label);
            EXPECT_EQ(zone->zoneHours, c.zoneHours);
            EXPECT_EQ(zone->daylight, c.daylight);
        }
    }
    EXPECT_EQ(FindTimeZone(-1, true), nullptr);
    EXPECT_EQ(FindTimeZone(9, false), nullptr);
}

TEST(TimeZones, TheFieldsLettersNameTheStandardZones) {
    const std::string letters = "GAECMP";
    // Runs in step with the letters: the letter at index 3 is C, and its hours are 6.
    const int hours[] = {0, 4, 5, 6, 7, 8};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const TimeZone* zone = StandardZoneByLetter(letters[i]);
        // Has to be an ASSERT, as the next lines read through the pointer.
        ASSERT_NE(zone, nullptr) << letters[i];
        EXPECT_EQ(zone->zoneHours, hours[i]) << letters[i];
        EXPECT_FALSE(zone->daylight);
    }
    // D marks daylight time and names no zone, and small letters are not accepted.
    for (char other : {'D', 'Z', 'g', 'e', ' ', '0'}) EXPECT_EQ(StandardZoneByLetter(other), nullptr) << other;
}

// A region's daylight time is named as its standard time with D for S, an hour less behind;
// no two zones share a label or an offset of the same kind.
TEST(TimeZones, DaylightZonesPairWithTheirStandardZones) {
    std::set<std::string> labels;
    for (const TimeZone& zone : kTimeZones) {
        EXPECT_TRUE(labels.insert(std::string(zone.label)).second) << zone.label;
        // Compares addresses, so the lookup must return this very entry of the table. An earlier
        // zone with the same offset and flag would be found instead and fail. The loop variable
        // must stay a reference, because a copy has another address.
        EXPECT_EQ(FindTimeZone(zone.zoneHours, zone.daylight), &zone) << zone.label;
        if (!zone.daylight) continue;
        std::string standard(zone.label);
        // The middle letter is the one that differs: EDT at 4 becomes EST, which must be found at
        // 4 + 1 = 5.
        standard[1] = 'S';
        const TimeZone* pair = FindTimeZone(zone.zoneHours + 1, false);
        ASSERT_NE(pair, nullptr) << zone.label;
        EXPECT_EQ(pair->label, standard);
    }
}

}  // namespace
}  // namespace starchart
