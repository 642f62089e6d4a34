#include "options/clock_option.h"

#include <time.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "setup/setup_fields.h"
#include "setup/time_zones.h"

namespace starchart {

namespace {

using std::chrono::seconds;

std::string Padded(unsigned value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Where the system keeps its zone files, by the names the date library knows them.
constexpr char kZoneDirectory[] = "/usr/share/zoneinfo/";

// The machine's TZ when only the C library reads it, and the zone that stands in for it.
struct CLibraryZone {
    std::string tz;
    const date::time_zone* standIn = nullptr;
};
CLibraryZone cLibraryZone;

bool ReadByTheCLibrary(const date::time_zone& zone) {
    const char* tz = std::getenv("TZ");
    return &zone == cLibraryZone.standIn && tz != nullptr && cLibraryZone.tz == tz;
}

// The C library's offset from Greenwich, and daylight saving, at instant under TZ.
ClockReading CLibraryReadingIn(date::sys_seconds instant) {
    const std::time_t t = static_cast<std::time_t>(instant.time_since_epoch().count());
    std::tm local{};
    ::tzset();
    if (::localtime_r(&t, &local) == nullptr) return {instant, seconds(0), false};
    return {instant, seconds(local.tm_gmtoff), local.tm_isdst > 0};
}

// The moment a clock time names, by the offsets in force: where one offset reads it, that
// moment; where two do (the clocks go back), the earlier; where none does (the clocks go
// forward over it), the offset before the change reads it, which gives the same minute after.
template <typename OffsetAt>
ClockReading MomentOfClock(date::local_seconds clock, OffsetAt offsetAt) {
    const date::sys_seconds asIfGreenwich{clock.time_since_epoch()};
    const seconds before = offsetAt(asIfGreenwich - date::days(1));
    const seconds after = offsetAt(asIfGreenwich + date::days(1));
    std::optional<date::sys_seconds> moment;
    for (const seconds offset : {before, after}) {
        const date::sys_seconds candidate = asIfGreenwich - offset;
        if (offsetAt(candidate) == offset && (!moment || candidate < *moment)) moment = candidate;
    }
    ClockReading reading;
    reading.instant = moment ? *moment : asIfGreenwich - before;
    reading.skipped = !moment;
    return reading;
}

// The date and time fields' texts of a local clock reading; nothing outside 1950 to 2049,
// which the two-digit year cannot tell apart.
std::optional<ClockTexts> ClockTextsOf(date::local_seconds clock) {
    const date::local_days day = date::floor<date::days>(clock);
    const date::year_month_day ymd{day};
    const int year = static_cast<int>(ymd.year());
    // The setup's two digits hold no other years (FAITHFUL.md, "Two-digit years").
    if (year < kFirstSetupYear || year > kLastSetupYear) return std::nullopt;
    const date::hh_mm_ss<seconds> time{clock - day};
    const unsigned hour = static_cast<unsigned>(time.hours().count());
    const unsigned hour12 = hour % 12 == 0 ? 12 : hour % 12;
    ClockTexts texts;
    texts.dateText = std::to_string(static_cast<unsigned>(ymd.month())) + '/' +
                     std::to_string(static_cast<unsigned>(ymd.day())) + '/' + Padded(static_cast<unsigned>(year % 100));
    texts.timeText = Padded(hour12) + ':' + Padded(static_cast<unsigned>(time.minutes().count())) +
                     (hour < 12 ? " AM" : " PM");
    return texts;
}

}  // namespace

std::optional<TimeText> ReadTimeText(std::string_view text) {
    std::string normal(text);
    if (normal.size() > 10 && (normal[10] == 'T' || normal[10] == 't')) normal[10] = ' ';
    if (!normal.empty() && (normal.back() == 'Z' || normal.back() == 'z')) {
        normal.back() = '+';
        normal += "00:00";
    }
    // The date library also reads looser forms (one-digit fields, a sign where a digit
    // belongs), and reads some of them, a second sign before the offset say, into undefined
    // arithmetic: only the documented form, digit for digit, reaches it. d is a digit, s a sign.
    const auto hasShape = [&normal](std::string_view shape) {
        if (normal.size() != shape.size()) return false;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const char c = normal[i];
            const bool fits = shape[i] == 'd'   ? c >= '0' && c <= '9'
                              : shape[i] == 's' ? c == '+' || c == '-'
                                                : c == shape[i];
            if (!fits) return false;
        }
        return true;
    };
    const bool hasSeconds = hasShape("dddd-dd-dd dd:dd:dd") || hasShape("dddd-dd-dd dd:dd:ddsdd:dd");
    const bool hasOffset = hasShape("dddd-dd-dd dd:ddsdd:dd") || hasShape("dddd-dd-dd dd:dd:ddsdd:dd");
    if (!hasSeconds && !hasOffset && !hasShape("dddd-dd-dd dd:dd")) return std::nullopt;
    const std::string format = std::string(hasSeconds ? "%Y-%m-%d %H:%M:%S" : "%Y-%m-%d %H:%M") +
                               (hasOffset ? "%Ez" : "");
    std::istringstream stream(normal);
    date::local_seconds clock;
    std::chrono::minutes offset{0};
    date::from_stream(stream, format.c_str(), clock, static_cast<std::string*>(nullptr), &offset);
    if (stream.fail() || stream.peek() != std::char_traits<char>::eof()) return std::nullopt;
    if (hasOffset) {
        // The library takes any two digits of each, so "+99:99" would be a shift of 100 hours.
        const std::string_view digits = std::string_view(normal).substr(normal.size() - 5);
        const int minutes = (digits[3] - '0') * 10 + (digits[4] - '0');
        if (minutes > 59 || offset < -std::chrono::hours(12) || offset > std::chrono::hours(14)) return std::nullopt;
    }
    return TimeText{clock, hasOffset ? std::optional<seconds>(offset) : std::nullopt};
}

ClockReading ReadingIn(date::sys_seconds instant, const date::time_zone& zone) {
    if (ReadByTheCLibrary(zone)) return CLibraryReadingIn(instant);
    const date::sys_info info = zone.get_info(instant);
    return {instant, info.offset, info.save != std::chrono::minutes(0)};
}

ClockReading ReadingOf(const TimeText& time, const date::time_zone& zone) {
    if (!time.offset) {
        const ClockReading moment = MomentOfClock(time.clock, [&zone](date::sys_seconds instant) {
            return ReadingIn(instant, zone).offset;
        });
        ClockReading reading = ReadingIn(moment.instant, zone);
        reading.skipped = moment.skipped;
        return reading;
    }
    const date::sys_seconds instant{time.clock.time_since_epoch() - *time.offset};
    ClockReading reading = ReadingIn(instant, zone);
    if (reading.offset != *time.offset) reading = {instant, *time.offset, false};
    return reading;
}

const date::time_zone& MachineZone() {
    const char* tz = std::getenv("TZ");
    if (tz == nullptr || *tz == '\0') return *date::current_zone();
    std::string name(tz[0] == ':' ? tz + 1 : tz);
    if (name.starts_with('/')) {
        // A zone file's path: by its name in the system's zone directory, links followed.
        std::error_code error;
        const std::string file = std::filesystem::weakly_canonical(name, error).string();
        if (!error && file.starts_with(kZoneDirectory)) name = file.substr(sizeof kZoneDirectory - 1);
    }
    try {
        return *date::locate_zone(name);
    } catch (const std::runtime_error&) {
        // A POSIX rule, or a file elsewhere: the C library reads it.
    }
    const seconds offset = CLibraryReadingIn(date::floor<seconds>(std::chrono::system_clock::now())).offset;
    const auto hours = offset / std::chrono::hours(1);
    std::string standIn = "Etc/UTC";
    if (offset % std::chrono::hours(1) == seconds(0) && hours != 0 && hours >= -12 && hours <= 14) {
        // The zone names count the other way: Etc/GMT-9 is nine hours ahead of Greenwich.
        standIn = "Etc/GMT" + std::string(hours > 0 ? "-" : "+") + std::to_string(hours > 0 ? hours : -hours);
    }
    cLibraryZone = {tz, date::locate_zone(standIn)};
    return *cLibraryZone.standIn;
}

std::optional<ClockTexts> SetupClockTexts(const ClockReading& reading) {
    seconds offset = reading.offset;
    const TimeZone* zone = nullptr;
    if (offset % std::chrono::hours(1) == seconds(0)) {
        // A zone of the other kind with the same offset reads the same: three hours behind
        // Greenwich has only a daylight label, eight only a standard one.
        const int zoneHours = static_cast<int>(-offset / std::chrono::hours(1));
        zone = FindTimeZone(zoneHours, reading.daylight);
        if (zone == nullptr) zone = FindTimeZone(zoneHours, !reading.daylight);
    }
    if (zone == nullptr) {
        offset = seconds(0);
        zone = FindTimeZone(0, false);
    }
    const date::local_seconds clock{reading.instant.time_since_epoch() + offset};
    std::optional<ClockTexts> texts = ClockTextsOf(clock);
    if (!texts) return std::nullopt;
    texts->zoneText = zone->label;
    return texts;
}

std::optional<ClockTexts> SetupClockMovedBy(const ObserverValues& values, std::chrono::hours hours) {
    const date::local_seconds clock = date::local_days{date::year(FullYear(values.year)) / values.month / values.day} +
                                      std::chrono::hours(values.hour) + std::chrono::minutes(values.minute);
    return ClockTextsOf(clock + hours);
}

std::optional<ClockTexts> SetupClockAt(date::sys_seconds instant, int zoneHours) {
    return ClockTextsOf(date::local_seconds{instant.time_since_epoch() - std::chrono::hours(zoneHours)});
}

}  // namespace starchart
