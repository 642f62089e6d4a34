/*
 * Checks the conversions between text and numbers in both directions. Parsing gives 0 for any text
 * that is not a number as a whole, so a 0 in the tables stands for a refusal as well as for a true
 * zero. Reals have a narrower range than a double, and FormatFixed keeps twelve significant digits
 * before it rounds. Tables cover the ordinary cases, single checks the limits, and the last test
 * sends formatted numbers back through the parser.
 */
#include "text/number_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace starchart {
namespace {

struct IntegerCase {
    const char* text;
    // The low 16 bits of the number, read as signed: 70000 - 65536 = 4464, and 40000 - 65536 =
    // -25536.
    std::int16_t expected;
};

// Spaces may lead but not follow, and a tab counts as neither. A sign goes before the $ of a
// hexadecimal number, not after it: "-$10" is -16, while "$-1" is refused. Numbers up to
// 2147483647 are still read before being cut to 16 bits, which leaves FFFF, or -1.
TEST(ParseInteger, ReadsWholeNumbersAndRejectsEverythingElse) {
    const IntegerCase cases[] = {
        {"7", 7},
        {"  7", 7},
        {"-7", -7},
        {"+7", 7},
        {"   -12", -12},
        {"007", 7},
        {"$1F", 31},
        {"$1f", 31},
        {"-$10", -16},
        {"$FFFF", -1},
        {"$7FFFFFFF", -1},
        {"32767", 32767},
        {"-32768", -32768},
        {"32768", -32768},
        {"70000", 4464},
        {"40000", -25536},
        {"-70000", -4464},
        {"2147483647", -1},
        {"-$1F", -31},
        {"+$1F", 31},
        {"32766", 32766},
        {"65535", -1},
        {"65536", 0},
        {"65537", 1},
        {"-32769", 32767},
        {"-2147483647", 1},
        {"-0", 0},
        {"$10000", 0},
        // Not whole numbers.
        {"", 0},
        {" ", 0},
        {"7 ", 0},
        {"\t7", 0},
        {"+", 0},
        {"-", 0},
        {"$", 0},
        {"-$", 0},
        {"1.5", 0},
        {"1e3", 0},
        {"12a", 0},
        {"$1G", 0},
        {"- 7", 0},
        {"++7", 0},
        {"2147483648", 0},
        {"-2147483648", 0},
        {"$80000000", 0},
        {"99999999999999999999999", 0},
        {"7\r", 0},
        {"$g", 0},
        {"$-1", 0},
        {"$ 1", 0},
        {"+-7", 0},
    };
    for (const auto& c : cases) {
        // The quotes in the message make empty texts and stray blanks visible when a case fails.
        EXPECT_EQ(ParseInteger(c.text), c.expected) << "text '" << c.text << "'";
    }
}

struct RealCase {
    const char* text;
    double expected;
};

// Digits may be missing on one side of the point, and a lone point reads as 0, but an exponent
// mark needs digits after it. The words "inf" and "nan" and hexadecimal text are refused, although
// the C library's strtod would take them.
TEST(ParseReal, ReadsDecimalNumbersAndRejectsEverythingElse) {
    const RealCase cases[] = {
        {"45.", 45},
        {".5", 0.5},
        {"-.5", -0.5},
        {".", 0},
        {"-.", 0},
        {"5.", 5},
        {"1e3", 1000},
        {"1E3", 1000},
        {"1e1", 10},
        {"1e+3", 1000},
        {"2.5e-1", 0.25},
        {"  -45.5", -45.5},
        {"+0.65", 0.65},
        {"-.04", -0.04},
        {"-.06", -0.06},
        {"9.96", 9.96},
        {"0.1", 0.1},
        {"123456789012", 123456789012.0},
        {".e5", 0},
        {"1e38", 1e38},
        {"00001.5000", 1.5},
        {"+.5", 0.5},
        {"5.e3", 5000},
        {"1e+5", 100000},
        {"05E-1", 0.5},
        {" +5", 5},
        {"1e-0", 1},
        {"1e0063", 0},
        // Not numbers.
        {"", 0},
        {" ", 0},
        {"12 ", 0},
        {"1.2.3", 0},
        {"1,5", 0},
        {"5e", 0},
        {"5e+", 0},
        {"e5", 0},
        {"-", 0},
        {"+", 0},
        {"\t1", 0},
        {"1 2", 0},
        {"1e63", 0},
        {"1e64", 0},
        {"1e-64", 0},
        {"1e999999999999", 0},
        {"--1", 0},
        {"9e38", 0},
        {"1.8e38", 0},
        {"0x10", 0},
        {"inf", 0},
        {"nan", 0},
        {"1E", 0},
        {"+ 5", 0},
        {"5 e3", 0},
        {"5e 3", 0},
        {"e", 0},
        {"   ", 0},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ compares doubles without tolerance, so the parser must reach the very double
        // the compiler makes of the literal.
        EXPECT_EQ(ParseReal(c.text), c.expected) << "text '" << c.text << "'";
    }
}

TEST(ParseReal, KeepsTheRealRangeAndGivesNoNegativeZero) {
    // The largest real is (2 - 2^-39) * 2^126 = 1.7014118346031449e38; 2^-128 the smallest.
    EXPECT_EQ(ParseReal("1.7e38"), 1.7e38);
    EXPECT_EQ(ParseReal("-1.7e38"), -1.7e38);
    // This value and the next enclose the upper limit of about 1.70141183460e38: ten decimals
    // ending in 46 are still in range, ending in 47 they are not. The long integers below repeat
    // the check without an exponent.
    EXPECT_EQ(ParseReal("1.7014118346e38"), 1.7014118346e38);
    EXPECT_EQ(ParseReal("1.7014118347e38"), 0);
    EXPECT_EQ(ParseReal("170141183470000000000000000000000000000"), 0);
    EXPECT_EQ(ParseReal("170141183460000000000000000000000000000"), 1.7014118346e38);
    // The lower limit 2^-128 is about 2.9387e-39, so 2.94e-39 is kept and 2.93e-39 becomes 0.
    EXPECT_EQ(ParseReal("2.94e-39"), 2.94e-39);
    EXPECT_EQ(ParseReal("2.93e-39"), 0);
    EXPECT_EQ(ParseReal("1e-63"), 0);
    // The range applies to the finished value, not to its parts: the 1 stands in the fiftieth
    // decimal place, and 63 - 50 leaves 1e13.
    EXPECT_EQ(ParseReal("0.00000000000000000000000000000000000000000000000001e63"), 1e13);

    for (const char* zero : {"-0", "-0.0", "-.", "-0e5", "-1e-50", "-1e-63"}) {
        const double value = ParseReal(zero);
        EXPECT_EQ(value, 0) << zero;
        // Needed beside the comparison above, because -0.0 == 0 holds and would hide the sign. The
        // texts cover both written zeros and negative numbers too small to keep.
        EXPECT_FALSE(std::signbit(value)) << zero;
    }
}

TEST(ParseReal, ConvertsExactlyEvenWithManyDigits) {
    // The nearest double to the decimal text, as the compiler reads the same literal.
    EXPECT_EQ(ParseReal("0.1234567890123456789"), 0.1234567890123456789);
    EXPECT_EQ(ParseReal("89.99999999999999999999"), 89.99999999999999999999);
    // This is exactly 1 + 2^-53, halfway between 1 and the next double. Digits lost on the way
    // could turn the tie, so it tests that they all count.
    EXPECT_EQ(ParseReal("1.00000000000000011102230246251565404236316680908203125"),
              1.00000000000000011102230246251565404236316680908203125);
    EXPECT_EQ(ParseReal("123.456e-2"), 1.23456);
    // Leading zeros must not use up any limit on the number of digits.
    EXPECT_EQ(ParseReal(std::string(200, '0') + "3.25"), 3.25);
    EXPECT_EQ(ParseReal("0." + std::string(300, '0') + "1e63"), 0);  // 1e-238 is below the range
    EXPECT_EQ(ParseReal("1" + std::string(38, '0')), 1e38);
    EXPECT_EQ(ParseReal("1" + std::string(39, '0')), 0);
}

struct FixedCase {
    double value;
    // A minimum: shorter text is filled with blanks on the left, longer text is never cut. Zero
    // and negative widths add nothing.
    int width;
    int decimals;
    const char* expected;
};

TEST(FormatFixed, CutsToTwelveDigitsThenRoundsHalvesAwayFromZero) {
    const FixedCase cases[] = {
        {45.25, 4, 1, "45.3"},
        {-45.25, 4, 1, "-45.3"},
        {0.25, 1, 1, "0.3"},
        {1.25, 1, 1, "1.3"},
        {-1.25, 1, 1, "-1.3"},
        {7, 4, 1, " 7.0"},
        {-0.04, 4, 1, "-0.0"},
        {-0.06, 4, 1, "-0.1"},
        {0.04, 4, 1, " 0.0"},
        {9.96, 4, 1, "10.0"},
        {99.96, 5, 1, "100.0"},
        {-99.96, 5, 1, "-100.0"},
        {-45.5, 4, 1, "-45.5"},
        {10, 1, 1, "10.0"},
        {0, 4, 1, " 0.0"},
        {-0.0, 4, 1, " 0.0"},
        {0.05, 1, 1, "0.1"},
        {0.049, 1, 1, "0.0"},
        {2.5, 1, 0, "3"},
        {-2.5, 1, 0, "-3"},
        {0.4, 1, 0, "0"},
        {-0.4, 1, 0, "-0"},
        {123.456, 1, 2, "123.46"},
        {123.456, 12, 2, "      123.46"},
        {1.5, 0, 3, "1.500"},
        {1.5, -3, 3, "1.500"},
        {0.001, 1, 1, "0.0"},
        {1e-300, 1, 1, "0.0"},
        {-1e-300, 1, 1, "-0.0"},
        {0.1, 1, 11, "0.10000000000"},
        // Twelve significant digits, cut: the thirteenth never rounds.
        {123456789012.9, 1, 1, "123456789012.0"},
        {0.123456789012999, 1, 11, "0.12345678901"},
        {1.2345678901249, 1, 11, "1.23456789012"},
        {89.99999999999999, 1, 1, "90.0"},
        {2.675, 1, 11, "2.67499999999"},  // the double lies below 2.675
        {1.7e38, 1, 1, "169999999999000000000000000000000000000.0"},
        {-1.7014118346046923e38, 1, 0, "-170141183460000000000000000000000000000"},
        {-1.7014118346e38, 1, 0, "-170141183459000000000000000000000000000"},
        {999999999999.5, 1, 0, "999999999999"},
        {999999999999, 1, 0, "999999999999"},
        {0.999999999999, 1, 11, "1.00000000000"},
        // What the normalisers meet: the cut keeps twelve digits, the rounding may carry.
        {89.99999999999, 4, 1, "90.0"},
        {359.999999999999, 4, 1, "360.0"},
        {359.94999999999, 4, 1, "359.9"},
        {1e-5, 4, 1, " 0.0"},
        {-1e-5, 4, 1, "-0.0"},
        {-0.05, 4, 1, "-0.1"},  // the double lies above -0.05
        {99.95, 5, 1, "100.0"},
        {9.95, 1, 0, "10"},
        {0.0499999999999, 4, 1, " 0.0"},
        {-90, 4, 1, "-90.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.expected)
            << c.value << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST(FormatFixed, RoundsTheExactHalvesOfEveryDecimalPlace) {
    // x.5 units in the last place, exact in base 2, for one to four decimals.
    EXPECT_EQ(FormatFixed(0.125, 1, 2), "0.13");
    // The negative half goes to -0.13, away from zero. Rounding halves to the even digit would
    // give -0.12, and rounding them upwards would as well.
    EXPECT_EQ(FormatFixed(-0.125, 1, 2), "-0.13");
    EXPECT_EQ(FormatFixed(0.0625, 1, 3), "0.063");
    EXPECT_EQ(FormatFixed(0.03125, 1, 4), "0.0313");
    EXPECT_EQ(FormatFixed(359.75, 1, 1), "359.8");
}

TEST(FormatFixed, SurvivesDecimalsOutsideItsRangeAndNonFiniteValues) {
    // Negative decimals count as 0, so 1.5 rounds to 2.
    EXPECT_EQ(FormatFixed(1.5, 1, -2), "2");
    // Decimals stop at 11, which with one digit before the point makes the twelve that are kept.
    EXPECT_EQ(FormatFixed(1.5, 1, 40), "1.50000000000");
    // The width holds for words too: three letters get one blank in front.
    EXPECT_EQ(FormatFixed(INFINITY, 4, 1), " INF");
    EXPECT_EQ(FormatFixed(-INFINITY, 1, 1), "-INF");
    EXPECT_EQ(FormatFixed(NAN, 1, 1), "NAN");
}

TEST(FormatInteger, WritesTheDigitsWithoutBlanks) {
    EXPECT_EQ(FormatInteger(5), "5");
    EXPECT_EQ(FormatInteger(-5), "-5");
    EXPECT_EQ(FormatInteger(0), "0");
    // The smallest 16-bit value has no positive counterpart in 16 bits, so its sign cannot simply
    // be dropped in that type.
    EXPECT_EQ(FormatInteger(-32768), "-32768");
    // This is 2^31, one more than a signed 32-bit integer holds, so the parameter must be wider
    // than that.
    EXPECT_EQ(FormatInteger(2147483648LL), "2147483648");
}

TEST(NumberConversions, FormattedNumbersReadBack) {
    // None of these values has more than one decimal, so formatting with one loses nothing and the
    // comparison can be exact.
    for (double value : {0.0, 45.5, -45.5, 359.9, -89.9, 1234.5, 0.1}) {
        EXPECT_EQ(ParseReal(FormatFixed(value, 1, 1)), value) << value;
    }
}

}  // namespace
}  // namespace starchart
