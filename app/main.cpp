// starchart: the interactive star chart, in a desktop window or, without a display, in the
// terminal. Run as starchart-term it always uses the terminal. It reads STARS.DAT and
// SETUP from the current directory and takes no arguments.

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/program.h"

#ifdef STARCHART_HAVE_SDL
#include "host/sdl/sdl_backend.h"
#endif
#ifdef STARCHART_HAVE_TERMINAL
#include "host/terminal/terminal_backend.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: starchart\n"
    "The star chart reads STARS.DAT and SETUP from the current directory; it takes no arguments.\n"
    "starchart opens a window (a terminal without a display); starchart-term uses the terminal.\n";

bool AskedFor(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (AskedFor(argc, argv, "--help")) {
        std::cout << kUsage;
        return 0;
    }
    if (AskedFor(argc, argv, "--version")) {
        std::cout << "starchart " << STARCHART_VERSION << '\n';
        return 0;
    }

    const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "starchart";
    const bool terminalOnly = name == "starchart-term";
    std::unique_ptr<starchart::Backend> backend;
    std::string reasons;

#ifdef STARCHART_HAVE_SDL
    if (!terminalOnly) {
        std::string whyNot;
        backend = starchart::OpenSdlBackend(whyNot);
        if (!backend) reasons += "\n  window: " + whyNot;
    }
#endif
#ifdef STARCHART_HAVE_TERMINAL
    if (!backend) {
        std::string whyNot;
        if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
            backend = starchart::OpenTerminalBackend(whyNot);
        } else {
            whyNot = "standard input and output are not a terminal";
        }
        if (!backend) reasons += "\n  terminal: " + whyNot;
    }
#endif
    if (!backend) {
#if defined(STARCHART_HAVE_SDL) && defined(STARCHART_HAVE_TERMINAL)
        const char* needs = terminalOnly ? "a terminal" : "a display or a terminal";
#elif defined(STARCHART_HAVE_SDL)
        const char* needs = "a display";
#elif defined(STARCHART_HAVE_TERMINAL)
        const char* needs = "a terminal";
#else
        const char* needs = "a display, but was built without one";
#endif
        if (terminalOnly && reasons.empty()) reasons = "\n  built without the terminal";
        std::cerr << name << ": needs " << needs << " to show the star chart" << reasons << '\n';
        return 1;
    }
    return starchart::RunProgram(*backend, std::filesystem::current_path());
}
