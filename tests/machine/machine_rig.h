#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "machine/machine.h"
#include "machine/program_end.h"
#include "tests/support/headless_backend.h"

namespace starchart {

// A machine on a scripted headless backend, on the heap: both hold whole screens.
struct MachineRig {
    explicit MachineRig(Script script = {}, bool pointer = false) : backend(std::move(script), pointer) {}
    HeadlessBackend backend;
    Machine machine{&backend};
};

inline std::unique_ptr<MachineRig> MakeRig(Script script = {}, bool pointer = false) {
    return std::make_unique<MachineRig>(std::move(script), pointer);
}

// Runs action and returns how the program ended, or nothing when it went on.
template <typename Action>
std::optional<ProgramEnd> EndingOf(Action&& action) {
    try {
        action();
    } catch (const ProgramEnd& end) {
        return end;
    }
    return std::nullopt;
}

}  // namespace starchart
