// starchart: the interactive star chart, in a desktop window or, without a display, in the
// terminal. Run as starchart-term it always uses the terminal. It reads STARS.DAT and
// SETUP from the current directory and takes no arguments; installed, it uses its own data
// directory where the current one holds neither file (app/working_directory.h).

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/program.h"
#include "app/working_directory.h"

#ifdef STARCHART_HAVE_SDL
#include "host/sdl/sdl_backend.h"
#endif
#ifdef STARCHART_HAVE_TERMINAL
#include "host/terminal/terminal_backend.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: starchart\n"
    "The star chart takes no arguments. starchart opens a window (a terminal without a\n"
    "display); starchart-term uses the terminal.\n";

// Where the packaged STARS.DAT and SETUP are, from the directory of the installed programs.
constexpr const char* kPackagedDataFromBinary = STARCHART_PACKAGED_DATA_FROM_BINARY;

bool AskedFor(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (AskedFor(argc, argv, "--help")) {
        std::cout << kUsage << starchart::DescribeWorkingDirectory(kPackagedDataFromBinary);
        return 0;
    }
    if (AskedFor(argc, argv, "--version")) {
        std::cout << "starchart " << STARCHART_VERSION << '\n';
        return 0;
    }

    // A write beyond the file size limit (ulimit -f) then fails with EFBIG, and the program
    // reports it as any other failed write, instead of being killed halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "starchart";
    const bool terminalOnly = name == "starchart-term";
    // Before a backend takes the screen, so that a notice about the directory stays readable.
    const std::filesystem::path directory = starchart::EnterWorkingDirectory(kPackagedDataFromBinary, name, std::cerr);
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
    return starchart::RunProgram(*backend, directory);
}
