// The start-up options type their texts in field order, as the menu would, and aim at a
// star to find between the zone and the azimuth.

#include <gtest/gtest.h>

#include "options/star_finding.h"
#include "options/start_settings.h"
#include "setup/normalisers.h"

namespace starchart {
namespace {

class StartFieldOrder : public ::testing::Test {
protected:
    void SetUp() override {
        // A star on the equator: where it stands changes with the clock.
        StarRecord star;
        star.code = "ALPORI";
        star.rightAscension = 1.5497;
        star.declination = 0.1293;
        stars.add(star);
        loaded = SetupFieldsFrom({"45", "0", "1/1/89", "12:00 AM", "GMT", "0", "0", "1"});
        NormaliseAllFields(loaded, loadedValues);
        settings.find = LookUpTarget("Betelgeuse");
        ASSERT_TRUE(settings.find);
    }
    // The fields after typing in the time and then aiming at the star, as a user would.
    SetupFields AimedAfterTime(const char* time) const {
        SetupFields fields = loaded;
        ObserverValues values = loadedValues;
        fields.timeText = time;
        NormaliseTime(fields, values);
        AimAt(*settings.find, stars, fields, values);
        return fields;
    }

    StarTable stars;
    SetupFields loaded;
    ObserverValues loadedValues;
    StartSettings settings;
};

TEST_F(StartFieldOrder, TheStarIsFoundAtTheTimeTypedIn) {
    settings.timeText = "06:00 PM";
    SetupFields fields = loaded;
    ObserverValues values = loadedValues;
    ApplyStartSettings(settings, stars, fields, values);
    const SetupFields expected = AimedAfterTime("06:00 PM");
    // Which shows the order: the loaded time aims elsewhere.
    ASSERT_NE(expected.azimuthText, AimedAfterTime("12:00 AM").azimuthText);
    EXPECT_EQ(fields, expected);
}

TEST_F(StartFieldOrder, AnAltitudeGivenTooIsTypedAfterTheStar) {
    settings.timeText = "06:00 PM";
    settings.altitudeText = "10";
    SetupFields fields = loaded;
    ObserverValues values = loadedValues;
    ApplyStartSettings(settings, stars, fields, values);
    EXPECT_EQ(fields.azimuthText, AimedAfterTime("06:00 PM").azimuthText);
    EXPECT_EQ(fields.altitudeText.view(), "10.0");
    EXPECT_DOUBLE_EQ(values.altitude, 10);
}

}  // namespace
}  // namespace starchart
