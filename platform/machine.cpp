#include "platform/machine.h"

#include <type_traits>

#include "platform/program_end.h"

namespace starchart {

namespace {
// Polling loops ask for input every few milliseconds; the screen need not be shown more
// often than a display frame.
constexpr auto kFrame = std::chrono::milliseconds(16);
}  // namespace

void Machine::present() {
    if (backend_ == nullptr || !screenChanged_) return;
    backend_->present(video);
    screenChanged_ = false;
    lastPresent_ = std::chrono::steady_clock::now();
}

bool Machine::pumpInput(std::chrono::milliseconds timeout) {
    if (backend_ == nullptr) EndProgram(255);  // no one can ever type: nothing to wait for
    if (screenChanged_ && (timeout >= kFrame || std::chrono::steady_clock::now() - lastPresent_ >= kFrame)) {
        present();
    }
    std::optional<InputEvent> event = backend_->waitForInput(timeout);
    if (!event) return false;
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, KeyEvent>) {
                keyBuffer.push_back(e);
            } else if constexpr (std::is_same_v<E, MouseEvent>) {
                mouse = e;
            } else if constexpr (std::is_same_v<E, BreakEvent>) {
                breakRequested = true;
            } else {
                throw ProgramEnd(ProgramEnd::Kind::Closed, 255);
            }
        },
        *event);
    return true;
}

}  // namespace starchart
