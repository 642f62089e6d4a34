/*
 * Builds start settings from a page's query by growing a command line one option at a time. Each
 * candidate is appended to a copy of the arguments accepted so far, and that whole line is parsed
 * and resolved again. Success makes the copy the new base, while failure adds a line to the
 * refusals and leaves the base alone, so of two options that contradict each other the earlier one
 * stands.
 */
#include "app/address_options.h"

#include <optional>
#include <utility>

#include <CLI/CLI.hpp>

#include "host/web/page_query.h"
#include "options/start_options.h"

namespace starchart {

namespace {

// The programs' own parser: whatever option they take, the address takes too.
struct Parser {
    CLI::App app;
    StartOptions options;
    Parser() {
        AddStartOptions(app, options);
        AddLiveOption(app, options);  // the page is interactive: ?live
    }
};

// The settings of these arguments, or why they cannot be used.
std::pair<std::optional<std::string>, StartSettings> Resolve(const std::vector<std::string>& arguments) {
    // A new parser for each attempt keeps the values of a refused one out of the next.
    Parser parser;
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    if (auto error = ParseArguments(parser.app, views)) return {std::move(error), {}};
    try {
        return {std::nullopt, ResolveStartOptions(parser.options)};
    } catch (const StartOptionError& refused) {
        return {refused.message, {}};
    }
}

}  // namespace

AddressOptions ResolveAddressOptions(std::string_view query) {
    const Parser names;
    const auto takesSeveral = [&names](std::string_view name) {
        const CLI::Option* option = names.app.get_option_no_throw("--" + std::string(name));
        return option != nullptr && option->get_items_expected_max() > 1;
    };
    AddressOptions result;
    std::vector<std::string> taken;
    for (const std::vector<std::string>& option : QueryOptions(query, takesSeveral)) {
        if (names.app.get_option_no_throw(option.front()) == nullptr) {
            result.refused.push_back(option.front() + ": no such option");
            continue;
        }
        if (option.front() == "--telescope") {
            result.refused.push_back(
                "--telescope: the page has no telescope, since a page cannot open the "
                "connections an INDI server needs; starchart and starchart-term follow one");
            continue;
        }
        // With --lat 48.85 taken and --now next, the line tried is --lat 48.85 --now.
        std::vector<std::string> arguments = taken;
        arguments.insert(arguments.end(), option.begin(), option.end());
        auto [error, settings] = Resolve(arguments);
        if (error) {
            // Each line starts with the option refused, whichever the reason names first.
            if (error->rfind(option.front(), 0) != 0) error = option.front() + ": " + *error;
            result.refused.push_back(std::move(*error));
            continue;
        }
        taken = std::move(arguments);
        // These settings come from the whole line, so they replace the earlier ones and need no
        // merging; if no option is taken, the defaults remain.
        result.settings = std::move(settings);
    }
    return result;
}

}  // namespace starchart
