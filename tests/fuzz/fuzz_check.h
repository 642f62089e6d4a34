#pragma once

// What every fuzz target needs: a check that turns a broken property into a crash the
// fuzzer keeps, with a message that says which property broke.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace starchart::fuzz {

[[noreturn]] inline void PropertyBroken(const char* file, int line, const char* condition, const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    if (!detail.empty()) std::fprintf(stderr, "  %s\n", detail.c_str());
    std::abort();
}

// The text with every byte outside 20h..7Eh as \xNN, for messages.
inline std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0x0F];
        }
    }
    return shown + "'";
}

}  // namespace starchart::fuzz

#define FUZZ_CHECK(condition, detail)                                                                  \
    do {                                                                                               \
        if (!(condition)) ::starchart::fuzz::PropertyBroken(__FILE__, __LINE__, #condition, (detail)); \
    } while (false)
