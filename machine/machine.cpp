#include "machine/machine.h"

#include <algorithm>
#include <type_traits>

#include "machine/extra_keys.h"
#include "machine/program_end.h"

namespace starchart {

namespace {

// The basic keyboard read drops extended keys above 84h (F11, F12, Ctrl+Up, ...), so they
// never reach the program; a key with neither character nor scan code is no key at all.
// That leaves them free as extra keys (FAITHFUL.md, "Extra keys").
bool ReachesProgram(const KeyEvent& key) {
    return key.character != 0 || (key.scanCode != 0 && key.scanCode <= kHighestBasicScanCode);
}

// The wheel's notches kept at most: a spin that outruns the chart is one large step, not a
// backlog.
constexpr int kMostWheelNotches = 64;

}  // namespace

void Machine::present() {
    if (backend_ == nullptr || !screenChanged_) return;
    backend_->present(video);
    screenChanged_ = false;
    lastPresent_ = std::chrono::steady_clock::now();
}

bool Machine::pumpInput(std::chrono::milliseconds timeout) { return pump(timeout, true); }

bool Machine::takeWaitingInput() { return pump(std::chrono::milliseconds(0), false); }

bool Machine::pump(std::chrono::milliseconds timeout, bool countsAsWait) {
    // No one can ever type: the program would wait for ever.
    if (backend_ == nullptr) throw ProgramEnd(ProgramEnd::Kind::Closed, 255);

    if (countsAsWait && emptyWaits_ >= kEmptyWaitsBeforeIdle &&
        std::chrono::steady_clock::now() - firstEmptyWait_ >= idleAfter) {
        timeout = std::max(timeout, kIdleWait);
    }
    if (alarm) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*alarm - clock());
        timeout = std::clamp(left, std::chrono::milliseconds(0), timeout);
    }

    // A polling loop asks every few milliseconds; the screen need not be shown more often
    // than a display frame, but a real wait always shows the latest screen first.
    const auto frame = backend_->minimumFrameInterval();
    if (screenChanged_ && (timeout >= frame || std::chrono::steady_clock::now() - lastPresent_ >= frame)) {
        present();
    }

    std::optional<InputEvent> event = backend_->waitForInput(timeout);
    if (companion != nullptr) {
        if (event) {
            if (const KeyEvent* key = std::get_if<KeyEvent>(&*event); key && companion->takeKey(*this, *key))
                event.reset();
        }
        companion->refresh(*this);
    }
    if (!event) {
        if (countsAsWait && emptyWaits_++ == 0) firstEmptyWait_ = std::chrono::steady_clock::now();
        return false;
    }
    emptyWaits_ = 0;
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, KeyEvent>) {
                if (e.character == 0 && e.scanCode == kNightVisionScanCode) {
                    video.nightVision = !video.nightVision;
                    screenChanged_ = true;
                } else if (ReachesProgram(e)) {
                    keyBuffer.push_back(e);
                } else if (e.character == 0 && IsExtraKeyAboveBasicRead(e.scanCode) &&
                           extraKeys.size() < kMostExtraKeys) {
                    extraKeys.push_back(e.scanCode);
                }
            } else if constexpr (std::is_same_v<E, MouseEvent>) {
                mouse = e;
            } else if constexpr (std::is_same_v<E, WheelEvent>) {
                wheelNotches = std::clamp(wheelNotches + e.notches, -kMostWheelNotches, kMostWheelNotches);
            } else if constexpr (std::is_same_v<E, BreakEvent>) {
                breakRequested = true;
            } else {
                // FAITHFUL.md, "Closing the window ends with 255".
                throw ProgramEnd(ProgramEnd::Kind::Closed, 255);
            }
        },
        *event);
    return true;
}

}  // namespace starchart
