#include "text/number_conversions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace starchart {

namespace {

constexpr std::uint64_t kLargestWholeMagnitude = 2147483647;

// The reals the program was made for have a 40-bit mantissa and a binary exponent of
// -128..126, so their range runs from 2^-128 to (2 - 2^-39) * 2^126.
const double kLargestReal = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);  // 1.7014118346e38
const double kSmallestReal = std::ldexp(1.0, -128);                       // 2.9387358771e-39
constexpr int kLargestPowerOfTen = 63;

// Twelve significant digits are what a real holds; FormatFixed never writes more.
constexpr int kSignificantDigits = 12;
constexpr int kMostDecimals = 11;

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    return value < base ? value : -1;
}

std::size_t SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

// The significant decimal digits of a finite, non-negative value, exactly, each as 0-9:
// value = 0.d0 d1 d2 ... * 10^(order + 1), with d0 != 0 unless value is 0.
struct DecimalDigits {
    std::array<std::uint8_t, kSignificantDigits> digits{};
    int order = 0;  // the power of ten of d0
};

DecimalDigits FirstTwelveDigits(double magnitude) {
    DecimalDigits result;
    if (magnitude == 0) return result;
    // The exact expansion of a double has at most 767 significant digits; printing all of
    // them exactly means the twelfth digit is cut, never rounded by the printing.
    std::array<char, 800> buffer;
    const auto printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::scientific, 770);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(printed.ptr - buffer.data()));
    const std::size_t exponentAt = text.find('e');
    int next = 0;
    for (std::size_t i = 0; i < exponentAt && next < kSignificantDigits; ++i) {
        if (IsDecimalDigit(text[i]))
            result.digits[static_cast<std::size_t>(next++)] = static_cast<std::uint8_t>(text[i] - '0');
    }
    std::string_view exponent = text.substr(exponentAt + 1);
    if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.order);
    return result;
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

}  // namespace

std::int16_t ParseInteger(std::string_view text) {
    std::size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    if (i == text.size()) return 0;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) return 0;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > kLargestWholeMagnitude) return 0;
    }
    // Only the low 16 bits are kept, in two's complement: 70000 gives 4464.
    const std::uint64_t bits = negative ? (0 - magnitude) : magnitude;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xFFFF));
}

double ParseReal(std::string_view text) {
    std::size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    const std::size_t integerStart = i;
    while (i < text.size() && IsDecimalDigit(text[i])) ++i;
    const std::string_view integerDigits = text.substr(integerStart, i - integerStart);
    std::string_view fractionDigits;
    bool hasPoint = false;
    if (i < text.size() && text[i] == '.') {
        hasPoint = true;
        const std::size_t fractionStart = ++i;
        while (i < text.size() && IsDecimalDigit(text[i])) ++i;
        fractionDigits = text.substr(fractionStart, i - fractionStart);
    }
    if (integerDigits.empty() && !hasPoint) return 0;

    int powerOfTen = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativePower = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativePower = text[i++] == '-';
        if (i == text.size() || !IsDecimalDigit(text[i])) return 0;
        for (; i < text.size() && IsDecimalDigit(text[i]); ++i) {
            powerOfTen = std::min(powerOfTen * 10 + (text[i] - '0'), 10 * kLargestPowerOfTen);
        }
        if (negativePower) powerOfTen = -powerOfTen;
    }
    if (i != text.size() || std::abs(powerOfTen) > kLargestPowerOfTen) return 0;

    std::string digits;
    digits.reserve(integerDigits.size() + fractionDigits.size() + 8);
    digits.append(integerDigits).append(fractionDigits);
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return 0;  // also "-0": no negative zero
    // The power of ten of the first significant digit decides the range before any
    // conversion, so that the conversion itself can never leave the range of a double.
    const long long order = static_cast<long long>(integerDigits.size()) - 1 - static_cast<long long>(firstNonZero) +
                            powerOfTen;
    if (order > 38 || order < -40) return 0;  // above 1e39 not a number; below 1e-40 it is 0

    // The digits as one whole number scaled by a power of ten, converted exactly.
    digits.erase(0, firstNonZero);
    digits += 'e';
    digits += std::to_string(static_cast<long long>(powerOfTen) - static_cast<long long>(fractionDigits.size()));
    double magnitude = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (magnitude > kLargestReal || magnitude < kSmallestReal) return 0;
    return negative ? -magnitude : magnitude;
}

std::string FormatInteger(long long value) { return std::to_string(value); }

std::string FormatFixed(double value, int width, int decimals) {
    decimals = std::clamp(decimals, 0, kMostDecimals);
    std::string text;
    if (!std::isfinite(value)) {
        text = NonFiniteText(value);
    } else {
        const DecimalDigits twelve = FirstTwelveDigits(std::fabs(value));
        // kept: the digits from the first significant one down to the last decimal, that is
        // the value times 10^decimals as a whole number; the digit after them decides rounding.
        const int keptCount = twelve.order + 1 + decimals;
        auto digitAt = [&](int index) -> char {
            return index >= 0 && index < kSignificantDigits
                       ? static_cast<char>('0' + twelve.digits[static_cast<std::size_t>(index)])
                       : '0';
        };
        std::string kept;
        for (int index = 0; index < keptCount; ++index) kept += digitAt(index);
        if (digitAt(keptCount) >= '5' && keptCount >= 0) {
            int at = static_cast<int>(kept.size()) - 1;
            while (at >= 0 && kept[static_cast<std::size_t>(at)] == '9') kept[static_cast<std::size_t>(at--)] = '0';
            if (at >= 0) ++kept[static_cast<std::size_t>(at)];
            else kept.insert(kept.begin(), '1');  // 9.96 becomes 10.0
        }
        if (kept.size() < static_cast<std::size_t>(decimals) + 1) {
            kept.insert(0, static_cast<std::size_t>(decimals) + 1 - kept.size(), '0');
        }
        const std::size_t integerLength = kept.size() - static_cast<std::size_t>(decimals);
        std::size_t integerStart = kept.find_first_not_of('0');
        if (integerStart == std::string::npos || integerStart >= integerLength) integerStart = integerLength - 1;

        if (value < 0) text += '-';  // also when every digit is 0: -0.04 gives "-0.0"
        text.append(kept, integerStart, integerLength - integerStart);
        if (decimals > 0) {
            text += '.';
            text.append(kept, integerLength, std::string::npos);
        }
    }
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

}  // namespace starchart
