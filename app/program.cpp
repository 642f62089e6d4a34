#include "app/program.h"

#include <iostream>
#include <memory>
#include <new>

#include "app/program_state.h"
#include "machine/code_locations.h"
#include "machine/console.h"
#include "machine/program_end.h"
#include "options/start_settings.h"

namespace starchart {

int RunProgram(Backend& backend, const std::filesystem::path& directory, const StartSettings& start,
               std::string* notice, const CompanionMaker& makeCompanion) {
    Machine machine(&backend);
    machine.video.nightVision = start.nightVision;
    auto state = std::make_unique<ProgramState>();
    state->directory = directory;
    state->start = start;
    state->overlays.set() = start.overlays;
    state->live = start.live;
    const std::unique_ptr<Companion> companion = makeCompanion ? makeCompanion(*state) : nullptr;
    machine.companion = companion.get();
    int exitCode = 0;
    bool runError = false;
    auto report = [&](int number, const std::string& text) {
        exitCode = number;
        runError = true;
        WriteRunErrorReport(machine, text);
        std::cerr << text << '\n';
    };
    std::string afterwards;
    for (const std::string& line : start.notices) backend.announce(line);
    try {
        StartUp(machine, *state);
        RunMainLoop(machine, *state);
    } catch (const StartOptionError& refused) {
        exitCode = 2;
        afterwards = refused.message;
    } catch (const ProgramEnd& end) {
        if (end.kind() == ProgramEnd::Kind::RunError) {
            report(end.exitCode(), end.report());
            // FAITHFUL.md, "The missing file's name on standard error".
            if (end.fileFailure()) afterwards = DescribeFileFailure(*end.fileFailure());
        } else {
            exitCode = end.exitCode();
        }
    } catch (const std::bad_alloc&) {
        // Memory ran out (a catalogue too large for it, most likely): the PC's heap overflow.
        // What was taken is given back by the unwinding, so the report can be written.
        report(kHeapOverflowError, ComposeRunErrorReport(kHeapOverflowError, code_locations::kHeapOverflow));
    }
    machine.companion = nullptr;
    machine.present();
    backend.programEnded(machine.video, exitCode, runError);
    if (notice != nullptr) {
        // What the settings said once SETUP was loaded, then why the run ended so.
        std::string lines;
        for (const std::string& line : state->told) lines += line + '\n';
        *notice = afterwards.empty() && !lines.empty() ? lines.substr(0, lines.size() - 1) : lines + afterwards;
    }
    return exitCode;
}

}  // namespace starchart
