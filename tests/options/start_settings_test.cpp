// The start-up options turned into the texts typed into the setup's fields.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "options/start_settings.h"
#include "setup/normalisers.h"

namespace starchart {
namespace {

// Taking the options by value leaves the caller's set as it was, so a test can change one field
// and resolve it again.
StartSettings Resolve(StartOptions options) { return ResolveStartOptions(options); }

// The fields and values SETUP's canonical texts give once the settings are typed in.
struct Typed {
    SetupFields fields;
    ObserverValues values;
};
// Starts from a full set of setup texts, normalises them so that the values match, then types the
// settings over them; what no option touches shows its starting text.
Typed TypeIn(const StartSettings& settings) {
    Typed typed;
    typed.fields = SetupFieldsFrom({"40.0", " 75.2", "1/15/27", "09:00 PM", "EST", "160.0", "45.0", " 0.5"});
    NormaliseAllFields(typed.fields, typed.values);
    // The star table can be empty because no test that comes through here asks for a star.
    ApplyStartSettings(settings, StarTable{}, typed.fields, typed.values);
    return typed;
}

// The capacity counts every character, sign and point included, so decimals go until the text
// fits: -33.9 needs five and becomes -34 in four. Trailing zeros are not written, and a value that
// rounds to zero loses its minus sign.
TEST(TypedNumber, KeepsAsManyDecimalsAsTheFieldHolds) {
    struct Case {
        double value;
        std::size_t capacity;
        const char* text;
    };
    // 5.125 is exact in binary, so it is a true tie: 5.13 holds only if ties round away from zero,
    // where rounding to even would give 5.12.
    for (const Case& c : std::vector<Case>{{48.8566, 4, "48.9"},
                                           {-33.87, 4, "-34"},
                                           {5.125, 4, "5.13"},
                                           {5.125, 5, "5.125"},
                                           {45.25, 5, "45.25"},
                                           {357.75, 5, "357.8"},
                                           {0.1, 4, "0.1"},
                                           {10, 4, "10"},
                                           {-0.0004, 4, "0"},
                                           {-0.4, 4, "-0.4"},
                                           {359.9999, 5, "360"}}) {
        EXPECT_EQ(TypedNumber(c.value, c.capacity), c.text) << c.value << " in " << c.capacity;
    }
}

TEST(StartSettings, PlacesAreTypedAsTheSetupCountsThem) {
    struct Case {
        const char* latitude;
        const char* longitude;  // east positive
        const char* latitudeText;
        // What the rounded text says, not what was asked: 48.85 does not fit four characters, so
        // the value becomes 48.9.
        double latitudeValue;
        const char* longitudeText;
        // East longitudes are subtracted from 360: 151.21 E gives 208.79, typed as 208.8. West
        // ones only drop their sign, and 74.01 fits the five characters whole.
        double longitudeValue;  // westward, 0 to 360
    };
    for (const Case& c : std::vector<Case>{
             {"48.85", "2.35", "48.9", 48.9, "357.6", 357.6},  // Paris, east of Greenwich
             {"48.85N", "2.35E", "48.9", 48.9, "357.6", 357.6},
             {"40.71", "-74.01", "40.7", 40.7, " 74.0", 74.01},  // New York, west
             {"40.71n", "74.01w", "40.7", 40.7, " 74.0", 74.01},
             {"33.87S", "151.21E", "-34.", -34, "208.8", 208.8},  // Sydney, south of the equator
             {"-90", "180", "-90.", -90, "180.0", 180},
             {"90", "-180", "90.0", 90, "180.0", 180},
             {"0", "0", " 0.0", 0, "  0.0", 0},
             {"+5", "0.04", " 5.0", 5, "360.0", 0},  // 359.96 typed as "360": the normaliser's 0
         }) {
        StartOptions options;
        options.latitude = c.latitude;
        options.longitude = c.longitude;
        const Typed typed = TypeIn(Resolve(options));
        EXPECT_EQ(typed.fields.latitudeText.view(), c.latitudeText) << c.latitude;
        EXPECT_DOUBLE_EQ(typed.values.latitude, c.latitudeValue) << c.latitude;
        // The 0.04 E row is written as a full turn, but the normaliser wraps that to zero, so the
        // field is expected to read 0.0.
        EXPECT_EQ(typed.fields.longitudeText.view(),
                  std::string_view(c.longitudeText) == "360.0" ? "  0.0" : c.longitudeText)
            << c.longitude;
        EXPECT_NEAR(typed.values.longitude, c.longitudeValue, 1e-9) << c.longitude;
    }
}

TEST(StartSettings, LookAndZoomAreTypedIntoTheirFields) {
    StartOptions options;
    options.look = {"45.25", "30.125"};
    options.zoom = "2.25";
    const Typed typed = TypeIn(Resolve(options));
    // As typed, the values keep the decimals the fields held; the texts are canonical.
    EXPECT_EQ(typed.fields.azimuthText.view(), "45.3");
    // The azimuth field holds five characters, so 45.25 goes in whole and only the canonical text
    // is rounded.
    EXPECT_DOUBLE_EQ(typed.values.azimuth, 45.25);
    EXPECT_EQ(typed.fields.altitudeText.view(), "30.1");
    // The altitude field holds four characters, so 30.125 was already cut to 30.1 when typed and
    // the value has lost the rest.
    EXPECT_DOUBLE_EQ(typed.values.altitude, 30.1);
    EXPECT_EQ(typed.fields.zoomText.view(), " 2.3");
    EXPECT_DOUBLE_EQ(typed.values.zoom, 2.25);
    // Fields no option names keep SETUP's texts.
    EXPECT_EQ(typed.fields.latitudeText.view(), "40.0");
    EXPECT_EQ(typed.fields.dateText.view(), "1/15/27");

    options = {};
    // Both upper ends are accepted. An azimuth of 360 is the same direction as 0 and comes back as
    // 0, while an altitude of 90 stays.
    options.look = {"360", "90"};
    const Typed wrapped = TypeIn(Resolve(options));
    EXPECT_EQ(wrapped.fields.azimuthText.view(), " 0.0");
    EXPECT_EQ(wrapped.fields.altitudeText.view(), "90.0");
}

// The starting 9 p.m. is kept as a reading of the place's own clock, not as the instant it names
// in EST; otherwise Los Angeles would show 6 p.m.
TEST(StartSettings, APlaceWithoutATimeReadsTheSetupsClockThere) {
    struct Case {
        const char* place;
        std::array<const char*, 3> clock;  // SETUP's 1/15/27 09:00 PM EST, as the place's clock
    };
    // Tokyo and Honolulu are typed as GMT: 21:00 at nine hours ahead is 12:00 the same day, while
    // 21:00 at ten hours behind is 07:00 the next, so the date must move too.
    for (const Case& c : std::vector<Case>{{"Tokyo", {"1/15/27", "12:00 PM", "GMT"}},
                                           {"New York", {"1/15/27", "09:00 PM", "EST"}},
                                           {"Los Angeles", {"1/15/27", "09:00 PM", "PST"}},
                                           {"Honolulu", {"1/16/27", "07:00 AM", "GMT"}}}) {
        StartOptions options;
        options.place = c.place;
        const Typed typed = TypeIn(Resolve(options));
        EXPECT_EQ(typed.fields.dateText.view(), c.clock[0]) << c.place;
        EXPECT_EQ(typed.fields.timeText.view(), c.clock[1]) << c.place;
        EXPECT_EQ(typed.fields.zoneText.view(), c.clock[2]) << c.place;
    }
}

// A time the clocks skip is typed as the minute after the change, and the user is told.
TEST(StartSettings, ASkippedTimeIsTypedAsTheMinuteAfterAndSaid) {
    StartOptions options;
    options.place = "New York";
    // New York's clocks jump from 02:00 to 03:00 that morning, so 02:30 counted at -05:00 is 07:30
    // UTC, which the clocks there show as 03:30 EDT.
    options.time = "2027-03-14 02:30";
    const StartSettings settings = Resolve(options);
    EXPECT_EQ(settings.timeText, "03:30 AM");
    EXPECT_EQ(settings.zoneText, "EDT");
    const auto aboutTheTime = [](const StartSettings& resolved) {
        std::vector<std::string> lines;
        for (const std::string& line : resolved.notices) {
            if (line.starts_with("--time")) lines.push_back(line);
        }
        return lines;
    };
    EXPECT_EQ(aboutTheTime(settings),
              std::vector<std::string>{"--time '2027-03-14 02:30': the clocks go forward over that time there; read as "
                                       "03:30 (-04:00), the same minute after"});
    // The same clock reading asked for directly does exist, so there is nothing to tell the user.
    options.time = "2027-03-14 03:30";
    EXPECT_TRUE(aboutTheTime(Resolve(options)).empty());
}

TEST(StartSettings, NoOptionTypesNothing) {
    const StartSettings settings = Resolve({});
    EXPECT_FALSE(settings.any());
    const Typed typed = TypeIn(settings);
    // Equal only if normalising leaves canonical texts as they are, so this also guards the
    // baseline the other tests start from.
    EXPECT_EQ(typed.fields, SetupFieldsFrom({"40.0", " 75.2", "1/15/27", "09:00 PM", "EST", "160.0", "45.0", " 0.5"}));
}

// Every bad value is refused with one line that names the option and shows its form.
TEST(StartSettings, BadValuesAreRefusedNamingTheOption) {
    struct Case {
        const char* option;
        StartOptions options;
    };
    // Gives a fresh set of options with one thing changed, so a refusal can come only from the
    // value under test.
    auto with = [](auto set) {
        StartOptions options;
        set(options);
        return options;
    };
    // Some rows are refused for their form though the number is in range: 1e1 is ten, and -45S
    // gives the hemisphere twice. Others sit just past a limit, such as the last minute of 1949
    // and the first of 2050.
    const std::vector<Case> cases = {
        {"--lat", with([](StartOptions& o) { o.latitude = "91"; })},
        {"--lat", with([](StartOptions& o) { o.latitude = "-90.5"; })},
        {"--lat", with([](StartOptions& o) { o.latitude = "45E"; })},
        {"--lat", with([](StartOptions& o) { o.latitude = "-45S"; })},
        {"--lat", with([](StartOptions& o) { o.latitude = "north"; })},
        {"--lat", with([](StartOptions& o) { o.latitude = ""; })},
        {"--lat", with([](StartOptions& o) { o.latitude = "1e1"; })},
        {"--lat", with([](StartOptions& o) { o.latitude = "nan"; })},
        // Numbers that are no numbers, which no range holds.
        {"--lat", with([](StartOptions& o) { o.latitude = "nanS"; })},
        {"--lat", with([](StartOptions& o) { o.latitude = "infN"; })},
        {"--lon", with([](StartOptions& o) { o.longitude = "nan"; })},
        {"--lon", with([](StartOptions& o) { o.longitude = "nan(1)"; })},
        {"--lon", with([](StartOptions& o) { o.longitude = "-inf"; })},
        {"--lon", with([](StartOptions& o) { o.longitude = "infinityE"; })},
        {"--zoom", with([](StartOptions& o) { o.zoom = "nan"; })},
        {"--zoom", with([](StartOptions& o) { o.zoom = "inf"; })},
        {"--look", with([](StartOptions& o) {
             o.look = {"nan", "nan"};
         })},
        {"--look", with([](StartOptions& o) {
             // A valid azimuth beside it makes the altitude's own check do the refusing. Ordered
             // comparisons with NaN are false, so a test for below or above the range would let it
             // by.
             o.look = {"180", "nan"};
         })},
        {"--look", with([](StartOptions& o) {
             o.look = {"inf", "30"};
         })},
        {"--lon", with([](StartOptions& o) { o.longitude = "east"; })},
        {"--lon", with([](StartOptions& o) { o.longitude = "181"; })},
        {"--lon", with([](StartOptions& o) { o.longitude = "10N"; })},
        {"--lon", with([](StartOptions& o) { o.longitude = "W"; })},
        {"--time", with([](StartOptions& o) { o.time = "2027-02-30 10:00"; })},
        {"--time", with([](StartOptions& o) { o.time = "2027-13-01 10:00"; })},
        {"--time", with([](StartOptions& o) { o.time = "2027-01-01 24:30"; })},
        {"--time", with([](StartOptions& o) { o.time = "2027-01-01"; })},
        {"--time", with([](StartOptions& o) { o.time = "tonight"; })},
        {"--time", with([](StartOptions& o) { o.time = "2027-01-01 10:00 +01:00"; })},
        {"--time", with([](StartOptions& o) { o.time = "1949-12-31 23:59Z"; })},
        {"--time", with([](StartOptions& o) { o.time = "2050-01-01 00:00Z"; })},
        {"--look", with([](StartOptions& o) {
             o.look = {"361", "10"};
         })},
        {"--look", with([](StartOptions& o) {
             // Refused, not wrapped round to 359.
             o.look = {"-1", "10"};
         })},
        {"--look", with([](StartOptions& o) {
             o.look = {"180", "-5"};
         })},
        {"--look", with([](StartOptions& o) {
             o.look = {"180", "91"};
         })},
        {"--look", with([](StartOptions& o) {
             o.look = {"south", "10"};
         })},
        {"--zoom", with([](StartOptions& o) { o.zoom = "0.05"; })},
        {"--zoom", with([](StartOptions& o) { o.zoom = "11"; })},
        {"--zoom", with([](StartOptions& o) { o.zoom = "x2"; })},
    };
    for (const Case& c : cases) {
        try {
            Resolve(c.options);
            // Reached only when nothing was thrown; it records the failure without ending the
            // test, so the remaining cases still run.
            ADD_FAILURE() << c.option << " was taken";
        } catch (const StartOptionError& refused) {
            EXPECT_TRUE(refused.message.starts_with(c.option)) << refused.message;
            // The message must hold no line break, not even at its end.
            EXPECT_EQ(refused.message.find('\n'), std::string::npos) << refused.message;
            // The accepted form, shown by an example of the option.
            EXPECT_NE(refused.message.find("(" + std::string(c.option) + " "), std::string::npos) << refused.message;
        }
    }
}

}  // namespace
}  // namespace starchart
