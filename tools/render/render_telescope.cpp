/*
 * Connects to a telescope, sends it to the target of --find when --goto asks for that, and gives
 * back where it points as a reticle for the chart. UseTelescope leads through the steps over a
 * single link: choose the target, refuse it when it is not above the horizon, slew, wait, report,
 * then read the pointing. Target, altitude and rising time are worked out for one instant taken
 * before the slew. A failed go-to yields status 1 instead of an exception, so the caller can still
 * draw its chart.
 */
#include "render_telescope.h"

#include <poll.h>

#include <csignal>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "telescope/go_to_target.h"
#include "telescope/telescope_link.h"

namespace starchart::render {

namespace {

// How long a go-to may take before the render gives up on it.
constexpr auto kLongestSlew = std::chrono::seconds(120);

// A deep-sky object comes first, then a star, then a body. The outer loop runs over the codes, so
// the order of the codes decides and not the order of the catalogue: with codes A and B, an A at
// index 90 wins over a B at index 3. Star indexes start at 1.
std::optional<GoToTarget> TargetOf(const StartSettings& start, const StarTable& stars, const ObserverValues& values,
                                   const SkyInstant& now) {
    if (!start.find) return std::nullopt;
    if (start.find->deepSky) return DeepSkyTarget(DeepSkyCatalogue()[*start.find->deepSky], now);
    for (const std::string& code : start.find->codes) {
        for (std::int32_t index = 1; index <= stars.starCount(); ++index) {
            if (stars[index].code == code) return StarTarget(stars[index], start.find->asked, now);
        }
    }
    if (start.find->body) return BodyTarget(*start.find->body, values, now);
    return std::nullopt;
}

// The clock time of the setup's zone a number of minutes after the instant, "09:41 PM EST".
std::string ClockAfter(const SkyInstant& instant, int minutes, const ObserverValues& values) {
    // The two parts add up to a day count that turns over at noon, so 0.5 moves the turn to
    // midnight; zoneHours is positive west of Greenwich. For a sum ending in .25, zone 5 and 30
    // minutes, the day fraction is 0.75 - 0.2083 + 0.0208 = 0.5625, minute 810, which gives "01:30
    // PM".
    const double localDays = instant.utc1 + instant.utc2 + 0.5 - values.zoneHours / 24.0 + minutes / 1440.0;
    // Rounding to the nearest minute can reach 1440 in the last half minute of a day; the
    // remainder turns that into 0, shown as 12:00 AM.
    const int total = static_cast<int>((localDays - std::floor(localDays)) * 1440.0 + 0.5) % 1440;
    const int hour = total / 60, minute = total % 60;
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d %s", twelve, minute, hour < 12 ? "AM" : "PM");
    return text;
}

// The handler only sets a flag of the type a signal handler may write; the stopping is left to
// AwaitSlew. The flag is not cleared again, so it also tells WhyNotThere what ended the wait.
volatile std::sig_atomic_t interrupted = 0;
void Interrupt(int) { interrupted = 1; }

// Waits for the go-to to end, sleeping between the mount's reports. Interrupted (Ctrl+C, or
// SIGTERM from a script's time limit), it stops the mount before it returns: a slew left going
// with nobody watching is what a user interrupts it for.
SlewState AwaitSlew(TelescopeLink& link) {
    struct sigaction stop {};
    stop.sa_handler = Interrupt;
    sigemptyset(&stop.sa_mask);
    struct sigaction oldInterrupt {
    }, oldTerminate{};
    sigaction(SIGINT, &stop, &oldInterrupt);
    sigaction(SIGTERM, &stop, &oldTerminate);
    const auto deadline = std::chrono::steady_clock::now() + kLongestSlew;
    while (link.slewState() == SlewState::Slewing && !interrupted) {
        // The cast drops fractions of a millisecond, so the test below also ends the wait in the
        // last one. It also keeps a negative timeout from poll, which would wait without limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd wake{link.wakeDescriptor(), POLLIN, 0};
        // The result is not needed: after a report, a timeout or a signal alike, drain runs and
        // the loop looks at state, flag and deadline again.
        poll(&wake, 1, static_cast<int>(left.count()));
        link.drain();
    }
    // Still slewing here means the deadline passed or a signal came. The abort stands before the
    // old handlers return, so a second Ctrl+C cannot end the program ahead of it.
    if (link.slewState() == SlewState::Slewing) link.abort();
    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGTERM, &oldTerminate, nullptr);
    return link.slewState();
}

// The first reason that fits is given, so a lost connection is named even after an interrupt. The
// last line is left for the deadline, and its 120 s must follow kLongestSlew.
std::string WhyNotThere(const TelescopeLink& link, SlewState end) {
    if (!link.connected()) return " (the connection to the INDI server was lost)";
    if (end == SlewState::Failed) return " (the mount reported a failure)";
    if (interrupted) return " (interrupted: the mount was stopped)";
    return " within 120 s (the mount was stopped)";
}

}  // namespace

// Sets reticle only when the link knows a pointing; the early returns leave it as it came.
int UseTelescope(const RenderOptions& options, const StartSettings& start, const StarTable& stars,
                 const ObserverValues& values, const ViewGeometry& geometry, std::optional<PagePoint>& reticle) {
    std::unique_ptr<TelescopeLink> link;
    try {
        link = TelescopeLink::Connect(*start.telescope);
    } catch (const TelescopeError& error) {
        std::cerr << "starchart-render: --telescope: " << error.message << "; the chart is drawn without it\n";
        // Without --goto, a telescope that cannot be reached costs only the reticle, and the run
        // still counts as a success.
        return options.goTo ? 1 : 0;
    }
    int status = 0;
    if (options.goTo) {
        const SkyInstant now = InstantNow();
        const std::optional<GoToTarget> target = TargetOf(start, stars, values, now);
        if (!target) {
            std::cerr << "starchart-render: --goto: nothing to send the telescope to\n";
            return 1;
        }
        // An altitude of exactly 0 counts as below the horizon. The rising time is added only when
        // one is found.
        if (AltitudeFor(target->place, values, now) <= 0) {
            std::string message = "starchart-render: --goto: " + target->name + " is below the horizon now";
            if (const auto minutes = MinutesUntilAboveHorizon(target->place, values, now))
                message += "; it rises at about " + ClockAfter(now, *minutes, values);
            std::cerr << message << "; nothing is sent to the telescope\n";
            return 1;
        }
        if (target->approximate)
            std::cerr << "starchart-render: --goto: " << target->name
                      << " is not in the bundled catalogue; its place is taken from STARS.DAT and may be an arcminute "
                         "out\n";
        link->slewTo(target->place);
        const SlewState end = AwaitSlew(*link);
        const std::optional<PlaceOfDate> pointing = link->pointing();
        if (end == SlewState::Arrived && pointing) {
            std::cout << link->deviceName() << " points at " << target->name << ": " << DescribePlace(*pointing)
                      << '\n';
        } else {
            std::cerr << "starchart-render: --goto: " << link->deviceName() << " did not reach " << target->name
                      << WhyNotThere(*link, end)
                      << (pointing ? "; it points at " + DescribePlace(*pointing) : std::string()) << '\n';
            status = 1;
        }
    }
    // Asked for again after any slew, so the reticle shows where the mount ended up, even when it
    // did not arrive.
    if (const std::optional<PlaceOfDate> pointing = link->pointing())
        reticle = ReticleOnChart(geometry, values, *pointing);
    return status;
}

}  // namespace starchart::render
