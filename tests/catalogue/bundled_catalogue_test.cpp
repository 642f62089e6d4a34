// The bundled data/STARS.DAT, made by tools/make-catalogue, read through the program's own
// reader: what the generator wrote is what the program gets.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "catalogue/naming.h"
#include "catalogue/star_catalogue.h"

namespace starchart {
namespace {

const StarTable& Bundled() {
    static const StarTable table = ReadStarCatalogueFile(std::filesystem::path(STARCHART_SOURCE_DIR) / "data" /
                                                         "STARS.DAT");
    return table;
}

double Hours(double radians) { return radians / 0.2617993878; }
double Degrees(double radians) { return radians / 0.0174532925; }

TEST(BundledCatalogue, HoldsThe1573BrightestStarsBrightestFirst) {
    const StarTable& stars = Bundled();
    ASSERT_EQ(stars.starCount(), 1573);
    // Brightest first, but for the one named star the cut would have left out.
    for (std::int32_t i = 2; i < stars.starCount(); ++i) {
        EXPECT_LE(stars[i - 1].magnitude, stars[i].magnitude) << "slot " << i;
    }
    EXPECT_EQ(stars[stars.starCount()].code, "OMICET");
}

TEST(BundledCatalogue, EveryStarHasAKnownConstellationAndSaneValues) {
    for (const StarRecord& star : Bundled().records()) {
        SCOPED_TRACE(star.code.str());
        ASSERT_EQ(star.code.length(), 6u);
        EXPECT_TRUE(ComposeDesignation(star.code).constellationFound);
        EXPECT_GE(star.rightAscension, 0);
        EXPECT_LT(Hours(star.rightAscension), 24);
        EXPECT_LE(std::fabs(Degrees(star.declination)), 90);
        EXPECT_GT(star.magnitude, -2);
        EXPECT_LT(star.magnitude, 7);
        EXPECT_GT(star.colourIndex, -0.5);
        EXPECT_LT(star.colourIndex, 4);  // carbon stars such as V Hydrae reach 2.8
    }
}

TEST(BundledCatalogue, NamedStarsStandWhereTheSkyHasThem) {
    struct Expected {
        const char* code;
        const char* name;
        double hours, degrees;  // about, for the equinox of 2026 less the file's 3.2 minutes
    };
    const Expected expected[] = {
        {"ALPCMA", "Sirius", 6.72, -16.75},
        {"ALPORI", "Betelgeuse", 5.89, 7.42},
        {"BETPER", "Algol", 3.11, 41.05},
        {"ALPUMI", "Polaris", 3.05, 89.37},  // near the pole precession moves it fast
    };
    for (const Expected& star : expected) {
        SCOPED_TRACE(star.code);
        const StarRecord* found = nullptr;
        for (const StarRecord& record : Bundled().records()) {
            if (record.code == star.code) found = &record;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(FindProperName(found->code).value_or("").view(), star.name);
        EXPECT_NEAR(Hours(found->rightAscension), star.hours, 0.2);
        EXPECT_NEAR(Degrees(found->declination), star.degrees, 0.5);
    }
}

}  // namespace
}  // namespace starchart
