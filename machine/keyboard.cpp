#include "machine/keyboard.h"

#include <chrono>

#include "machine/console.h"
#include "machine/program_end.h"

namespace starchart {

namespace {
// A blocking read sleeps in the backend; it wakes now and then only to wait again.
constexpr auto kKeyWait = std::chrono::milliseconds(1000);
}  // namespace

std::uint8_t ReadKeystroke(Machine& machine) {
    CheckBreak(machine);
    if (machine.pendingScanCode != 0) {
        const std::uint8_t scanCode = machine.pendingScanCode;
        machine.pendingScanCode = 0;
        return scanCode;
    }
    while (machine.keyBuffer.empty()) {
        machine.pumpInput(kKeyWait);
        CheckBreak(machine);
    }
    const KeyEvent key = machine.keyBuffer.front();
    machine.keyBuffer.pop_front();
    if (key.character == 0) machine.pendingScanCode = key.scanCode;
    return key.character;
}

bool IsKeyWaiting(Machine& machine) {
    if (machine.pendingScanCode != 0 || !machine.keyBuffer.empty()) return true;
    machine.pumpInput(std::chrono::milliseconds(0));
    return !machine.keyBuffer.empty();
}

void CheckBreak(Machine& machine) {
    if (!machine.breakRequested) return;
    machine.breakRequested = false;  // the "^C" below is written once, not checked again
    machine.keyBuffer.clear();
    machine.pendingScanCode = 0;
    WriteText(machine, "^C");
    WriteLineEnd(machine);
    throw ProgramEnd(ProgramEnd::Kind::Break, 255);
}

void TakeInterruptions(Machine& machine) {
    if (machine.backend() == nullptr) return;
    while (machine.takeWaitingInput()) {
    }
    CheckBreak(machine);
}

}  // namespace starchart
