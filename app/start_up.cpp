#include <string>

#include "app/program_state.h"
#include "app/start_screen.h"
#include "machine/console.h"
#include "machine/keyboard.h"
#include "machine/mouse.h"
#include "options/start_settings.h"
#include "setup/setup_file.h"

namespace starchart {

namespace {
const std::string kTwentyBlanks(20, ' ');
}  // namespace

void StartUp(Machine& machine, ProgramState& state) {
    state.blankLine = kTwentyBlanks + kTwentyBlanks + kTwentyBlanks + kTwentyBlanks;
    SetTextMode(machine);
    SetTextColours(machine, 6, 0);
    // There is no DOS version to ask here: the mouse is probed whenever the backend has a
    // pointing device, and the reset's answer decides. Asked for no mouse, the program finds
    // none, as on a PC without its driver, and the cursor keys move the crosshairs.
    state.mousePresent = machine.hasPointer() && !state.start.noMouse ? ResetMouse(machine) : 0;
    LoadStarCatalogue(machine, state.directory, state.stars);
    LoadSetup(state.directory / "SETUP", state.fields, state.values, [&] { TakeInterruptions(machine); });
    ApplyStartSettings(state.start, state.stars, state.fields, state.values, &state.told);
    if (machine.backend() != nullptr) {
        for (const std::string& line : state.told) machine.backend()->announce(line);
    }
    state.menuSelection = 1;
}

}  // namespace starchart
