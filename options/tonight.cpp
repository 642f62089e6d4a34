#include "options/tonight.h"

#include <cmath>
#include <numbers>

#include "sky/sky_instant.h"
#include "sky/solar_system.h"

namespace starchart {

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// The Sun's altitude changes its sense at most twice a day: a look every 20 minutes finds
// every crossing but one that dips under the line for less than that, and the search for the
// lowest point finds those.
constexpr minutes kLookEvery{20};

}  // namespace

double SunAltitudeAt(date::sys_seconds instant, double latitude, double eastLongitude) {
    const SkyInstant sky = InstantOfUnixTime(instant.time_since_epoch().count());
    return SunAltitude(sky, latitude * kRadiansPerDegree, eastLongitude * kRadiansPerDegree) / kRadiansPerDegree;
}

TonightChoice ChooseTonight(date::sys_seconds given, double latitude, double eastLongitude,
                            const date::time_zone& zone) {
    const auto altitude = [&](date::sys_seconds at) { return SunAltitudeAt(at, latitude, eastLongitude); };
    const double givenAltitude = altitude(given);
    if (givenAltitude <= kNightfallAltitude) return {TonightChoice::Kind::AlreadyDark, given, givenAltitude};

    const date::local_seconds clock = zone.to_local(given);
    date::local_seconds noon = date::floor<date::days>(clock) + hours(12);
    if (clock < noon) noon -= hours(24);
    const date::sys_seconds start = zone.to_sys(noon, date::choose::earliest);
    const date::sys_seconds end = zone.to_sys(noon + hours(24), date::choose::earliest);
    const auto toTheMinute = [](date::sys_seconds at) { return date::round<minutes>(at); };

    // The first crossing downward, narrowed to a second.
    const auto nightfallBetween = [&](date::sys_seconds above, date::sys_seconds below) {
        while (below - above > seconds(1)) {
            const date::sys_seconds middle = above + (below - above) / 2;
            (altitude(middle) > kNightfallAltitude ? above : below) = middle;
        }
        const date::sys_seconds at = toTheMinute(below);
        return TonightChoice{TonightChoice::Kind::Nightfall, at, altitude(at)};
    };
    date::sys_seconds lowest = start;
    double lowestAltitude = altitude(start);
    date::sys_seconds previous = start;
    double previousAltitude = lowestAltitude;
    for (date::sys_seconds at = start + kLookEvery; at <= end; at += kLookEvery) {
        const double now = altitude(at);
        if (previousAltitude > kNightfallAltitude && now <= kNightfallAltitude) return nightfallBetween(previous, at);
        if (now < lowestAltitude) {
            lowest = at;
            lowestAltitude = now;
        }
        previous = at;
        previousAltitude = now;
    }
    // The lowest point lies within a look of the lowest seen: narrowed by thirds to a second.
    date::sys_seconds low = std::max(start, lowest - kLookEvery);
    date::sys_seconds high = std::min(end, lowest + kLookEvery);
    while (high - low > seconds(2)) {
        const date::sys_seconds third = low + (high - low) / 3;
        const date::sys_seconds twoThirds = high - (high - low) / 3;
        if (altitude(third) < altitude(twoThirds)) {
            high = twoThirds;
        } else {
            low = third;
        }
    }
    const date::sys_seconds bottom = low + (high - low) / 2;
    if (altitude(bottom) <= kNightfallAltitude) {
        // A dip under the line shorter than a look.
        return nightfallBetween(std::max(start, lowest - kLookEvery), bottom);
    }
    const date::sys_seconds at = toTheMinute(bottom);
    return {TonightChoice::Kind::SunLowest, at, altitude(at)};
}

}  // namespace starchart
