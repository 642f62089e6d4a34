#include "options/clock_option.h"

#include <cstdlib>
#include <sstream>

#include "setup/setup_fields.h"
#include "setup/time_zones.h"

namespace starchart {

namespace {

using std::chrono::seconds;

std::string Padded(unsigned value) { return (value < 10 ? "0" : "") + std::to_string(value); }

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
    return TimeText{clock, hasOffset ? std::optional<seconds>(offset) : std::nullopt};
}

ClockReading ReadingIn(date::sys_seconds instant, const date::time_zone& zone) {
    const date::sys_info info = zone.get_info(instant);
    return {instant, info.offset, info.save != std::chrono::minutes(0)};
}

ClockReading ReadingOf(const TimeText& time, const date::time_zone& zone) {
    if (!time.offset) {
        // A clock time skipped or repeated at a change of the zone's clocks is taken as the
        // earlier moment.
        return ReadingIn(zone.to_sys(time.clock, date::choose::earliest), zone);
    }
    const date::sys_seconds instant{time.clock.time_since_epoch() - *time.offset};
    ClockReading reading = ReadingIn(instant, zone);
    if (reading.offset != *time.offset) reading = {instant, *time.offset, false};
    return reading;
}

const date::time_zone& MachineZone() {
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
        std::string_view name(tz);
        if (name.front() == ':') name.remove_prefix(1);
        try {
            return *date::locate_zone(name);
        } catch (const std::runtime_error&) {
            // A POSIX rule rather than a zone's name: the system's zone then.
        }
    }
    return *date::current_zone();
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
