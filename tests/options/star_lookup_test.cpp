// The names, codes and designations --find takes, and where a star stands by the program's
// clock.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "options/star_finding.h"
#include "options/start_settings.h"
#include "setup/normalisers.h"

namespace starchart {
namespace {

TEST(StarLookUp, NamesCodesAndDesignationsGiveTheStarsCodes) {
    struct Case {
        const char* asked;
        std::vector<std::string> codes;
    };
    for (const Case& c : std::vector<Case>{
             {"Betelgeuse", {"ALPORI", "58 ORI"}},
             {"betelgeuse", {"ALPORI", "58 ORI"}},
             {"ALPORI", {"ALPORI", "58 ORI"}},
             {"alpori", {"ALPORI", "58 ORI"}},
             {"Alpha Orionis", {"ALPORI", "58 ORI"}},
             {"alpha ori", {"ALPORI", "58 ORI"}},
             {"α Ori", {"ALPORI", "58 ORI"}},
             {"alp ori", {"ALPORI", "58 ORI"}},
             {"Alpha Canis Majoris", {"ALPCMA", "9  CMA"}},
             {"alpha2 cen", {"ALPCEN"}},
             // The Bright Star Catalogue's abbreviations of the letters, and a star's other
             // codes after the one asked for (its Flamsteed number, its Greek letter).
             {"alf Ori", {"ALPORI", "58 ORI"}},
             {"58 Ori", {"58 ORI", "ALPORI"}},
             {"58 Orionis", {"58 ORI", "ALPORI"}},
             {"tet Ori", {"THEORI", "43 ORI"}},
             {"ksi UMa", {"XI UMA", "53 UMA"}},
             {"Mu Cephei", {"MU CEP"}},
             {"MU CEP", {"MU CEP"}},
             {"27 Tau", {"27 TAU"}},
             {"27 Tauri", {"27 TAU"}},
             {"Polaris", {"ALPUMI", "1  UMI"}},
             // The bundled names go first, then the program's own table: Canopus is Alpha
             // Carinae today and Alpha Argus to the program.
             {"Canopus", {"ALPCAR", "ALPARG"}},
             // A recent name of the IAU that the program's own table lacks.
             {"Toliman", {"ALPCEN"}},
         }) {
        const auto query = LookUpStar(c.asked);
        ASSERT_TRUE(query) << c.asked;
        EXPECT_EQ(query->codes, c.codes) << c.asked;
        EXPECT_EQ(query->asked, c.asked);
    }
    for (const char* unknown : {"Xyzzy", "", "Alpha", "Alpha Narnia", "ALPXYZ", "1234 Tau", "Orionis", "ALPOR"}) {
        EXPECT_FALSE(LookUpStar(unknown)) << unknown;
    }
    EXPECT_EQ(NearStarNames("Betelgeuze").front(), "Betelgeuse");
    EXPECT_TRUE(NearStarNames("Qqqqqqqq").empty());
}

// A star at the pole of the sky and one on the equator, for an observer whose clock puts
// the second on the meridian.
TEST(StarLookUp, DirectionsFollowTheProgramsClock) {
    ObserverValues values;
    SetupFields fields = SetupFieldsFrom({"45", "0", "1/1/89", "12:00 AM", "GMT", "0", "0", "1"});
    NormaliseAllFields(fields, values);
    StarRecord pole;
    pole.declination = 1.5707963267948966;
    const StarBearing north = BearingOf(pole, values);
    EXPECT_NEAR(north.altitude, 45, 1e-6) << "the pole stands as high as the latitude";
    EXPECT_NEAR(std::fmod(north.azimuth + 180, 360), 180, 1e-6) << "due north";

    // At longitude 0, zone 0, 1 January of year 89 at midnight the sidereal offset is the
    // clock's constant: a right ascension that cancels it is on the meridian.
    StarRecord meridian;
    meridian.rightAscension = 6.283185307 - 4.532838682;
    const StarBearing south = BearingOf(meridian, values);
    EXPECT_NEAR(south.altitude, 45, 1e-6);
    EXPECT_NEAR(south.azimuth, 180, 1e-6);

    // Half a day later it is under the northern horizon and rises in about six hours.
    fields.timeText = "12:00 PM";
    NormaliseTime(fields, values);
    const StarBearing under = BearingOf(meridian, values);
    EXPECT_NEAR(under.altitude, -45, 0.3);
    const auto minutes = MinutesUntilRising(meridian, values);
    ASSERT_TRUE(minutes);
    EXPECT_NEAR(*minutes, 6 * 60, 10);
}

TEST(StarLookUp, AimingTypesTheDirectionIntoTheFields) {
    StarTable stars;
    StarRecord vega;
    vega.code = "ALPLYR";
    vega.declination = 38.78 / 57.29577951308232;
    stars.add(vega);
    ObserverValues values;
    SetupFields fields = SetupFieldsFrom({"90", "0", "1/1/89", "12:00 AM", "GMT", "0", "0", "1"});
    NormaliseAllFields(fields, values);
    AimAtStar(*LookUpStar("Vega"), stars, fields, values);
    EXPECT_EQ(fields.altitudeText.view(), "38.8");
    EXPECT_DOUBLE_EQ(values.altitude, 38.8) << "the field's four characters hold one decimal here";

    fields = SetupFieldsFrom({"-90", "0", "1/1/89", "12:00 AM", "GMT", "0", "0", "1"});
    NormaliseAllFields(fields, values);
    try {
        AimAtStar(*LookUpStar("Vega"), stars, fields, values);
        ADD_FAILURE() << "Vega is never up at the south pole";
    } catch (const StartOptionError& refused) {
        EXPECT_NE(refused.message.find("38.8 degrees below the horizon"), std::string::npos) << refused.message;
        EXPECT_NE(refused.message.find("does not rise that day"), std::string::npos) << refused.message;
    }
}

}  // namespace
}  // namespace starchart
