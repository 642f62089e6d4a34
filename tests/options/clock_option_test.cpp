// A moment on the clocks of a zone, as the setup's date, time and zone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "options/clock_option.h"
#include "tests/support/scratch_directory.h"

namespace starchart {
namespace {

// One moment and what the setup must show for it: time is in a form ReadTimeText reads, and zone
// is a name from the time zone database.
struct Case {
    const char* time;
    const char* zone;
    const char* dateText;
    const char* timeText;
    const char* zoneText;
};

TEST(ClockOption, MomentsBecomeTheSetupsDateTimeAndZone) {
    // The label depends on daylight time as well as on the offset: Phoenix and Los Angeles are
    // both seven hours behind in summer, yet give MST and PDT. For a zone turned into Greenwich
    // time, Sydney's 09:30 on 1 January less 11 hours is 22:30 on 31 December. Seconds are
    // dropped, not rounded: 22:00:59 stays 10:00 PM.
    for (const Case& c : std::vector<Case>{
             // A zone of the setup's own keeps the local clock and takes its label, daylight
             // or standard as the zone's rules say.
             {"2027-01-15 21:00", "America/New_York", "1/15/27", "09:00 PM", "EST"},
             {"2027-07-04 22:00", "America/New_York", "7/4/27", "10:00 PM", "EDT"},
             {"2027-07-04T22:00:59", "America/New_York", "7/4/27", "10:00 PM", "EDT"},
             {"2026-12-01 00:30", "America/Chicago", "12/1/26", "12:30 AM", "CST"},
             {"2026-06-01 12:30", "America/Chicago", "6/1/26", "12:30 PM", "CDT"},
             {"2026-06-01 12:30", "America/Denver", "6/1/26", "12:30 PM", "MDT"},
             {"2026-06-01 12:30", "America/Phoenix", "6/1/26", "12:30 PM", "MST"},
             {"2026-01-10 23:59", "America/Los_Angeles", "1/10/26", "11:59 PM", "PST"},
             {"2026-07-10 23:59", "America/Los_Angeles", "7/10/26", "11:59 PM", "PDT"},
             {"2026-07-10 20:00", "America/Halifax", "7/10/26", "08:00 PM", "ADT"},
             {"2026-01-10 20:00", "America/Halifax", "1/10/26", "08:00 PM", "AST"},
             {"2026-01-10 20:00", "Europe/London", "1/10/26", "08:00 PM", "GMT"},
             // Three hours behind without daylight saving has only the daylight label.
             {"2026-01-10 20:00", "America/Sao_Paulo", "1/10/26", "08:00 PM", "ADT"},
             // Any other offset is Greenwich time; the date follows across midnight and the
             // year's end.
             {"2026-07-10 20:00", "Europe/London", "7/10/26", "07:00 PM", "GMT"},
             {"2027-01-15 21:00", "Europe/Paris", "1/15/27", "08:00 PM", "GMT"},
             {"2027-01-01 09:30", "Australia/Sydney", "12/31/26", "10:30 PM", "GMT"},
             {"2027-03-01 05:00", "Asia/Tokyo", "2/28/27", "08:00 PM", "GMT"},
             {"2028-03-01 05:00", "Asia/Tokyo", "2/29/28", "08:00 PM", "GMT"},
             {"2026-12-31 20:00", "Pacific/Honolulu", "1/1/27", "06:00 AM", "GMT"},
             {"2026-12-31 20:00", "Asia/Kolkata", "12/31/26", "02:30 PM", "GMT"},
             // An offset of its own wins over the zone; the zone tells daylight time when it
             // agrees.
             {"2027-07-04 22:00-04:00", "America/New_York", "7/4/27", "10:00 PM", "EDT"},
             {"2027-07-04 22:00-04:00", "Europe/Paris", "7/4/27", "10:00 PM", "AST"},
             {"2027-07-04 22:00Z", "America/New_York", "7/4/27", "10:00 PM", "GMT"},
             {"2027-07-04 22:00+05:30", "America/New_York", "7/4/27", "04:30 PM", "GMT"},
             {"2027-07-04 12:00:00+02:00", "America/New_York", "7/4/27", "10:00 AM", "GMT"},
             // The years the setup's two digits hold.
             {"1950-01-01 00:00Z", "Europe/Paris", "1/1/50", "12:00 AM", "GMT"},
             {"2000-02-29 12:00Z", "Europe/Paris", "2/29/00", "12:00 PM", "GMT"},
             {"2049-12-31 23:59Z", "Europe/Paris", "12/31/49", "11:59 PM", "GMT"},
             {"2050-01-01 01:00+02:00", "Europe/Paris", "12/31/49", "11:00 PM", "GMT"},
         }) {
        const auto time = ReadTimeText(c.time);
        // Ends the test here when the text was not read, as the next step dereferences the result.
        ASSERT_TRUE(time) << c.time;
        // ReadingOf places the time in the zone, and SetupClockTexts then picks the label or
        // converts to Greenwich. An offset in the text outranks the zone: 22:00-04:00 with Paris
        // keeps its clock, but Paris is two hours ahead then, so nothing confirms daylight time
        // and the label is AST.
        const auto texts = SetupClockTexts(ReadingOf(*time, *date::locate_zone(c.zone)));
        ASSERT_TRUE(texts) << c.time << " in " << c.zone;
        EXPECT_EQ(texts->dateText, c.dateText) << c.time << " in " << c.zone;
        EXPECT_EQ(texts->timeText, c.timeText) << c.time << " in " << c.zone;
        EXPECT_EQ(texts->zoneText, c.zoneText) << c.time << " in " << c.zone;
    }
}

// A clock time a zone skips as its clocks go forward is the same minute after the change, as
// mktime reads it, and says so; one it repeats as they go back is the earlier moment.
TEST(ClockOption, SkippedTimesAreTheMinuteAfterAndRepeatedOnesTheEarlier) {
    // A skipped time is taken at the offset before the change: 02:30 in New York at five hours
    // behind is 07:30 Greenwich, which the new offset of four hours shows as 03:30 EDT. The rows
    // at 01:59, 02:00, 02:59 and 03:00 fix both edges of the gap.
    const struct {
        const char* time;
        const char* zone;
        const char* timeText;
        const char* zoneText;
        // True only for a time the clocks jump over; a repeated time such as 01:30 on 7 November
        // is not reported.
        bool skipped;
    } cases[] = {
        {"2027-03-14 01:59", "America/New_York", "01:59 AM", "EST", false},
        {"2027-03-14 02:00", "America/New_York", "03:00 AM", "EDT", true},
        {"2027-03-14 02:30", "America/New_York", "03:30 AM", "EDT", true},
        {"2027-03-14 02:59", "America/New_York", "03:59 AM", "EDT", true},
        {"2027-03-14 03:00", "America/New_York", "03:00 AM", "EDT", false},
        {"2027-03-28 01:30", "Europe/London", "01:30 AM", "GMT", true},  // 02:30 BST is 01:30 Greenwich
        {"2027-11-07 01:30", "America/New_York", "01:30 AM", "EDT", false},
        {"2027-11-07 00:59", "America/New_York", "12:59 AM", "EDT", false},
        {"2027-11-07 02:00", "America/New_York", "02:00 AM", "EST", false},
    };
    for (const auto& c : cases) {
        // Each row needs a time ReadTimeText accepts, since its result is used directly. The
        // reading is kept because the skipped flag is in it and not in the setup's texts.
        const ClockReading reading = ReadingOf(*ReadTimeText(c.time), *date::locate_zone(c.zone));
        const auto texts = SetupClockTexts(reading);
        ASSERT_TRUE(texts) << c.time;
        EXPECT_EQ(texts->timeText, c.timeText) << c.time << " in " << c.zone;
        EXPECT_EQ(texts->zoneText, c.zoneText) << c.time << " in " << c.zone;
        EXPECT_EQ(reading.skipped, c.skipped) << c.time << " in " << c.zone;
    }
}

TEST(ClockOption, OffsetsAreThoseOfClocksOnEarth) {
    // Both ends of the range, -12:00 and +14:00, are accepted.
    for (const char* text : {"2027-01-01T00:00+14:00", "2027-01-01T00:00-12:00", "2027-01-01T00:00+05:45",
                             "2027-01-01T00:00-00:00", "2027-01-01T00:00:00-09:30"}) {
        EXPECT_TRUE(ReadTimeText(text)) << text;
    }
    // One minute past either end is refused. So is +05:60, although it would add up to six hours,
    // because the minutes are checked by themselves.
    for (const char* text : {"2027-01-01T00:00+99:99", "2027-01-01T00:00+24:00", "2027-01-01T00:00+14:01",
                             "2027-01-01T00:00-12:01", "2027-01-01T00:00+05:60", "2027-01-01T00:00:00-13:00"}) {
        EXPECT_FALSE(ReadTimeText(text)) << text;
    }
}

TEST(ClockOption, YearsOutsideTheSetupsCenturyAreRefused) {
    // ReadTimeText accepts these years; the refusal comes from SetupClockTexts, after conversion.
    // 00:30+01:00 on 1 January 1950 is 23:30 on 31 December 1949 in Greenwich, so the year as
    // written does not decide.
    for (const char* text : {"1949-12-31 23:59Z", "2050-01-01 00:00Z", "1950-01-01 00:30+01:00"}) {
        const auto time = ReadTimeText(text);
        ASSERT_TRUE(time) << text;
        EXPECT_FALSE(SetupClockTexts(ReadingOf(*time, *date::locate_zone("Etc/UTC")))) << text;
    }
}

TEST(ClockOption, OnlyTheDocumentedFormsAreRead) {
    // The separator may be a space or T in either case, and seconds and offset are each optional.
    for (const char* text : {"2027-01-15 21:00", "2027-01-15T21:00", "2027-01-15t21:00:05", "2027-01-15 21:00Z",
                             "2027-01-15 21:00+01:00", "2027-01-15 21:00:30-09:30"}) {
        EXPECT_TRUE(ReadTimeText(text)) << text;
    }
    // Fields have a fixed width and hold digits only, so "9:00" is refused, and in "22:0--04:00"
    // the first minus cannot pass as part of the minutes. Spaces are not trimmed, and the date
    // must exist: 2027 has no 29 February.
    for (const char* text :
         {"", "2027-01-15", "21:00", "2027-01-15 21", "2027-01-15 21:00 ", "2027-02-29 10:00", "2027-01-15 25:00",
          "2027-01-15 21:60", "2027-01-15 21:00+0100x", "15/01/2027 21:00", "2027-01-15 21:00:00:00", "2027-01-15 9:00",
          "2027-01-15 21:0+01:00", "2027-07-04 22:0--04:00", "2027-07-04 22:00- 4:00", "2027-07-04 22:00+1:00",
          "2027-1-15 21:00", "+2027-01-15 21:00"}) {
        EXPECT_FALSE(ReadTimeText(text)) << text;
    }
}

TEST(ClockOption, TheMachinesZoneComesFromTZ) {
    const char* old = std::getenv("TZ");
    // Copied before the first setenv, which may invalidate the pointer from getenv. Afterwards old
    // only tells whether TZ was set at all.
    const std::string saved = old ? old : "";
    setenv("TZ", "Asia/Tokyo", 1);
    EXPECT_EQ(MachineZone().name(), "Asia/Tokyo");
    // The colon, and below it the path of the system's zone directory, are left out of the zone's
    // name.
    setenv("TZ", ":America/Denver", 1);
    EXPECT_EQ(MachineZone().name(), "America/Denver");
    setenv("TZ", "/usr/share/zoneinfo/Europe/Paris", 1);
    EXPECT_EQ(MachineZone().name(), "Europe/Paris");
    // TZ belongs to the whole process, so later tests would see the last value. If it was not set
    // it is removed again, as an empty TZ means something else to the C library.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
}

// Every form of TZ the C library reads: a zone's name, its file's path (with ':' or without,
// in the system's directory or copied elsewhere) and a POSIX rule, with and without daylight
// saving and whole hours.
TEST(ClockOption, EveryFormOfTZReadsTheClockAsTheCLibraryDoes) {
    testing::ScratchDirectory scratch;
    // The copy's path contains no zone name, so the nine hours can only come from what is in the
    // file.
    std::filesystem::copy_file("/usr/share/zoneinfo/Asia/Tokyo", scratch / "tokyo");
    const std::string copied = (scratch / "tokyo").string();
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    // In a POSIX rule the number is what must be added to reach Greenwich, so JST-9 is nine hours
    // ahead and 21:00 becomes 12:00 PM. M3.2.0 is the second Sunday of March, 14 March in 2027,
    // and M11.1.0 the first of November, the 7th. New Zealand's January is daylight time, 13 hours
    // ahead, which gives 08:00 AM.
    const struct {
        // A string of its own, as two rows are put together at run time from the scratch path.
        std::string tz;
        const char* time;
        const char* timeText;
        const char* zoneText;
        bool skipped;
    } cases[] = {
        {"Asia/Tokyo", "2027-01-10 21:00", "12:00 PM", "GMT", false},
        {"JST-9", "2027-01-10 21:00", "12:00 PM", "GMT", false},
        {"/usr/share/zoneinfo/Asia/Tokyo", "2027-01-10 21:00", "12:00 PM", "GMT", false},
        {":/usr/share/zoneinfo/Asia/Tokyo", "2027-01-10 21:00", "12:00 PM", "GMT", false},
        {copied, "2027-01-10 21:00", "12:00 PM", "GMT", false},
        {":" + copied, "2027-01-10 21:00", "12:00 PM", "GMT", false},
        {"IST-5:30", "2027-01-10 21:00", "03:30 PM", "GMT", false},
        {"<+0545>-5:45", "2027-01-10 21:00", "03:15 PM", "GMT", false},
        {"EST5EDT,M3.2.0,M11.1.0", "2027-01-10 21:00", "09:00 PM", "EST", false},
        {"EST5EDT,M3.2.0,M11.1.0", "2027-07-04 22:00", "10:00 PM", "EDT", false},
        {"EST5EDT,M3.2.0,M11.1.0", "2027-03-14 02:30", "03:30 AM", "EDT", true},
        {"EST5EDT,M3.2.0,M11.1.0", "2027-11-07 01:30", "01:30 AM", "EDT", false},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", "2027-01-10 21:00", "08:00 AM", "GMT", false},
    };
    for (const auto& c : cases) {
        // Must come before MachineZone is called, which goes by the value TZ has at that moment.
        setenv("TZ", c.tz.c_str(), 1);
        const ClockReading reading = ReadingOf(*ReadTimeText(c.time), MachineZone());
        const auto texts = SetupClockTexts(reading);
        ASSERT_TRUE(texts) << c.tz;
        EXPECT_EQ(texts->timeText, c.timeText) << c.tz << " " << c.time;
        EXPECT_EQ(texts->zoneText, c.zoneText) << c.tz << " " << c.time;
        EXPECT_EQ(reading.skipped, c.skipped) << c.tz << " " << c.time;
    }
    // The zone the C library's readings belong to is the machine's only while TZ stays.
    setenv("TZ", "JST-9", 1);
    const date::time_zone& standIn = MachineZone();
    setenv("TZ", "Asia/Tokyo", 1);
    // Reads midnight on 10 January 2027 through the reference taken under the earlier TZ, so that
    // zone must still be usable after the change. Both values of TZ are nine hours ahead, so the
    // expected offset is the same under either.
    EXPECT_EQ(ReadingIn(date::sys_days{date::year(2027) / 1 / 10}, standIn).offset, std::chrono::hours(9));
    // TZ is put back first and tzset called after it, so that the C library takes up the restored
    // value and not the one last set here.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace
}  // namespace starchart
