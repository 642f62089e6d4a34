// The place of a time zone: tzdata's principal city, as --here and a bare --tonight take it.

#include <gtest/gtest.h>

#include <fstream>

#include "options/zone_place.h"
#include "tests/support/scratch_directory.h"

namespace starchart {
namespace {

TEST(ZoneCoordinates, ReadsBothPrecisionsAndRefusesTheRest) {
    const struct {
        const char* text;
        bool read;
        double latitude, longitude;
    } cases[] = {
        {"+4852+00220", true, 48 + 52 / 60.0, 2 + 20 / 60.0},
        {"-3352+15113", true, -(33 + 52 / 60.0), 151 + 13 / 60.0},
        {"+513030-0000731", true, 51 + 30 / 60.0 + 30 / 3600.0, -(7 / 60.0 + 31 / 3600.0)},
        {"-720041+0023206", true, -(72 + 41 / 3600.0), 2 + 32 / 60.0 + 6 / 3600.0},
        {"+4852+0022", false, 0, 0},    // a longitude of two digits of degrees
        {"+4852+002200", false, 0, 0},  // the two to different precisions
        {"4852+00220", false, 0, 0},    // no sign
        {"+4862+00220", false, 0, 0},   // 62 minutes
        {"+9100+00000", false, 0, 0},   // beyond the pole
        {"+48a2+00220", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto read = ReadZoneCoordinates(c.text);
        ASSERT_EQ(read.has_value(), c.read) << c.text;
        if (!read) continue;
        EXPECT_NEAR(read->first, c.latitude, 1e-9) << c.text;
        EXPECT_NEAR(read->second, c.longitude, 1e-9) << c.text;
    }
}

TEST(ZonePlace, FindsTheZoneByItsWholeNameOnly) {
    testing::ScratchDirectory directory;
    const auto table = directory.path() / "zone1970.tab";
    std::ofstream(table) << "# a comment\n"
                            "FR,MC\t+4852+00220\tEurope/Paris\n"
                            "AQ\t-720041+0023206\tAntarctica/Troll\tTroll\n"
                            "XX\tbroken\tEurope/Broken\n";
    const auto paris = PlaceOfZone("Europe/Paris", table);
    ASSERT_TRUE(paris);
    EXPECT_EQ(paris->zone, "Europe/Paris");
    EXPECT_NEAR(paris->latitude, 48.8667, 1e-4);
    const auto troll = PlaceOfZone("Antarctica/Troll", table);
    ASSERT_TRUE(troll);
    EXPECT_NEAR(troll->longitude, 2.535, 1e-3);
    for (const char* none : {"Etc/UTC", "Europe/Par", "Paris", "Europe/Broken", ""}) {
        EXPECT_FALSE(PlaceOfZone(none, table)) << none;
    }
    EXPECT_FALSE(PlaceOfZone("Europe/Paris", directory.path() / "missing.tab"));
}

TEST(ZonePlace, TheSystemTableKnowsTheZonesOfCitiesAndNotUtc) {
    // tzdata is a dependency of the programs: its table is there.
    const auto paris = PlaceOfZone("Europe/Paris");
    ASSERT_TRUE(paris);
    EXPECT_NEAR(paris->latitude, 48.87, 0.01);
    EXPECT_FALSE(PlaceOfZone("Etc/UTC"));
}

}  // namespace
}  // namespace starchart
