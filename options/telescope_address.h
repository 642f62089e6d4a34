#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace starchart {

// Where an INDI server is: --telescope HOST[:PORT].
struct TelescopeAddress {
    std::string host;
    unsigned port = 7624;  // INDI's own
};

// HOST, HOST:PORT or [IPv6]:PORT; nothing when the text is none of these.
std::optional<TelescopeAddress> ParseTelescopeAddress(std::string_view text);

}  // namespace starchart
