#include "chart/view_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace starchart {
namespace {

constexpr double kTwoPi = 6.283185307;

ObserverValues ValuesAt(std::int16_t month, std::int16_t day, std::int16_t year, std::int16_t hour = 0,
                        std::int16_t minute = 0) {
    ObserverValues values;
    values.month = month;
    values.day = day;
    values.year = year;
    values.hour = hour;
    values.minute = minute;
    return values;
}

TEST(ObservingTime, EpochGivesTheOffsetConstant) {
    const ViewGeometry geometry = ViewGeometryOf(ValuesAt(1, 1, 89));
    EXPECT_EQ(geometry.yearAngle, 0.0);
    EXPECT_EQ(geometry.dayAngle, 0.0);
    EXPECT_EQ(geometry.siderealOffset, 4.532838682);
}

TEST(ObservingTime, DayNumbersCountFromTheYearAfterALeapYear) {
    struct Case {
        std::int16_t month, day, year, dayNumber;
    };
    for (const Case& c : {Case{1, 1, 89, 0}, Case{1, 1, 90, 365}, Case{1, 1, 93, 0}, Case{2, 29, 88, 1154},
                          Case{3, 1, 88, 1155}, Case{12, 31, 88, 1460}, Case{12, 31, 87, 1094}, Case{3, 1, 87, 789},
                          Case{1, 1, 1, 0}, Case{12, 31, 99, 1094}}) {
        EXPECT_EQ(DayNumber(c.month, c.day, c.year), c.dayNumber) << c.month << "/" << c.day << "/" << c.year;
    }
}

// Year 0 is a leap year like every year divisible by 4: its 29 February and 1 March are
// different days, one apart, and the whole year matches year 88 of the cycle.
TEST(ObservingTime, YearZeroHasItsLeapDay) {
    EXPECT_EQ(DayNumber(2, 29, 0) + 1, DayNumber(3, 1, 0));
    EXPECT_EQ(DayNumber(1, 1, 0), 1095);
    EXPECT_EQ(DayNumber(3, 1, 0), 1155);
    EXPECT_NE(ViewGeometryOf(ValuesAt(2, 29, 0)).siderealOffset, ViewGeometryOf(ValuesAt(3, 1, 0)).siderealOffset);
}

// Every date of years 1 to 99 keeps the day number of the truncating remainder; and every
// year, the negative ones and 0 included, repeats the day numbers of the year four later.
TEST(ObservingTime, DayNumbersRepeatEveryFourYears) {
    constexpr std::int16_t kMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    for (std::int16_t month = 1; month <= 12; ++month) {
        for (std::int16_t day = 1; day <= 31; ++day) {
            for (std::int16_t year = 1; year <= 99; ++year) {
                const int truncating = (year - 1) % 4;
                const int leapDay = truncating == 3 && month > 2 ? 1 : 0;
                ASSERT_EQ(DayNumber(month, day, year), 365 * truncating + (day - 1) + kMonthStart[month - 1] + leapDay);
            }
            for (std::int16_t year = -9; year <= 95; ++year) {
                ASSERT_EQ(DayNumber(month, day, year), DayNumber(month, day, static_cast<std::int16_t>(year + 4)))
                    << month << "/" << day << "/" << year;
            }
        }
    }
}

TEST(ObservingTime, YearAngleIsTheDateWithinAYearOf365QuarterDays) {
    EXPECT_EQ(ViewGeometryOf(ValuesAt(1, 1, 93)).yearAngle, 0.0);
    const double expected = (365 / 365.25 - std::trunc(365 / 365.25)) * kTwoPi;
    EXPECT_EQ(ViewGeometryOf(ValuesAt(1, 1, 90)).yearAngle, expected);
    // The clock time enters the year angle as a fraction of the day.
    const ViewGeometry noon = ViewGeometryOf(ValuesAt(1, 1, 89, 12));
    EXPECT_DOUBLE_EQ(noon.yearAngle, 0.5 / 365.25 * kTwoPi);
    EXPECT_DOUBLE_EQ(noon.dayAngle, kTwoPi * 0.5);
    // A negative hour reaches back before the start of the cycle: a negative year angle.
    EXPECT_LT(ViewGeometryOf(ValuesAt(1, 1, 89, -1)).yearAngle, 0.0);
}

TEST(ObservingTime, TheObserversAnglesInRadians) {
    ObserverValues values = ValuesAt(6, 15, 88, 21, 30);
    values.latitude = 40;
    values.longitude = 75.2;
    values.zoneHours = 5;
    values.azimuth = 180;
    values.altitude = 20;
    values.zoom = 2.5;
    const ViewGeometry geometry = ViewGeometryOf(values);
    EXPECT_EQ(geometry.zoom, 2.5);
    EXPECT_EQ(geometry.latitudeRad, 0.01745329252 * 40);
    EXPECT_EQ(geometry.longitudeRad, 0.01745329252 * 75.2);
    EXPECT_EQ(geometry.zoneAngle, 5 * 0.2617993878);
    EXPECT_EQ(geometry.azimuthRad, 0.01745329252 * 180);
    EXPECT_EQ(geometry.altitudeRad, 0.01745329252 * 20);
    EXPECT_EQ(geometry.dayAngle, 6.283185307 * (21 / 24.0 + 30 / 1440.0));
    EXPECT_EQ(geometry.sinLatitude, std::sin(geometry.latitudeRad));
    EXPECT_EQ(geometry.cosAltitude, std::cos(geometry.altitudeRad));
}

TEST(SiderealOffset, ASumOfExactlyTwoPiBecomesZero) {
    ViewGeometry geometry;
    geometry.longitudeRad = kTwoPi - 4.532838682;
    ASSERT_EQ(geometry.longitudeRad + 4.532838682, kTwoPi);
    ComputeViewGeometry(geometry);
    EXPECT_EQ(geometry.siderealOffset, 0.0);
}

// The offset is brought into [0, 2 pi) however many turns away the sum lies, and keeps its
// place within the turn.
TEST(SiderealOffset, FarSumsComeIntoRangeByWholeTurns) {
    struct Case {
        double longitude;
        std::int16_t month, day, year, hour, minute;
    };
    for (const Case& c : {Case{0.5, 12, 31, 88, 23, 59},     // late clock, year angle near 2 pi
                          Case{359.9, 1, 1, 89, -100, 0},    // many days back
                          Case{359.9, 1, 1, 89, -32768, 0},  // the most negative hour
                          Case{180, 7, 4, 76, 12, 0}}) {
        ObserverValues values = ValuesAt(c.month, c.day, c.year, c.hour, c.minute);
        values.longitude = c.longitude;
        const ViewGeometry geometry = ViewGeometryOf(values);
        const double sum = geometry.longitudeRad - geometry.zoneAngle + 4.532838682 - geometry.yearAngle -
                           geometry.dayAngle;
        EXPECT_GE(geometry.siderealOffset, 0.0);
        EXPECT_LT(geometry.siderealOffset, kTwoPi);
        const double turns = (sum - geometry.siderealOffset) / kTwoPi;
        EXPECT_NEAR(turns, std::round(turns), 1e-9) << c.longitude << " " << c.hour;
    }
}

TEST(SiderealOffset, LaterClockAndEasternZonesTurnTheSkyWestward) {
    ObserverValues early = ValuesAt(3, 10, 90, 20);
    ObserverValues later = ValuesAt(3, 10, 90, 21);
    // One hour of clock time is 1.0027379 / 24 of a turn.
    double change = ViewGeometryOf(early).siderealOffset - ViewGeometryOf(later).siderealOffset;
    if (change < 0) change += kTwoPi;
    EXPECT_NEAR(change, kTwoPi * 1.0027379 / 24, 1e-6);
    ObserverValues zone = early;
    zone.zoneHours = 1;
    change = ViewGeometryOf(early).siderealOffset - ViewGeometryOf(zone).siderealOffset;
    if (change < 0) change += kTwoPi;
    EXPECT_NEAR(change, 0.2617993878, 1e-12);
}

TEST(HorizonRow, FollowsAltitudeAndZoom) {
    struct Case {
        double altitude, zoom;
        std::int16_t row;
    };
    for (const Case& c : {Case{0, 0.1, 100}, Case{0, 1, 100}, Case{0, 10, 100}, Case{45, 0.1, 185}, Case{45, 1, 949},
                          Case{49.3, 0.1, 199}, Case{49.4, 0.1, 200}, Case{49.4, 10, 200}, Case{90, 0.1, 200},
                          Case{90, 10, 200}, Case{10, 1, 250}, Case{2.5, 0.3, 111}}) {
        ObserverValues values;
        values.altitude = c.altitude;
        values.zoom = c.zoom;
        EXPECT_EQ(ViewGeometryOf(values).horizonRow, c.row) << c.altitude << " at zoom " << c.zoom;
    }
}

}  // namespace
}  // namespace starchart
