// The date library's time zones on a web page. There is no /usr/share/zoneinfo in a
// browser, but the browser has the same IANA database behind Intl.DateTimeFormat: these are
// the few pieces of the library's compiled part the program uses (find a zone by name, the
// machine's zone, and a zone's offset at a moment or for a local clock time), answered by
// the browser.

#include <emscripten.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include <date/tz.h>
#include <date/tz_private.h>

namespace {

// The page's JavaScript, which the C++ layout would break (=== into == =).
// clang-format off
// The offset from Greenwich, in seconds, that zone's clocks show at the moment given in
// seconds since 1970; NaN when the browser knows no such zone.
EM_JS(double, BrowserZoneOffset, (const char* zone, double seconds), {
    var name = UTF8ToString(zone);
    var cache = BrowserZoneOffset.formats || (BrowserZoneOffset.formats = {});
    var format = cache[name];
    if (!format) {
        try {
            format = cache[name] = new Intl.DateTimeFormat("en-US", {
                timeZone: name, hourCycle: "h23", era: "short", year: "numeric", month: "numeric",
                day: "numeric", hour: "numeric", minute: "numeric", second: "numeric"});
        } catch (e) {
            return NaN;
        }
    }
    var at = new Date(seconds * 1000);
    if (isNaN(at.getTime())) return 0;
    var parts = {};
    format.formatToParts(at).forEach(function (part) { parts[part.type] = part.value; });
    var year = Number(parts.year);
    if (parts.era === "BC" || parts.era === "B") year = 1 - year;
    var clock = new Date(0);
    clock.setUTCFullYear(year, Number(parts.month) - 1, Number(parts.day));
    clock.setUTCHours(Number(parts.hour) % 24, Number(parts.minute), Number(parts.second), 0);
    return Math.round(clock.getTime() / 1000 - Math.floor(seconds));
});

// The browser"s own zone, as an IANA name; empty when it tells none.
EM_JS(char*, BrowserZoneName, (), {
    var name = "";
    try { name = Intl.DateTimeFormat().resolvedOptions().timeZone || ""; } catch (e) {}
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    stringToUTF8(name, text, size);
    return text;
});
// clang-format on

using std::chrono::seconds;

seconds OffsetAt(const std::string& zone, date::sys_seconds moment) {
    return seconds(static_cast<long long>(
        BrowserZoneOffset(zone.c_str(), static_cast<double>(moment.time_since_epoch().count()))));
}

// A zone's standard time is the smaller of its offsets in January and July of the year.
seconds StandardOffset(const std::string& zone, date::sys_seconds moment) {
    const date::year year = date::year_month_day{date::floor<date::days>(moment)}.year();
    const seconds january = OffsetAt(zone, date::sys_days{year / date::January / 1});
    const seconds july = OffsetAt(zone, date::sys_days{year / date::July / 1});
    return std::min(january, july);
}

date::sys_info InfoAt(const std::string& zone, date::sys_seconds moment) {
    date::sys_info info;
    info.begin = date::sys_days{date::year::min() / date::January / 1};
    info.end = date::sys_days{date::year::max() / date::December / 31};
    info.offset = OffsetAt(zone, moment);
    info.save = std::chrono::duration_cast<std::chrono::minutes>(info.offset - StandardOffset(zone, moment));
    return info;
}

// The first moment after `before` at which the zone shows offset `after`, to the second;
// the zone shows another offset at `before` and this one at `until`.
date::sys_seconds ChangeBetween(const std::string& zone, date::sys_seconds before, date::sys_seconds until,
                                seconds after) {
    while (until - before > seconds(1)) {
        const date::sys_seconds middle = before + (until - before) / 2;
        (OffsetAt(zone, middle) == after ? until : before) = middle;
    }
    return until;
}

std::mutex zonesLock;
std::map<std::string, std::unique_ptr<date::time_zone>, std::less<>> zones;

}  // namespace

namespace date {

time_zone::time_zone(const std::string& s, detail::undocumented) : name_(s), adjusted_(new std::once_flag) {}

sys_info time_zone::get_info_impl(sys_seconds tp) const { return InfoAt(name_, tp); }

local_info time_zone::get_info_impl(local_seconds tp) const {
    // The offsets in force a day before and a day after hold every clock time between.
    const sys_seconds asIfGreenwich{tp.time_since_epoch()};
    const sys_info early = InfoAt(name_, asIfGreenwich - days(1));
    const sys_info late = InfoAt(name_, asIfGreenwich + days(1));
    const sys_seconds underEarly = asIfGreenwich - early.offset;
    const sys_seconds underLate = asIfGreenwich - late.offset;
    const bool earlyHolds = OffsetAt(name_, underEarly) == early.offset;
    const bool lateHolds = OffsetAt(name_, underLate) == late.offset;
    local_info info{local_info::unique, early, {}};
    if (early.offset == late.offset || (earlyHolds && !lateHolds)) {
        return info;
    }
    if (lateHolds && !earlyHolds) {
        info.first = late;
        return info;
    }
    // A change of the clocks at this time of day: the moment it happened bounds both sides.
    const sys_seconds change = ChangeBetween(name_, asIfGreenwich - days(1), asIfGreenwich + days(1), late.offset);
    info.first.end = change;
    info.second = late;
    info.second.begin = change;
    info.result = earlyHolds ? local_info::ambiguous : local_info::nonexistent;
    return info;
}

const time_zone* locate_zone(std::string_view tz_name) {
    const std::lock_guard<std::mutex> hold(zonesLock);
    const auto known = zones.find(tz_name);
    if (known != zones.end()) return known->second.get();
    const std::string name(tz_name);
    if (BrowserZoneOffset(name.c_str(), 0) != BrowserZoneOffset(name.c_str(), 0)) {  // NaN: no such zone
        throw std::runtime_error(name + " not found in timezone database");
    }
    auto zone = std::make_unique<time_zone>(name, detail::undocumented{});
    return zones.emplace(name, std::move(zone)).first->second.get();
}

const time_zone* current_zone() {
    char* text = BrowserZoneName();
    std::string name(text);
    std::free(text);
    return locate_zone(name.empty() ? "UTC" : name);
}

}  // namespace date
