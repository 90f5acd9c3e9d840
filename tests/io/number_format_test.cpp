/*
 * Checks the number writers put_fixed, put_int and put_shortest against the C library. The first
 * two must give the same characters as snprintf, and the third must read back through strtod to
 * the same double. All three write into a caller's buffer of NUMBER_ROOM characters and return the
 * end of the text without relying on a terminator.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "io/number_format.h"

namespace {

// The returned end pointer bounds the string, so padding on the left is part of the comparison.
std::string fixed(double v, int width, int decimals) {
    char out[NUMBER_ROOM];
    return std::string(out, put_fixed(out, v, width, decimals));
}

std::string printf_fixed(double v, int width, int decimals) {
    // The longest text compared here is -DBL_MAX with seven decimals: a sign, 309 digits, the
    // point and 7 decimals make 318 characters, plus the terminator snprintf adds.
    char out[NUMBER_ROOM];
    std::snprintf(out, sizeof out, "%*.*f", width, decimals, v);
    return out;
}

// Both widths and precisions the writers use: the mesh file's "%14.7lf" and
// the dump files' "%15lf".
void expect_as_printf(double v) {
    EXPECT_EQ(fixed(v, 14, 7), printf_fixed(v, 14, 7)) << std::hexfloat << v;
    EXPECT_EQ(fixed(v, 15, 6), printf_fixed(v, 15, 6)) << std::hexfloat << v;
}

TEST(NumberFormat, HardValuesAsPrintf) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {
        0.0, -0.0, 1.5, -1.5, 1e-8, -1e-8, 4.9999999e-8, 5e-8, -5e-8, 1.5e-7, 2.5e-7,
        0.00000005, 0.00000015, 0.00000025, 0.5000000500000001, 1.00000005, 2.00000025,
        0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 0.0000004999999999, 9.99999995, 99999.99999995,
        9999999.99999995, 123456789.123456789, 1234567.0000000496, 0.125, 0.0625, 3.0517578125e-05,
        1e15, 1e16, 9007199254740993.0, 1e22, 1e23, 1e300, -1e300, DBL_MAX, -DBL_MAX, DBL_MIN,
        DBL_TRUE_MIN, -DBL_TRUE_MIN, inf, -inf, nan, -nan, std::ldexp(1.0, -25),
        std::ldexp(3.0, -24), std::ldexp(1.0, -21) * 5, std::nextafter(0.5e-7, 0.0),
        std::nextafter(0.5e-7, 1.0), std::nextafter(2.5e-7, 0.0), std::nextafter(2.5e-7, 1.0)};
    for (double v : values) expect_as_printf(v);
}

// A double with random bits: any exponent, NaN and infinities included.
double random_bits(std::mt19937_64& random) {
    uint64_t bits = random();
    double v;
    // Copying the bytes keeps the bit pattern; a conversion would turn the integer's value into a
    // double instead.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Random bit patterns cover every exponent; scaled integers give many values
// at and next to decimal ties of the seventh and sixth decimal.
TEST(NumberFormat, RandomDoublesAsPrintf) {
    std::mt19937_64 random(12);
    for (int i = 0; i < 200000; ++i) {
        double v = random_bits(random);
        if (!std::isnan(v)) expect_as_printf(v);
        // Gives multiples of 5e-8 from -50 to 50. Three times 5e-8 is 1.5e-7, midway between two
        // seventh decimals. The cast comes before the subtraction because the unsigned remainder
        // would wrap below zero.
        double tie = static_cast<double>(static_cast<int64_t>(random() % 2000000001) - 1000000000) * 5e-8;
        expect_as_printf(tie);
        // Dividing integers by powers of two can give exact ties: 1/256 is 0.00390625, which
        // printf rounds to the even neighbour 0.0039062.
        expect_as_printf(std::ldexp(static_cast<double>(static_cast<int64_t>(random())), -static_cast<int>(random() % 90)));
        expect_as_printf(std::nextafter(tie, 0.0));
    }
}

TEST(NumberFormat, IntegersAsPrintf) {
    // 12345678 and -1234567 just fill the width of 8; longer numbers must widen the field rather
    // than be cut.
    for (long n : {0L, 1L, -1L, 12345678L, 123456789L, -1234567L, -12345678L, 2147483647L, -2147483648L}) {
        char out[NUMBER_ROOM], expected[64];
        std::snprintf(expected, sizeof expected, "%8ld", n);
        EXPECT_EQ(std::string(out, put_int(out, n, 8)), expected);
    }
}

TEST(NumberFormat, ShortestFormReadsBackExactly) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 100000; ++i) {
        double v = random_bits(random);
        // A NaN never compares equal, even to itself, so non-finite patterns are skipped.
        if (!std::isfinite(v)) continue;
        char out[NUMBER_ROOM];
        *put_shortest(out, v) = '\0';
        EXPECT_EQ(std::strtod(out, nullptr), v) << out;
    }
    char out[NUMBER_ROOM];
    EXPECT_EQ(std::string(out, put_shortest(out, 0.1)), "0.1");
    // The sign needs a check on the text, since -0.0 == 0.0 would hide its loss in the loop above.
    EXPECT_EQ(std::string(out, put_shortest(out, -0.0)), "-0");
}

}  // namespace
