/*
 * Splits the text into host and port and checks both by their characters alone, giving nothing at
 * the first misfit; no name is looked up.
 */
#include "options/telescope_address.h"

#include <charconv>

namespace starchart {

std::optional<TelescopeAddress> ParseTelescopeAddress(std::string_view text) {
    TelescopeAddress address;
    std::string_view host = text;
    std::string_view port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // The brackets are dropped: "[::1]:7625" gives host "::1" and port "7625".
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return std::nullopt;
            port = rest.substr(1);
            if (port.empty()) return std::nullopt;
        }
    } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        // A colon left in the host means an unbracketed IPv6 address, its port ambiguous: "::1"
        // would split into ":" and "1".
        if (port.empty() || host.find(':') != std::string_view::npos) return std::nullopt;
    }
    if (host.empty()) return std::nullopt;
    for (char c : host) {
        const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '-' || c == ':' || c == '_';
        if (!fits) return std::nullopt;
    }
    // Empty here means no port was written, so the default stays.
    if (!port.empty()) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The conversion stops at the first non-digit, so "76x" is caught by end falling short.
        if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
            return std::nullopt;
        address.port = value;
    }
    address.host = std::string(host);
    return address;
}

}  // namespace starchart
