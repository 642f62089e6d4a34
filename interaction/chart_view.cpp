#include "interaction/chart_view.h"

#include "interaction/crosshair_mode.h"
#include "interaction/mouse_buttons.h"
#include "machine/keyboard.h"
#include "machine/mouse.h"

namespace starchart {

namespace {

// A blocking read sleeps in the backend; it wakes now and then only to wait again.
constexpr auto kKeyWait = std::chrono::milliseconds(1000);

// Whether extras wait to be taken: an extra key or the wheel, or the live sky's minute.
bool ExtrasWaiting(const Machine& machine) {
    return !machine.extraKeys.empty() || machine.wheelNotches != 0 || machine.alarmDue();
}

void ForgetExtras(Machine& machine) {
    machine.extraKeys.clear();
    machine.wheelNotches = 0;
}

// The live sky's next minute, set as the machine's alarm while the chart view waits.
class AlarmWhileWaiting {
public:
    AlarmWhileWaiting(Machine& machine, ChartViewLook* look) : machine_(machine) {
        if (look != nullptr) machine.alarm = look->nextTick();
    }
    ~AlarmWhileWaiting() { machine_.alarm.reset(); }
    AlarmWhileWaiting(const AlarmWhileWaiting&) = delete;
    AlarmWhileWaiting& operator=(const AlarmWhileWaiting&) = delete;

private:
    Machine& machine_;
};

// With a mouse: waits for all buttons up, then for a key or a left click; a key wins over
// a click at the same time, and a click counts as "C". Without one: the next character.
// With the look-around extras, also returns, with nothing, when extras wait.
std::optional<std::uint8_t> GetChartKey(Machine& machine, CrosshairState& state, bool withMouse, ChartViewLook* look) {
    const AlarmWhileWaiting alarm(machine, look);
    if (!withMouse) {
        if (look == nullptr) return ReadKeystroke(machine);
        CheckBreak(machine);
        for (;;) {
            if (machine.pendingScanCode != 0 || !machine.keyBuffer.empty()) return ReadKeystroke(machine);
            if (ExtrasWaiting(machine)) return std::nullopt;
            // With the live sky the wait lasts until its minute, which the alarm cuts it to.
            machine.pumpInput(machine.alarm ? Machine::kIdleWait : kKeyWait);
            CheckBreak(machine);
        }
    }
    WaitForMouseButtons(machine, state, 0);
    for (;;) {
        ReadMouseButtons(machine, state);
        if (IsKeyWaiting(machine)) return ReadKeystroke(machine);
        if (state.mouseButtons == kLeftButtonAlone) return 'C';
        if (look != nullptr && ExtrasWaiting(machine)) return std::nullopt;
    }
}

// Takes the steps the machine holds (step keys at the front of the key buffer, the extra
// keys, the wheel's notches) and those that have come meanwhile, until something else
// comes or nothing more: a held key that outruns the chart adds up to one change, not a
// backlog of charts. Whether any step changed the fields.
bool TakeWaitingSteps(Machine& machine, ChartViewLook& look) {
    bool changed = false;
    for (;;) {
        while (machine.pendingScanCode == 0 && !machine.keyBuffer.empty()) {
            const KeyEvent next = machine.keyBuffer.front();
            if (next.character != 0 || !look.takesKey(next.scanCode)) break;
            machine.keyBuffer.pop_front();
            changed = look.takeKey(next.scanCode) || changed;
        }
        while (!machine.extraKeys.empty()) {
            const std::uint8_t code = machine.extraKeys.front();
            machine.extraKeys.pop_front();
            if (look.takesKey(code)) changed = look.takeKey(code) || changed;
        }
        for (; machine.wheelNotches > 0; --machine.wheelNotches) changed = look.takeWheelNotch(true) || changed;
        for (; machine.wheelNotches < 0; ++machine.wheelNotches) changed = look.takeWheelNotch(false) || changed;
        // Another key comes next, or the user did something else: that is read as always.
        if (machine.pendingScanCode != 0 || !machine.keyBuffer.empty()) return changed;
        const MouseEvent mouse = machine.mouse;
        if (!machine.takeWaitingInput()) return changed;
        if (!(machine.mouse == mouse) || machine.breakRequested) return changed;
    }
}

}  // namespace

void RunChartView(Machine& machine, CrosshairState& state, std::uint8_t mousePresent, const StarTable& stars,
                  const PlottedTable& plotted, ChartViewOverlays* overlays, ChartViewLook* look) {
    const bool withMouse = mousePresent != 0;
    state.crosshairX = 160;
    state.crosshairY = 100;
    if (withMouse) ResetMouse(machine);
    // Extras that came before the chart was shown were meant for no chart.
    ForgetExtras(machine);
    // A step's chart is shown at once, not at the next poll a frame later: the user waits
    // for it, and steps that come meanwhile add up to the next one.
    const auto redraw = [&] {
        look->redraw(machine);
        machine.present();
        state.crosshairX = 160;
        state.crosshairY = 100;
    };
    // Each character is judged alone: the zero before a scan code matches nothing, and the
    // scan code then counts like a typed letter (right arrow "M", F9 "C"). The overlay keys'
    // and the look-around keys' scan codes match no letter of this view, so behind a zero
    // they are free for extras.
    bool afterZero = false;
    for (;;) {
        const std::optional<std::uint8_t> key = GetChartKey(machine, state, withMouse, look);
        if (!key) {
            if (const auto tick = look->nextTick(); tick && machine.clock() >= *tick) {
                // The chart follows the clock by itself: a polling loop that had gone idle
                // goes on waiting as before.
                const Machine::Idleness idleness = machine.idleness();
                if (look->followClock(machine.clock())) redraw();
                machine.resumeIdleness(idleness);
            }
            if (TakeWaitingSteps(machine, *look)) redraw();
            continue;
        }
        // The zero of a look-around key: its scan code is taken at once, without a round of
        // mouse polling between the two (which would only wait for the buttons to be up).
        if (*key == 0 && look != nullptr && machine.pendingScanCode != 0 && look->takesKey(machine.pendingScanCode)) {
            const std::uint8_t scanCode = ReadKeystroke(machine);
            bool changed = look->takeKey(scanCode);
            changed = TakeWaitingSteps(machine, *look) || changed;
            if (changed) redraw();
            afterZero = false;
            continue;
        }
        const bool overlayKey = afterZero && overlays && overlays->toggleAndRedraw(machine, *key);
        const bool lookKey = !overlayKey && afterZero && look && look->takesKey(*key);
        afterZero = *key == 0;
        if (overlayKey) continue;
        if (lookKey) {
            bool changed = look->takeKey(*key);
            changed = TakeWaitingSteps(machine, *look) || changed;
            if (changed) redraw();
            continue;
        }
        if (*key == 'C' || *key == 'c') {
            state.drawnX = static_cast<std::int16_t>(state.crosshairX - 1);
            state.drawnY = 0;
            RunCrosshairMode(machine, state, mousePresent, stars, plotted,
                             overlays ? &overlays->plottedObjects() : nullptr);
            // Crosshair mode and the name screen take no extras.
            ForgetExtras(machine);
        } else if (*key == 'M' || *key == 'm') {
            if (look != nullptr) look->leave();
            return;
        }
    }
}

}  // namespace starchart
