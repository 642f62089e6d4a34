#pragma once

#include <filesystem>

#include "machine/machine.h"
#include "options/start_settings.h"

namespace starchart {

// Runs the whole program on a backend, with STARS.DAT and SETUP in directory, and returns
// its exit code: 0 after "quit", the run-time error number after a failed file operation,
// 255 after Ctrl-Break or a closed window. A run-time error report is written at the
// cursor and on standard error. The start settings are typed into the setup's fields once
// SETUP is loaded at start-up; the chart starts with the overlays they ask for.
int RunProgram(Backend& backend, const std::filesystem::path& directory, const StartSettings& start = {});

}  // namespace starchart
