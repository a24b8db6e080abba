// The fast eighteen-digit rounding must agree with the C library's exact
// printing everywhere, including the exact ties it hands over to it.
#include "conversion/decimal_digits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace unitora::detail {
namespace {

// Exact integers for the table check: little-endian 64-bit limbs.
using Big = std::vector<std::uint64_t>;
__extension__ typedef unsigned __int128 U128;

int BitLength(const Big& n) {
    for (std::size_t i = n.size(); i-- > 0;)
        if (n[i] != 0) return static_cast<int>(i * 64) + 64 - __builtin_clzll(n[i]);
    return 0;
}

// Bits [from, from + 64) of n (bits below 0 read as zero).
std::uint64_t Bits(const Big& n, int from) {
    std::uint64_t out = 0;
    for (int j = 0; j < 64; ++j) {
        const int bit = from + j;
        if (bit < 0) continue;
        const auto limb = static_cast<std::size_t>(bit / 64);
        if (limb < n.size() && ((n[limb] >> (bit % 64)) & 1)) out |= std::uint64_t{1} << j;
    }
    return out;
}

// The top 128 bits of n * 2^offset, cut: the exactly truncated power.
PowerOfTen TopBits(const Big& n, int offset) {
    const int length = BitLength(n);
    return PowerOfTen{Bits(n, length - 64), Bits(n, length - 128), length - 128 + offset};
}

void MultiplyBy10(Big& n) {
    std::uint64_t carry = 0;
    for (auto& limb : n) {
        const U128 product = static_cast<U128>(limb) * 10 + carry;
        limb = static_cast<std::uint64_t>(product);
        carry = static_cast<std::uint64_t>(product >> 64);
    }
    if (carry != 0) n.push_back(carry);
}

void DivideBy10(Big& n) {
    std::uint64_t remainder = 0;
    for (std::size_t i = n.size(); i-- > 0;) {
        const U128 current = (static_cast<U128>(remainder) << 64) | n[i];
        n[i] = static_cast<std::uint64_t>(current / 10);
        remainder = static_cast<std::uint64_t>(current % 10);
    }
    while (!n.empty() && n.back() == 0) n.pop_back();
}

// The table built at compile time must lie at most one unit of P below the
// exactly truncated power (then 10^s - P * 2^t < 2^(t+1) <= 2^-126 * 10^s,
// the bound the digits rely on), with the same t.
void ExpectWithinOneUnit(int s, const PowerOfTen& exact) {
    const PowerOfTen table = TenPower(s);
    ASSERT_EQ(table.t, exact.t) << "10^" << s;
    const U128 e = (static_cast<U128>(exact.hi) << 64) | exact.lo;
    const U128 p = (static_cast<U128>(table.hi) << 64) | table.lo;
    ASSERT_TRUE(p <= e && e - p <= 1) << "10^" << s;
}

TEST(DecimalDigits, EveryPowerOfTheTableAgreesWithExactIntegers) {
    Big n{1};
    for (int s = 0; s <= MaxScale; ++s) {
        ExpectWithinOneUnit(s, TopBits(n, 0));
        MultiplyBy10(n);
    }
    // floor(2^L / 10^k) keeps over 192 bits down to 10^MinScale (10^4915 <
    // 2^16328), so its top 128 bits are those of 10^-k, cut.
    constexpr int L = 16576;
    static_assert(L - 16328 > 192 && -MinScale <= 4915);
    Big q(L / 64 + 1, 0);
    q.back() = 1;
    for (int s = -1; s >= MinScale; --s) {
        DivideBy10(q);
        ExpectWithinOneUnit(s, TopBits(q, -L));
    }
}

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

// The inverse of an odd number modulo 2^128 (Newton's iteration).
U128 InverseOf(U128 odd) {
    U128 x = odd;
    for (int i = 0; i < 7; ++i) x *= 2 - odd * x;
    return x;
}

TEST(DecimalDigits, FractionsAFewUnitsFromTheHalf) {
    // At scale s <= 55 the power of ten is exact, so X = m * 5^s / 2^e is
    // computed exactly: m solved modulo 2^e gives X a fraction of exactly
    // 1/2 + k units of 2^-64 (plus less than a unit below them), the values
    // on either side of the edges where the exact printing takes over.
    std::mt19937_64 random(11);
    int made = 0;
    for (int s = 25; s <= 27; ++s) {
        U128 fivePower = 1;
        for (int i = 0; i < s; ++i) fivePower *= 5;
        const U128 inverse = InverseOf(fivePower);
        for (int e = 64; e <= 70; ++e) {
            const U128 mask = (U128{1} << e) - 1;
            for (int k = -3; k <= 3; ++k) {
                for (int trial = 0; trial < 300; ++trial) {
                    const U128 below = e > 64 ? random() & ((U128{1} << (e - 64)) - 1) : 0;
                    const U128 fraction = (U128{1} << (e - 1)) + (static_cast<U128>(k) << (e - 64)) + below;
                    const U128 m = fraction * inverse & mask;
                    if (m >> 64 != 0 || (m >> 63) == 0) continue; // not a 64-bit significand
                    const long double x = std::ldexp(static_cast<long double>(static_cast<std::uint64_t>(m)) *
                                                         static_cast<long double>(fivePower),
                                                     -e);
                    if (x < 1e17L || x >= 1e18L) continue; // another scale's value
                    ++made;
                    ExpectSameDigits(
                        std::ldexp(static_cast<long double>(static_cast<std::uint64_t>(m)), -e - s));
                }
            }
        }
    }
    EXPECT_GT(made, 1000);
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
