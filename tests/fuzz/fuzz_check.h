#pragma once

// What every fuzz target needs: a check that turns a broken property into a crash the
// fuzzer keeps, with a message that says which property broke.

#include <cstdio>
#include <cstdlib>
#include <string>

// Messages show the texts they name as QuotedBytes does.
#include "text/quoted_bytes.h"

namespace starchart::fuzz {

[[noreturn]] inline void PropertyBroken(const char* file, int line, const char* condition, const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    if (!detail.empty()) std::fprintf(stderr, "  %s\n", detail.c_str());
    std::abort();
}

}  // namespace starchart::fuzz

#define FUZZ_CHECK(condition, detail)                                                                  \
    do {                                                                                               \
        if (!(condition)) ::starchart::fuzz::PropertyBroken(__FILE__, __LINE__, #condition, (detail)); \
    } while (false)
