/*
 * Pins down how the texts typed into the setup fields become canonical texts and numbers. A
 * normaliser reads its text from SetupFields, writes the tidy form back and leaves the number in
 * ObserverValues. The five plain numbers share one table-driven check, while date, time and zone
 * have tables of their own. The last tests run all the normalisers together and repeat them,
 * because the zone offset in ObserverValues is an input as well as a result and a rewritten text
 * may read differently the next time.
 */
#include "setup/normalisers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace starchart {
namespace {

// A typed text is stored into its field first, so a text longer than the field arrives cut,
// as it does from the menu and from the file.
struct NumericCase {
    std::string typed;
    std::string text;
    // Compared apart from the text, since rounding touches only the text: "9.96" shows as "10.0"
    // but stays 9.96.
    double value;
};

// Plain function pointers tie a normaliser to the field it rewrites and the number it sets, so one
// check serves all five. The lambdas below convert to them only as long as they capture nothing.
struct NumericField {
    void (*normalise)(SetupFields&, ObserverValues&);
    void (*store)(SetupFields&, std::string_view);
    // Gives a view and not a copy, so the SetupFields has to outlive its use.
    std::string_view (*text)(const SetupFields&);
    double (*value)(const ObserverValues&);
};

void CheckNumericCases(const NumericField& field, const std::vector<NumericCase>& cases) {
    for (const NumericCase& c : cases) {
        SCOPED_TRACE("typed '" + c.typed + "'");
        // Fresh for each case, so that no text or number carries over from the case before.
        SetupFields fields;
        ObserverValues values;
        // The cut to the field's length happens in this assignment, before the normaliser sees
        // anything: "-45.5" is already "-45." when it is read, which is why the expected value is
        // -45.
        field.store(fields, c.typed);
        field.normalise(fields, values);
        // An exact comparison: the blanks that pad the number on the left are part of the
        // canonical text.
        EXPECT_EQ(field.text(fields), c.text);
        EXPECT_DOUBLE_EQ(field.value(values), c.value);
    }
}

const NumericField kLatitude{NormaliseLatitude, [](SetupFields& f, std::string_view t) { f.latitudeText = t; },
                             [](const SetupFields& f) { return f.latitudeText.view(); },
                             [](const ObserverValues& v) { return v.latitude; }};
const NumericField kLongitude{NormaliseLongitude, [](SetupFields& f, std::string_view t) { f.longitudeText = t; },
                              [](const SetupFields& f) { return f.longitudeText.view(); },
                              [](const ObserverValues& v) { return v.longitude; }};
const NumericField kAzimuth{NormaliseAzimuth, [](SetupFields& f, std::string_view t) { f.azimuthText = t; },
                            [](const SetupFields& f) { return f.azimuthText.view(); },
                            [](const ObserverValues& v) { return v.azimuth; }};
const NumericField kAltitude{NormaliseAltitude, [](SetupFields& f, std::string_view t) { f.altitudeText = t; },
                             [](const SetupFields& f) { return f.altitudeText.view(); },
                             [](const ObserverValues& v) { return v.altitude; }};
const NumericField kZoom{NormaliseZoom, [](SetupFields& f, std::string_view t) { f.zoomText = t; },
                         [](const SetupFields& f) { return f.zoomText.view(); },
                         [](const ObserverValues& v) { return v.zoom; }};

// Values beyond 90 either way are pulled to the limit, not reset. The text has one decimal, is
// padded to four characters and is then cut to the field: 5 becomes " 5.0", and "-90.0", one
// character too long, becomes "-90.".
TEST(NormaliseLatitude, PullsToTheLimitsAndWritesWidthFour) {
    CheckNumericCases(kLatitude, {
                                     {"45.5", "45.5", 45.5},
                                     {"   5", " 5.0", 5},
                                     {"91", "90.0", 90},
                                     {"-91", "-90.", -90},
                                     {"-45.5", "-45.", -45},  // arrives as '-45.'
                                     {"45 ", " 0.0", 0},      // a trailing blank is no number
                                     {"abc", " 0.0", 0},
                                     {"1e1", "10.0", 10},
                                     {"-.04", "-0.0", -0.04},
                                     {"-.06", "-0.1", -0.06},
                                     {"9.96", "10.0", 9.96},  // the value keeps what was typed
                                     {"", " 0.0", 0},
                                 });
}

// The legal range runs from 0 up to but not including 360. A value outside it is neither wrapped
// nor pulled to the nearer limit: both 360 and -1 become 0.
TEST(NormaliseLongitude, ResetsOutOfRangeToZeroAndWritesWidthFive) {
    CheckNumericCases(kLongitude, {
                                      {"360", "  0.0", 0},
                                      {"-1", "  0.0", 0},
                                      {"359.9", "359.9", 359.9},
                                      {"45.25", " 45.3", 45.25},
                                      {"99.96", "100.0", 99.96},
                                      {"5", "  5.0", 5},
                                      {"  7", "  7.0", 7},
                                  });
}

// The range is that of the longitude, but the width of four is only a minimum and the field holds
// five characters. So 5 is written " 5.0", with one blank fewer than a longitude, while "359.9"
// still fits whole.
TEST(NormaliseAzimuth, ResetsOutOfRangeToZeroAndWritesWidthFour) {
    CheckNumericCases(kAzimuth, {
                                    {"5", " 5.0", 5},
                                    {"45.25", "45.3", 45.25},
                                    {"360", " 0.0", 0},
                                    {"-0.1", " 0.0", 0},
                                    {"359.9", "359.9", 359.9},
                                });
}

// Unlike the azimuth, an altitude out of range goes to the nearer limit: -5 gives 0 and 95 gives
// 90.
TEST(NormaliseAltitude, PullsToZeroAndNinety) {
    CheckNumericCases(kAltitude, {
                                     {"-5", " 0.0", 0},
                                     {"95", "90.0", 90},
                                     {"45.5", "45.5", 45.5},
                                     {"", " 0.0", 0},
                                 });
}

TEST(NormaliseZoom, PutsAZeroBeforeAPointAndPullsToTheLimits) {
    CheckNumericCases(kZoom, {
                                 {".5", " 0.5", 0.5},
                                 {"  .5", " 0.5", 0.5},  // the blanks go before the point is seen
                                 {"", " 0.1", 0.1},
                                 {"0", " 0.1", 0.1},
                                 {".05", " 0.1", 0.1},
                                 {".125", " 0.1", 0.12},  // '0.125' keeps four characters
                                 {"99", "10.0", 10},
                                 {"9.96", "10.0", 9.96},
                                 {"1.25", " 1.3", 1.25},
                             });
}

// Only the space character counts as a blank: a leading tab stays, and so do blanks inside or
// behind the text.
TEST(StripLeadingBlanks, DropsOnlyTheBlanksInFront) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  a b", "a b"}, {"    ", ""}, {"", ""}, {"x  ", "x  "}, {"\t5", "\t5"}};
    for (const auto& [before, after] : cases) {
        // Five characters hold the longest case, "  a b", so the cut on storing plays no part
        // here.
        FixedText<5> field(before);
        StripLeadingBlanks(field);
        EXPECT_EQ(field, after) << "'" << before << "'";
    }
}

// The month is pulled into 1 to 12 first, because the last legal day depends on it and on the
// year. For "2/30/88" the year divides by four, so the day becomes 29; for "2/30/87" it becomes
// 28. The text is then built anew from the numbers, which drops leading zeros: "01/05/89" becomes
// "1/5/89".
TEST(NormaliseDate, LimitsMonthAndDayAndKeepsTheTypedYear) {
    struct DateCase {
        std::string typed;
        std::string text;
        // The year is at most two characters read as a number, with no century added, and may be
        // negative.
        int month, day, year;
    };
    // With two slashes the month stands before the first, the day between them and the year in the
    // two characters after the second, so "4/15/1988" gives 19. A dollar sign starts a hexadecimal
    // number: $C is 12 and $1F is 31. Numbers keep 16 bits, so 70000 wraps to 70000 - 65536 = 4464
    // and is then pulled to month 12.
    const std::vector<DateCase> cases = {
        {"12/25/88", "12/25/88", 12, 25, 88},
        {"2/30/88", "2/29/88", 2, 29, 88},
        {"2/30/87", "2/28/87", 2, 28, 87},
        {"2/29/00", "2/29/0", 2, 29, 0},
        {"2/29/-4", "2/29/-4", 2, 29, -4},  // truncating division: -4 is a leap year
        {"2/29/-1", "2/28/-1", 2, 28, -1},
        {"13/1/88", "12/1/88", 12, 1, 88},
        {"0/0/88", "1/1/88", 1, 1, 88},
        {"6/31/88", "6/30/88", 6, 30, 88},
        {"12/31/88", "12/31/88", 12, 31, 88},
        {"01/05/89", "1/5/89", 1, 5, 89},
        {"", "1/1/0", 1, 1, 0},
        {"12/31", "12/1/31", 12, 1, 31},      // one "/": the year follows it, the day is empty
        {"1988", "1/1/19", 1, 1, 19},         // no "/": the year is the first two characters
        {"4/15/1988", "4/15/19", 4, 15, 19},  // arrives as '4/15/198'
        {"12/25/8a", "12/25/0", 12, 25, 0},
        {"70000/1/88", "12/1/0", 12, 1, 0},  // arrives as '70000/1/'; 70000 keeps 4464
        {"1/", "1/1/0", 1, 1, 0},            // one "/" at the end: year and day are empty
        {"/5", "1/1/5", 1, 1, 5},            // an empty month; 5 is the year
        {"//", "1/1/0", 1, 1, 0},
        {"1//88", "1/1/88", 1, 1, 88},
        {"/1/88", "1/1/88", 1, 1, 88},
        {"12/31/99x", "12/31/99", 12, 31, 99},  // arrives as '12/31/99'
        {"1/5/ 8", "1/5/8", 1, 5, 8},           // the year's two characters, blank first
        {"12/31/-9", "12/31/-9", 12, 31, -9},
        {"1/32/88", "1/31/88", 1, 31, 88},
        {"$C/$1F/8", "12/31/8", 12, 31, 8},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE("typed '" + c.typed + "'");
        SetupFields fields;
        ObserverValues values;
        // The date field holds eight characters; a longer text loses its end here.
        fields.dateText = c.typed;
        NormaliseDate(fields, values);
        EXPECT_EQ(fields.dateText, c.text);
        EXPECT_EQ(values.month, c.month);
        EXPECT_EQ(values.day, c.day);
        EXPECT_EQ(values.year, c.year);
    }
}

// The hour is read up to the colon, the minutes from there to the first blank, and the marker is
// the two characters after that blank. Minutes are pulled into 0 to 59. PM adds 12 to the hours 1
// to 11, so "1:30 PM" gives 13, while 12 AM is hour 0 and 12 PM stays 12.
TEST(NormaliseTime, ReadsTheTwelveHourClockIntoTheTwentyFourHourOne) {
    struct TimeCase {
        std::string typed;
        std::string text;
        int hour, minute;
    };
    // In " 5:30 PM" the first blank stands in front, so the minutes are empty and the marker is
    // "5:", which is none; hour 5 without a marker is morning, hence "05:00 AM". In "12 PM" there
    // is no colon: the hour is empty and counts as 0, the minutes are 12, and PM turns hour 0 into
    // noon, hence "12:12 PM".
    const std::vector<TimeCase> cases = {
        {"07:05 PM", "07:05 PM", 19, 5},
        {"12:00 AM", "12:00 AM", 0, 0},
        {"12:00 PM", "12:00 PM", 12, 0},
        {"1:30 PM", "01:30 PM", 13, 30},
        {"11:59 AM", "11:59 AM", 11, 59},
        {"6:00", "06:00 AM", 6, 0},   // no marker: 0 to 6 is morning
        {"7:00", "07:00 PM", 19, 0},  // 7 to 11 is evening
        {"13:00", "12:00 AM", 0, 0},
        {"11:60 PM", "11:59 PM", 23, 59},
        {"11:-5 PM", "11:00 PM", 23, 0},
        {"5:05 am", "05:05 AM", 5, 5},   // only capitals make a marker
        {"12:30", "12:00 AM", 0, 0},     // no blank, so no minutes
        {" 5:30 PM", "05:00 AM", 5, 0},  // the blank in front ends the minutes at once
        {"-1:00 AM", "12:00 AM", -1, 0},
        {"", "12:00 AM", 0, 0},
        {"0:30 PM", "12:30 PM", 12, 30},    // hour 0 in the afternoon is noon
        {"12:30 PMX", "12:30 PM", 12, 30},  // arrives as '12:30 PM'
        {"11:30 P", "11:30 PM", 23, 30},    // a one-letter marker is none; 11 is evening
        {"6: 5 AM", "06:00 AM", 6, 0},      // the blank ends the minutes; marker '5 '
        // No colon: the hour reads an empty text and the minutes run up to the blank.
        {"5 30", "12:05 AM", 0, 5},
        {"12 PM", "12:12 PM", 12, 12},
        {"530", "12:00 AM", 0, 0},
        // No blank: the marker is the first two characters.
        {"PM", "12:00 PM", 12, 0},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE("typed '" + c.typed + "'");
        SetupFields fields;
        ObserverValues values;
        fields.timeText = c.typed;
        NormaliseTime(fields, values);
        EXPECT_EQ(fields.timeText, c.text);
        EXPECT_EQ(values.hour, c.hour);
        EXPECT_EQ(values.minute, c.minute);
    }
}

// The first letter sets the hours west of Greenwich: A 4, E 5, C 6, M 7, P 8 and G 0. A "D" as
// second letter then takes one off. Any other first letter, small ones included, leaves the offset
// in force as it was.
TEST(NormaliseTimeZone, SetsTheOffsetFromTheFirstLetterAndLabelsTheOffset) {
    struct ZoneCase {
        int before;
        std::string typed;
        int after;
        std::string text;
    };
    // The label comes from the resulting offset and the daylight "D", not from the letters typed.
    // Offset 4 is "EDT" with the "D" and "AST" without it; "XD" at 5 therefore becomes "EDT". A
    // pair that has no label of its own, such as 3 without the "D" or 9, is written "GMT".
    const std::vector<ZoneCase> cases = {
        {5, "EST", 5, "EST"}, {5, "EDT", 4, "EDT"},  {5, "PST", 8, "PST"}, {5, "PDT", 7, "PDT"}, {5, "AST", 4, "AST"},
        {5, "ADT", 3, "ADT"}, {5, "CST", 6, "CST"},  {5, "CDT", 5, "CDT"}, {5, "MST", 7, "MST"}, {5, "MDT", 6, "MDT"},
        {5, "G", 0, "GMT"},   {5, "GDT", -1, "GMT"}, {5, "est", 5, "EST"}, {5, "gmt", 5, "EST"}, {5, "X", 5, "EST"},
        {5, "", 5, "EST"},    {5, "XD", 4, "EDT"},   {3, "X", 3, "GMT"},   {0, "X", 0, "GMT"},   {8, "XD", 7, "PDT"},
        {-1, "", -1, "GMT"},  {9, "Z", 9, "GMT"},    {9, "ZD", 8, "GMT"},  // 8 has no daylight label
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE("typed '" + c.typed + "' with zoneHours " + std::to_string(c.before));
        SetupFields fields;
        ObserverValues values;
        // Set before the call because an unknown letter falls back on it: "X" keeps 5 and gives
        // "EST", but keeps 3 and gives "GMT".
        values.zoneHours = static_cast<std::int16_t>(c.before);
        fields.zoneText = c.typed;
        NormaliseTimeZone(fields, values);
        EXPECT_EQ(fields.zoneText, c.text);
        EXPECT_EQ(values.zoneHours, c.after);
    }
}

// One pair of objects serves the whole test on purpose: fresh values at any step would lose the
// offset that the next step relies on.
TEST(NormaliseTimeZone, OffsetCarriesOverFromOneNormalisationToTheNext) {
    SetupFields fields;
    ObserverValues values;
    EXPECT_EQ(values.zoneHours, 0);  // before any zone letter was seen

    fields.zoneText = "EDT";
    NormaliseTimeZone(fields, values);
    EXPECT_EQ(values.zoneHours, 4);
    // Normalising "EDT" again starts from "E" afresh, so it stays.
    NormaliseTimeZone(fields, values);
    EXPECT_EQ(values.zoneHours, 4);
    EXPECT_EQ(fields.zoneText, "EDT");

    // No known letter and no "D", so the 4 left by "EDT" stays, but its label is now the standard
    // one.
    fields.zoneText = "?";
    NormaliseTimeZone(fields, values);
    EXPECT_EQ(values.zoneHours, 4);
    EXPECT_EQ(fields.zoneText, "AST");

    // A daylight "D" after an unknown letter counts from whatever is in force, each time.
    fields.zoneText = "?D";
    NormaliseTimeZone(fields, values);
    // 4 - 1 = 3. The text written back begins with "A", so normalising it again would start from 4
    // and give 3 once more, whereas typing "?D" again would take off another hour.
    EXPECT_EQ(values.zoneHours, 3);
    EXPECT_EQ(fields.zoneText, "ADT");
}

TEST(NormaliseAllFields, EmptyFieldsBecomeTheLegalDefaults) {
    SetupFields fields;
    ObserverValues values;
    // Numbers missing from the texts read as 0, and each normaliser then applies its own limits: 0
    // is legal for the angles, but month and day rise to 1 and the zoom to 0.1.
    NormaliseAllFields(fields, values);
    EXPECT_EQ(fields.latitudeText, " 0.0");
    EXPECT_EQ(fields.longitudeText, "  0.0");
    EXPECT_EQ(fields.dateText, "1/1/0");
    // Hour 0 is written as 12 in the morning.
    EXPECT_EQ(fields.timeText, "12:00 AM");
    // No letter changes the offset, which starts at 0.
    EXPECT_EQ(fields.zoneText, "GMT");
    EXPECT_EQ(fields.azimuthText, " 0.0");
    EXPECT_EQ(fields.altitudeText, " 0.0");
    EXPECT_EQ(fields.zoomText, " 0.1");
    EXPECT_DOUBLE_EQ(values.zoom, 0.1);
    EXPECT_EQ(values.hour, 0);
    EXPECT_EQ(values.month, 1);
    EXPECT_EQ(values.day, 1);
}

TEST(NormaliseAllFields, NormalisesEveryFieldAndKeepsTheOffsetInForce) {
    // The texts stand in the order latitude, longitude, date, time, zone, azimuth, altitude, zoom;
    // swapping two of them would still compile.
    SetupFields fields = SetupFieldsFrom({"40", "75.25", "2/30/88", "9:30 PM", "x", "180", "95", ".5"});
    ObserverValues values;
    // The zone text "x" names no zone, so this offset decides the label: 6 without daylight time
    // is "CST".
    values.zoneHours = 6;
    NormaliseAllFields(fields, values);

    EXPECT_EQ(fields, SetupFieldsFrom({"40.0", " 75.3", "2/29/88", "09:30 PM", "CST", "180.0", "90.0", " 0.5"}));
    EXPECT_DOUBLE_EQ(values.latitude, 40);
    // The number keeps both decimals, although the text was rounded to " 75.3".
    EXPECT_DOUBLE_EQ(values.longitude, 75.25);
    EXPECT_EQ(values.day, 29);
    // 9 PM is 9 + 12.
    EXPECT_EQ(values.hour, 21);
    EXPECT_EQ(values.zoneHours, 6);
    EXPECT_DOUBLE_EQ(values.azimuth, 180);
    EXPECT_DOUBLE_EQ(values.altitude, 90);
    EXPECT_DOUBLE_EQ(values.zoom, 0.5);
}

// Canonical texts come back unchanged, except for the few the normalisers cannot keep.
TEST(NormaliseAllFields, CanonicalTextsAreStableExceptTheKnownCases) {
    SetupFields fields;
    fields.latitudeText = "-.04";    // '-0.0', which reads as 0 the next time: ' 0.0'
    fields.longitudeText = "45.25";  // ' 45.3', then 45.3
    fields.dateText = "12/25/88";
    fields.timeText = "07:05 PM";
    fields.zoneText = "GDT";  // "GMT" with -1, then 0 the next time
    fields.azimuthText = "359.9";
    fields.altitudeText = "20";
    fields.zoomText = "1";
    // Shared by all three passes below, so the zone offset from one pass is in force when the next
    // begins.
    ObserverValues values;
    NormaliseAllFields(fields, values);
    EXPECT_EQ(fields.latitudeText, "-0.0");
    EXPECT_EQ(values.zoneHours, -1);
    // A copy, because the next pass rewrites the fields in place.
    const SetupFields once = fields;

    NormaliseAllFields(fields, values);
    SetupFields expected = once;
    // The latitude is the only text that differs after the second pass. The zone text reads "GMT"
    // both times, and only its offset moves, from -1 to 0.
    expected.latitudeText = " 0.0";
    EXPECT_EQ(fields, expected);
    EXPECT_DOUBLE_EQ(values.latitude, 0);
    // The second pass reads the rounded text and no longer what was typed, so 45.25 has become
    // 45.3.
    EXPECT_DOUBLE_EQ(values.longitude, 45.3);
    EXPECT_EQ(values.zoneHours, 0);

    const SetupFields twice = fields;
    NormaliseAllFields(fields, values);
    // From the second pass on the texts have settled: a third one changes nothing.
    EXPECT_EQ(fields, twice);
}

}  // namespace
}  // namespace starchart
