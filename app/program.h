#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "machine/machine.h"
#include "options/start_settings.h"

namespace starchart {

struct ProgramState;
// Makes what runs beside the program once its state exists (a telescope), or nothing.
using CompanionMaker = std::function<std::unique_ptr<Companion>(const ProgramState& state)>;

// Runs the whole program on a backend, with STARS.DAT and SETUP in directory, and returns
// its exit code: 0 after "quit", the run-time error number after a failed file operation,
// 255 after Ctrl-Break or a closed window. A run-time error report is written at the
// cursor and on standard error. The start settings are typed into the setup's fields once
// SETUP is loaded at start-up, and the chart starts with the overlays they ask for; when they cannot be used (a star to
// find that is not in STARS.DAT or below the horizon), the program ends with exit code 2. notice, when given, receives
// the lines for standard error once the backend has given the screen back: what the settings said once SETUP was
// loaded (the Sun up at its moment), then why a file failed ("STARS.DAT: No such file or directory") or why the
// settings were refused.
int RunProgram(Backend& backend, const std::filesystem::path& directory, const StartSettings& start = {},
               std::string* notice = nullptr, const CompanionMaker& makeCompanion = {});

}  // namespace starchart
