/*
 * Connects a telescope link to the running program from two sides: key presses become slew or stop
 * commands, and each refresh turns the link's state into a reticle and announcements. The object
 * holds either a link or the reason there is none, and without a link refresh does nothing. The
 * name of the last target sent ties the two sides together, since refresh reports an arrival or
 * failure only while that name is set.
 */
#include "app/telescope_control.h"

#include "catalogue/naming.h"
#include "interaction/star_identification.h"
#include "machine/console.h"
#include "telescope/go_to_target.h"
#include "telescope/reticle.h"

namespace starchart {

namespace {

// The name a star goes by on its name screen: its proper name, else its designation.
std::string StarName(const FixedText<6>& code) {
    if (const auto properName = FindProperName(code)) return properName->str();
    return ComposeDesignation(code).text.str();
}

}  // namespace

TelescopeControl::TelescopeControl(std::unique_ptr<TelescopeLink> link, const ProgramState& state, Backend& backend)
    : link_(std::move(link)), state_(state), backend_(backend) {
    // The callback captures the backend, not this object; the destructor takes it off the link
    // again.
    link_->onChange([&backend] { backend.wake(); });
}

TelescopeControl::TelescopeControl(std::string whyNot, const ProgramState& state, Backend& backend)
    : whyNot_(std::move(whyNot)), state_(state), backend_(backend) {}

TelescopeControl::~TelescopeControl() {
    if (link_) link_->onChange(nullptr);
}

bool TelescopeControl::takeKey(Machine& machine, const KeyEvent& key) {
    if (key.character != 0) return false;
    // Past this check both keys can rely on link_, which goToSelection uses without testing it.
    if (!link_ && (key.scanCode == kStopScanCode || key.scanCode == kGoToScanCode)) {
        tell("The telescope is not connected: " + whyNot_ + ".");
        return true;
    }
    if (key.scanCode == kStopScanCode) {
        link_->abort();
        // With no target name, refresh stays silent about how the stopped slew ends.
        goingTo_.clear();
        tell("The telescope is stopped.");
        return true;
    }
    if (key.scanCode == kGoToScanCode) {
        goToSelection(machine);
        return true;
    }
    return false;
}

void TelescopeControl::goToSelection(Machine& machine) {
    if (!link_->connected()) {
        tell("The telescope is not connected.");
        return;
    }
    if (!state_.crosshair.selecting) {
        tell("Ctrl+Insert sends the telescope to the star under the crosshairs: press C on the chart first.");
        return;
    }
    const Selection selection = SelectionAt(state_.plotted, state_.crosshair.crosshairX, state_.crosshair.crosshairY,
                                            &state_.overlays.plottedObjects());
    // One instant serves both the target's place and the altitude test below, so the two agree.
    const SkyInstant now = InstantNow();
    GoToTarget target;
    if (selection.object) {
        // A plotted object comes before a star; entry 0 means that no star was found either.
        target = ObjectTarget(*selection.object, state_.values, now);
    } else if (selection.entry != 0) {
        const StarRecord& star = state_.stars[state_.plotted.entry(selection.entry).starIndex];
        target = StarTarget(star, StarName(star.code), now);
    } else {
        tell("No star is plotted on this chart.");
        return;
    }
    std::string line;
    // An altitude of exactly 0 is refused too.
    if (AltitudeFor(target.place, state_.values, now) <= 0) {
        line = target.name + " is below the horizon now: the telescope stays where it is.";
    } else {
        link_->slewTo(target.place);
        goingTo_ = target.name;
        line = "The telescope goes to " + target.name + (target.approximate ? " (its place from STARS.DAT)." : ".");
    }
    tell(line);
    // The name screen says it under the name.
    if (machine.video.mode == VideoMode::Text) {
        WriteLineEnd(machine);
        WriteText(machine, line);
        WriteLineEnd(machine);
    }
}

void TelescopeControl::refresh(Machine& machine) {
    if (!link_) return;
    link_->drain();
    // Stays empty when the connection is lost, no pointing is known or the screen is in text mode,
    // which takes an old reticle off the layer.
    std::optional<PagePoint> reticle;
    if (!link_->connected()) {
        if (!toldLost_) {
            toldLost_ = true;
            tell("The connection to the telescope was lost; starchart goes on without it.");
        }
    } else if (const std::optional<PlaceOfDate> pointing = link_->pointing();
               pointing && machine.video.mode == VideoMode::Graphics) {
        reticle = ReticleOnChart(state_.geometry, state_.values, *pointing);
    }
    const SlewState slew = link_->slewState();
    // Only a change is announced: Arrived seen on two refreshes running is told once.
    if (slew != lastSlew_ && !goingTo_.empty()) {
        if (slew == SlewState::Arrived) tell("The telescope is at " + goingTo_ + ".");
        if (slew == SlewState::Failed) tell("The telescope did not get to " + goingTo_ + ".");
    }
    lastSlew_ = slew;
    // The screen is touched only when the reticle differs, so a still telescope causes no
    // redrawing from here.
    if (reticle != machine.video.layer.reticle) {
        machine.video.layer.reticle = reticle;
        machine.touch();
    }
}

}  // namespace starchart
