// The fast eighteen-digit rounding must agree with the C library's exact
// printing everywhere, including the exact ties it hands over to it.
#include "decimal_digits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace unitora::detail {
namespace {

std::string Text(const Digits18& d) { return std::string(d.digit, 18) + "e" + std::to_string(d.e); }

void ExpectSameDigits(long double value) {
    ASSERT_EQ(Text(DecimalDigits18(value)), Text(Digits18Reference(value))) << static_cast<double>(value);
}

long double FromParts(std::uint64_t significand, int exponent) {
    return std::ldexp(static_cast<long double>(significand | UINT64_C(1) << 63), exponent - 63);
}

TEST(DecimalDigits, EveryBinaryExponentAtItsEdgesAndInside) {
    std::mt19937_64 random(3);
    for (int exponent = -16382; exponent <= 16383; ++exponent) {
        for (std::uint64_t m : {UINT64_C(0), ~UINT64_C(0), random()}) {
            ExpectSameDigits(FromParts(m, exponent));
        }
    }
    ExpectSameDigits(LDBL_MIN);
    ExpectSameDigits(LDBL_MAX);
}

TEST(DecimalDigits, PowersOfTenAndTheirNeighbours) {
    // 10^k itself and the values just around it are where the first digit
    // and the exponent change.
    for (int k = -4931; k <= 4932; ++k) {
        const long double p = std::pow(10.0L, static_cast<long double>(k));
        ExpectSameDigits(p);
        ExpectSameDigits(std::nextafter(p, 0.0L));
        if (k < 4932) ExpectSameDigits(std::nextafter(p, LDBL_MAX));
    }
}

TEST(DecimalDigits, ExactTiesRoundToEven) {
    // v = j * 2^-(s+1) with j odd and X = v * 10^s = j * 5^s / 2 in
    // [10^17, 10^18): X is a half-integer, an exact tie at the 18th digit.
    std::mt19937_64 random(5);
    std::uint64_t fivePower = 1;
    for (int s = 0; s <= 25; ++s, fivePower *= 5) {
        const std::uint64_t low = UINT64_C(200000000000000000) / fivePower + 1;
        const std::uint64_t high = UINT64_C(2000000000000000000) / fivePower;
        for (int i = 0; i < 200; ++i) {
            const std::uint64_t j = (low + random() % (high - low)) | 1;
            ExpectSameDigits(std::ldexp(static_cast<long double>(j), -(s + 1)));
        }
    }
    // 19-digit integers ending in 5 (exact below 2^64).
    for (std::uint64_t n = UINT64_C(1000000000000000005); n < UINT64_C(18000000000000000000);
         n += UINT64_C(170000000000000000) + 10 * (n % 1000)) {
        ExpectSameDigits(static_cast<long double>(n));
    }
}

TEST(DecimalDigits, RandomBitPatterns) {
    std::mt19937_64 random(9);
    for (int i = 0; i < 300000; ++i) {
        const int exponent = static_cast<int>(random() % 32766) - 16382;
        ExpectSameDigits(FromParts(random(), exponent));
    }
    // Denser where users' numbers live.
    for (int i = 0; i < 300000; ++i) {
        const int exponent = static_cast<int>(random() % 400) - 200;
        ExpectSameDigits(FromParts(random(), exponent));
    }
}

} // namespace
} // namespace unitora::detail
