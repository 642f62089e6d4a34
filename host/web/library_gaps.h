// Included ahead of every file of the web build. Emscripten 3.1.6's C++ library predates two
// things the program uses: std::bit_cast (its compiler has it built in) and <charconv> for
// floating point. The C library underneath has exact printf and correctly rounded strtod,
// which give the same results.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#ifndef __cpp_lib_to_chars
namespace std {

namespace web_library_gaps {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How far [first, last) holds a number in the form fmt allows: an optional minus, digits
// with an optional point, and (unless fixed) an optional exponent; "inf", "infinity" and
// "nan" in any case. 0 when it holds none.
inline std::size_t NumberLength(const char* first, const char* last, chars_format fmt) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    for (const char* word : {"infinity", "inf", "nan"}) {
        const char* q = p;
        const char* w = word;
        while (*w != 0 && q != last && (*q | 0x20) == *w) ++q, ++w;
        if (*w == 0) return static_cast<std::size_t>(q - first);
    }
    bool digits = false;
    while (p != last && IsDigit(*p)) ++p, digits = true;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) ++p, digits = true;
    }
    if (!digits) return 0;
    const bool mayHaveExponent = (fmt & chars_format::scientific) == chars_format::scientific;
    const bool needsExponent = fmt == chars_format::scientific;
    if (mayHaveExponent && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            return static_cast<std::size_t>(q - first);
        }
    }
    return needsExponent ? 0 : static_cast<std::size_t>(p - first);
}

}  // namespace web_library_gaps

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    const std::size_t length = web_library_gaps::NumberLength(first, last, fmt);
    if (length == 0) return {first, errc::invalid_argument};
    const std::string text(first, length);
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    if (read == HUGE_VAL || read == -HUGE_VAL) {
        if (text.find_first_of("iI") == std::string::npos) return {first + length, errc::result_out_of_range};
    }
    value = read;
    return {first + length, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
    const char* form = fmt == chars_format::scientific ? "%.*e" : fmt == chars_format::fixed ? "%.*f" : "%.*g";
    const std::size_t room = static_cast<std::size_t>(last - first);
    const int length = std::snprintf(nullptr, 0, form, precision, value);
    if (length < 0 || static_cast<std::size_t>(length) > room) return {last, errc::value_too_large};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), form, precision, value);
    text.pop_back();
    char* out = first;
    for (const char c : text) *out++ = c;
    return {out, errc{}};
}

// The shortest text that reads back as the same value.
inline to_chars_result to_chars(char* first, char* last, double value) {
    for (int precision = 1; precision < 17; ++precision) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) return to_chars(first, last, value, chars_format::general, precision);
    }
    return to_chars(first, last, value, chars_format::general, 17);
}

}  // namespace std
#endif
