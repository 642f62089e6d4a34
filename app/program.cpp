#include "app/program.h"

#include <iostream>
#include <memory>

#include "app/program_state.h"
#include "machine/console.h"
#include "machine/program_end.h"

namespace starchart {

int RunProgram(Backend& backend, const std::filesystem::path& directory) {
    Machine machine(&backend);
    auto state = std::make_unique<ProgramState>();
    state->directory = directory;
    int exitCode = 0;
    bool runError = false;
    try {
        StartUp(machine, *state);
        RunMainLoop(machine, *state);
    } catch (const ProgramEnd& end) {
        exitCode = end.exitCode();
        runError = end.kind() == ProgramEnd::Kind::RunError;
        if (runError) {
            WriteRunErrorReport(machine, end.report());
            std::cerr << end.report() << '\n';
        }
    }
    machine.present();
    backend.programEnded(machine.video, exitCode, runError);
    return exitCode;
}

}  // namespace starchart
