// The four number conversions on any text and any value. The first byte picks what is
// tried on the rest:
//   0  ParseInteger on any text, against the rules read by the C library; FormatInteger back
//   1  ParseReal on any text, against the rules read by the C library
//   2  FormatFixed of a value a setup field can hold, read back by ParseReal to within half
//      a unit of the last place
//   3  FormatFixed of any value with any width and number of decimals: its form, and the
//      value read back to within half a unit of the last place plus the twelve-digit cut

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "text/number_conversions.h"

namespace starchart::fuzz {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

std::string Text(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A whole number by the rules: blanks, a sign, decimal digits or "$" and hex digits, the end;
// a magnitude above 2147483647 is none.
std::optional<long long> WholeNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    const std::string digits(text.substr(i));
    if (digits.empty()) return std::nullopt;
    for (const char c : digits) {
        if (base == 10 ? !IsDigit(c) : !IsHexDigit(c)) return std::nullopt;
    }
    errno = 0;
    const unsigned long long magnitude = std::strtoull(digits.c_str(), nullptr, base);
    if (errno == ERANGE || magnitude > 2147483647ull) return std::nullopt;
    return negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
}

void CheckParseInteger(std::string_view text) {
    const std::optional<long long> whole = WholeNumber(text);
    const auto expected = static_cast<std::int16_t>(static_cast<std::uint16_t>((whole ? *whole : 0) & 0xFFFF));
    const std::int16_t actual = ParseInteger(text);
    FUZZ_CHECK(actual == expected,
               QuotedBytes(text) + " gave " + std::to_string(actual) + " instead of " + std::to_string(expected));
    const std::string written = FormatInteger(actual);
    FUZZ_CHECK(ParseInteger(written) == actual, std::to_string(actual) + " written as " + QuotedBytes(written));
}

// The value of a decimal number by the rules (blanks, sign, digits with an optional point,
// an exponent -63..63, the end), read by strtod, or none when the text is not one. The range
// limits are applied by the caller.
std::optional<double> DecimalNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return std::nullopt;
    const std::size_t start = i;
    if (text[i] == '+' || text[i] == '-') ++i;
    bool anyDigit = false;
    bool anyNonZero = false;
    auto digits = [&] {
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            anyDigit = true;
            anyNonZero = anyNonZero || text[i] != '0';
        }
    };
    digits();
    bool point = false;
    if (i < text.size() && text[i] == '.') {
        point = true;
        ++i;
        digits();
    }
    if (!anyDigit && !point) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exponentStart = i;
        long power = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) power = std::min(power * 10 + (text[i] - '0'), 1000L);
        if (i == exponentStart || power > 63) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    if (!anyNonZero) return 0.0;  // "." and "-0.0" among them: never a negative zero
    return std::strtod(std::string(text.substr(start)).c_str(), nullptr);
}

void CheckParseReal(std::string_view text) {
    const double largest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
    const double smallest = std::ldexp(1.0, -128);
    double expected = 0;
    if (const std::optional<double> number = DecimalNumber(text)) {
        const double magnitude = std::fabs(*number);
        if (magnitude <= largest && magnitude >= smallest) expected = *number;
    }
    const double actual = ParseReal(text);
    FUZZ_CHECK(std::memcmp(&actual, &expected, sizeof actual) == 0,
               QuotedBytes(text) + " gave " + Text(actual) + " instead of " + Text(expected));
}

// A value from eight bytes, taken as it is when it lies in [low, high] (below high when
// high is open), else spread over that range.
double ValueIn(const std::uint8_t* bytes, double low, double high, bool highOpen) {
    double raw = 0;
    std::memcpy(&raw, bytes, sizeof raw);
    if (std::isfinite(raw) && raw >= low && (highOpen ? raw < high : raw <= high)) return raw;
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes, sizeof bits);
    // Every tenth input a multiple of 0.05, where the rounding is decided by a half.
    if (bits % 10 == 0) {
        const double steps = std::floor((high - low) / 0.05);
        const double value = low + 0.05 * static_cast<double>((bits >> 8) % static_cast<std::uint64_t>(steps + 1));
        if (value >= low && (highOpen ? value < high : value <= high)) return value;
    }
    const double value = low + (high - low) * std::ldexp(static_cast<double>(bits >> 11), -53);
    return highOpen && value >= high ? low : value;
}

void CheckSetupValue(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return;
    struct Field {
        const char* name;
        double low, high;
        bool highOpen;
        int width;
        std::size_t capacity;
    };
    static constexpr Field kFields[] = {
        {"latitude", -90, 90, false, 4, 4}, {"longitude", 0, 360, true, 5, 5}, {"azimuth", 0, 360, true, 4, 5},
        {"altitude", 0, 90, false, 4, 4},   {"zoom", 0.1, 10, false, 4, 4},
    };
    const Field& field = kFields[data[0] % 5];
    const double value = ValueIn(data + 1, field.low, field.high, field.highOpen);
    const std::string text = FormatFixed(value, field.width, 1);
    const auto detail = [&] { return std::string(field.name) + " " + Text(value) + " written " + QuotedBytes(text); };

    const std::size_t start = text.find_first_not_of(' ');
    FUZZ_CHECK(text.size() >= static_cast<std::size_t>(field.width) && start != std::string::npos, detail());
    const std::string_view body = std::string_view(text).substr(start);
    const std::size_t point = body.find('.');
    FUZZ_CHECK(point != std::string_view::npos && point + 2 == body.size(), detail());
    FUZZ_CHECK(std::fabs(ParseReal(text) - value) <= 0.05 + 1e-9, detail());
    // Only a negative latitude of ten degrees or more outgrows its field, by its decimal.
    if (text.size() > field.capacity) {
        FUZZ_CHECK(field.capacity == 4 && value <= -9.95 && text.size() == 5, detail());
    }
}

void CheckAnyValue(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const int width = static_cast<std::int8_t>(data[8]);
    const int decimals = data[9] % 12;
    const std::string text = FormatFixed(value, width, decimals);
    const auto detail = [&] {
        return Text(value) + " width " + std::to_string(width) + " decimals " + std::to_string(decimals) + " written " +
               QuotedBytes(text);
    };
    FUZZ_CHECK(width <= 0 || text.size() >= static_cast<std::size_t>(width), detail());
    if (!std::isfinite(value)) return;

    // Blanks, "-" for a value below zero, the integer part without leading zeros, then the
    // point and exactly that many decimals.
    std::string_view body = std::string_view(text).substr(text.find_first_not_of(' '));
    FUZZ_CHECK((body.front() == '-') == (value < 0), detail());
    if (body.front() == '-') body.remove_prefix(1);
    const std::size_t integerLength = decimals > 0 ? body.find('.') : body.size();
    FUZZ_CHECK(integerLength != std::string_view::npos && integerLength >= 1 &&
                   (integerLength == 1 || body.front() != '0'),
               detail());
    for (std::size_t i = 0; i < body.size(); ++i) {
        FUZZ_CHECK(i == integerLength ? body[i] == '.' : IsDigit(body[i]), detail());
    }
    FUZZ_CHECK(decimals == 0 || body.size() == integerLength + 1 + static_cast<std::size_t>(decimals), detail());

    // Read back within the reals' range: half a unit of the last decimal, plus what cutting
    // after twelve significant digits takes away.
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e37) return;
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    const double cut = magnitude > 0 ? std::pow(10.0, std::floor(std::log10(magnitude)) - 11) : 0;
    const double tolerance = (halfUnit + cut) * (1 + 1e-9) + magnitude * 1e-15;
    FUZZ_CHECK(std::fabs(ParseReal(text) - value) <= tolerance, detail() + " read back as " + Text(ParseReal(text)));
}

}  // namespace
}  // namespace starchart::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace starchart::fuzz;
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: CheckParseInteger(text); break;
        case 1: CheckParseReal(text); break;
        case 2: CheckSetupValue(data + 1, size - 1); break;
        default: CheckAnyValue(data + 1, size - 1); break;
    }
    return 0;
}
