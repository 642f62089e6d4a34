// starchart on a web page: the same program, run again each time the page asks for it
// (after it ended, or when the user opened a file of their own). It reads STARS.DAT and
// SETUP from its directory in the browser, which the page fills; the page's address gives
// the start-up options (index.html?lat=48.85&lon=2.35&now).

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/program.h"
#include "host/web/page_query.h"
#include "host/web/web_backend.h"
#include "options/start_options.h"
#include "options/start_settings.h"

namespace {

// The options of the page's address, checked; a link with options the program cannot use
// says so on the page and starts the program without them.
starchart::StartSettings OptionsOfTheAddress(const std::string& query) {
    CLI::App app;
    starchart::StartOptions options;
    starchart::AddStartOptions(app, options);
    starchart::AddLiveOption(app, options);
    const auto takesSeveral = [&app](std::string_view name) {
        const CLI::Option* option = app.get_option_no_throw("--" + std::string(name));
        return option != nullptr && option->get_items_expected_max() > 1;
    };
    const std::vector<std::string> arguments = starchart::QueryArguments(query, takesSeveral);
    try {
        const std::vector<std::string_view> views(arguments.begin(), arguments.end());
        if (const auto error = starchart::ParseArguments(app, views)) throw starchart::StartOptionError{*error};
        return starchart::ResolveStartOptions(options);
    } catch (const starchart::StartOptionError& refused) {
        std::cerr << "The address's options were not used: " << refused.message << '\n';
        return {};
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The page hands over its address's query as the one argument.
    const starchart::StartSettings start = OptionsOfTheAddress(argc > 1 ? argv[1] : "");
    starchart::WebBackend backend;
    for (;;) {
        const auto directory = backend.prepareDirectory();
        starchart::RunProgram(backend, directory, start);
        backend.waitForStartAgain();
    }
}
