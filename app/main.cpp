// starchart: the interactive star chart, in a desktop window or, without a display, in the
// terminal. Run as starchart-term it always uses the terminal. It reads STARS.DAT and
// SETUP from the current directory, and its options set the setup's fields at start-up;
// installed, it uses its own data directory where the current one holds neither file
// (app/working_directory.h).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/program.h"
#include "app/telescope_control.h"
#include "app/working_directory.h"
#include "options/start_options.h"
#include "options/start_settings.h"
#include "text/quoted_bytes.h"

#ifdef STARCHART_HAVE_SDL
#include "host/sdl/sdl_backend.h"
#endif
#ifdef STARCHART_HAVE_TERMINAL
#include "host/terminal/terminal_backend.h"
#endif

namespace {

// Where the packaged STARS.DAT and SETUP are, from the directory of the installed programs.
constexpr const char* kPackagedDataFromBinary = STARCHART_PACKAGED_DATA_FROM_BINARY;

std::string Usage(const std::string& name, const CLI::App& app) {
    return "Usage: " + name + " [OPTION]...\n" +
           "The star chart. It reads STARS.DAT and SETUP from the current directory. starchart opens a\n"
           "window (the terminal when there is no display); starchart-term always uses the terminal.\n"
           "\n"
           "The options set the setup's fields, as if typed into the menu, right after SETUP is loaded;\n"
           "\"reload setup\" reads SETUP again and drops them, and only \"save setup\" writes them to it.\n"
           "\n"
           "Options:\n" +
           starchart::OptionsHelp(app) +
           "\n"
           "Examples:\n"
           "  " +
           name +
           " --tonight                           tonight's sky here, named, on the chart at once\n"
           "  " +
           name +
           " --tonight --place Paris             tonight's sky over Paris\n"
           "  " +
           name +
           " --place Paris --now                 the sky over Paris now\n"
           "  " +
           name +
           " --place 'Sydney, Australia' --time '2027-01-01 00:30' --find Canopus\n"
           "  " +
           name +
           " --lat 40.7 --lon 74.0W --time 2027-07-04T22:00-04:00 --look 90 30\n"
           "\n"
           "Exit status: 0 after \"quit\"; 2 for options it cannot use; the run-time error's number when\n"
           "a file cannot be read or written (2 file not found, 3 path not found, 5 access denied, ...);\n"
           "255 after Ctrl-Break or a closed window.\n"
           "\n" +
           starchart::DescribeWorkingDirectory(kPackagedDataFromBinary);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "starchart";
    const bool terminalOnly = name == "starchart-term";

    CLI::App app;
    app.set_help_flag();
    bool help = false;
    bool version = false;
    starchart::StartOptions options;
    starchart::AddStartOptions(app, options);
    starchart::AddLiveOption(app, options);
    app.add_flag("--help,-h", help, "show this text")->disable_flag_override();
    app.add_flag("--version", version, "show the program's version")->disable_flag_override();
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    starchart::StartSettings start;
    try {
        if (const auto error = starchart::ParseArguments(app, arguments)) throw starchart::StartOptionError{*error};
        if (help) {
            std::cout << Usage(name, app);
            return 0;
        }
        if (version) {
            std::cout << "starchart " << STARCHART_VERSION << '\n';
            return 0;
        }
        start = starchart::ResolveStartOptions(options);
    } catch (const starchart::StartOptionError& refused) {
        std::cerr << name << ": " << starchart::ShownOnTerminal(refused.message) << " (see " << name << " --help)\n";
        return 2;
    }

    // A write beyond the file size limit (ulimit -f) then fails with EFBIG, and the program
    // reports it as any other failed write, instead of being killed halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    // What the options chose, before a backend takes the screen and again once it gives it
    // back: a terminal's full screen hides what was written before it.
    const auto tell = [&] {
        for (const std::string& line : start.notices)
            std::cerr << name << ": " << starchart::ShownOnTerminal(line) << '\n';
    };
    tell();
    // Before a backend takes the screen, so that a notice about the directory stays readable.
    const std::filesystem::path directory = starchart::EnterWorkingDirectory(kPackagedDataFromBinary, name, std::cerr);
    std::unique_ptr<starchart::TelescopeLink> telescope;
    std::string telescopeWhyNot;
    if (start.telescope) {
        try {
            telescope = starchart::TelescopeLink::Connect(*start.telescope, std::chrono::seconds(5));
        } catch (const starchart::TelescopeError& failed) {
            std::cerr << name << ": --telescope: " << failed.message << "; " << name << " goes on without it\n";
            telescopeWhyNot = failed.message;
        }
    }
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
    // The PC had no standard error: this line comes once the screen is given back.
    std::string notice;
    starchart::CompanionMaker companion;
    if (telescope) {
        companion = [&](const starchart::ProgramState& state) -> std::unique_ptr<starchart::Companion> {
            return std::make_unique<starchart::TelescopeControl>(std::move(telescope), state, *backend);
        };
    } else if (start.telescope) {
        companion = [&](const starchart::ProgramState& state) -> std::unique_ptr<starchart::Companion> {
            return std::make_unique<starchart::TelescopeControl>(telescopeWhyNot, state, *backend);
        };
    }
    const int exitCode = starchart::RunProgram(*backend, directory, start, &notice, companion);
    backend.reset();
    tell();
    for (std::size_t begin = 0; begin < notice.size();) {
        const std::size_t end = std::min(notice.find('\n', begin), notice.size());
        std::cerr << name << ": " << starchart::ShownOnTerminal(notice.substr(begin, end - begin)) << '\n';
        begin = end + 1;
    }
    return exitCode;
}
