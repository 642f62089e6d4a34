#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "options/start_settings.h"

namespace starchart {

// The start-up options of a page's address, each taken or refused on its own: a link with
// one option the program cannot use (a misspelt place, an option it does not have, one that
// contradicts an earlier one) starts the program with the others.
struct AddressOptions {
    StartSettings settings;
    // One line for each option not used, naming it and saying why, in the address's order.
    std::vector<std::string> refused;
};

// Reads the query of the page's address (index.html?lat=48.85&now) with the options the
// programs take on their command line, in the order given: each option is taken together
// with those before it that were taken, or else refused.
AddressOptions ResolveAddressOptions(std::string_view query);

}  // namespace starchart
