// Eighteen correctly rounded digits without printf.
//
// A positive normal extended value is v = m * 2^q with m a 64-bit integer
// (top bit set). With s chosen so that X = v * 10^s lies in [10^17, 10^18),
// the digits are round-half-even(X) (a result of 10^18 is written 10^17 with
// e one higher), and e = 18 - s.
//
// 10^s is held as P * 2^t with P a 128-bit integer in [2^127, 2^128) that is
// 10^s truncated (s >= 0: the top bits of the exact integer; s < 0: the top
// bits of floor(2^L / 10^-s) for L large enough that the quotient keeps at
// least 192 bits), so 0 <= 10^s - P*2^t < 2^-126 * 10^s. The product m * P is
// exact (192 bits); cutting it at the binary point of X keeps 64 fraction
// bits, so the computed X' = I + F/2^64 satisfies
//     0 <= X - X' < 2^-126 * X + 2^-64 < 2^-65 + 2^-64 < 2^-63     (X < 2^61).
// Rounding X' to nearest gives round(X) unless X lies within 2^-63 of a
// half-integer, that is unless F is within 2 units of 2^63 (F in
// [2^63 - 2, 2^63 + 2]); there, and only there, the C library's exact
// printing decides. Outside that window the result equals the exact rounding
// and ties cannot occur, so the fast path and "%.17Le" agree for every value.
// Choosing s: with b = floor(log2 v), floor(log10 v) is floor(b*log10 2) or
// one more, so s0 = 17 - floor(b*log10 2) gives X in [10^17, 2^61); if the
// computed integer part reaches 10^18 (then X >= 10^18 too, as X' <= X),
// s0 - 1 is used instead. When X is at or just above 10^18 but X' just below,
// X' rounds up to 10^18, which the carry rule writes as 10^17 with e one
// higher: the digits of X/10 at scale s0 - 1, as they should be.
//
// The table covers the scales of values from about 1e-79 to 1e80, which is
// where results of real conversions lie; it is built once, on first use,
// with exact integer arithmetic in a few microseconds. Values beyond it take
// the C library's exact printing, which is slower but gives the same digits.

#include "decimal_digits.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace unitora::detail {
namespace {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

// The scales s held in the table: values from about 1e-79 to 1e80.
constexpr int MinScale = -64;
constexpr int MaxScale = 96;

struct Power {
    u64 hi, lo;  // P
    int t;       // 10^s ~ P * 2^t
};

// Arbitrary-precision unsigned integer, little-endian 64-bit limbs.
using Big = std::vector<u64>;

int BitLength(const Big& n) {
    for (std::size_t i = n.size(); i-- > 0;)
        if (n[i] != 0) return static_cast<int>(i * 64) + 64 - __builtin_clzll(n[i]);
    return 0;
}

// Bits [from, from + 64) of n.
u64 Bits(const Big& n, int from) {
    u64 out = 0;
    for (int j = 0; j < 64; ++j) {
        const int bit = from + j;
        if (bit < 0) continue;
        const std::size_t limb = static_cast<std::size_t>(bit / 64);
        if (limb < n.size() && ((n[limb] >> (bit % 64)) & 1)) out |= u64{1} << j;
    }
    return out;
}

Power TopBits(const Big& n, int exponentOffset) {
    const int length = BitLength(n);
    return Power{Bits(n, length - 64), Bits(n, length - 128), length - 128 + exponentOffset};
}

void MultiplyBy10(Big& n) {
    u64 carry = 0;
    for (u64& limb : n) {
        const u128 product = static_cast<u128>(limb) * 10 + carry;
        limb = static_cast<u64>(product);
        carry = static_cast<u64>(product >> 64);
    }
    if (carry != 0) n.push_back(carry);
}

void DivideBy10(Big& n) {
    u64 remainder = 0;
    for (std::size_t i = n.size(); i-- > 0;) {
        // Two 32-bit steps keep each division within 64 bits.
        const u64 high = (remainder << 32) | (n[i] >> 32);
        const u64 qHigh = high / 10;
        const u64 low = ((high % 10) << 32) | (n[i] & 0xFFFFFFFFu);
        const u64 qLow = low / 10;
        remainder = low % 10;
        n[i] = (qHigh << 32) | qLow;
    }
    while (!n.empty() && n.back() == 0) n.pop_back();
}

std::vector<Power> BuildPowers() {
    std::vector<Power> powers(static_cast<std::size_t>(MaxScale - MinScale + 1));
    Big n{1};
    for (int s = 0; s <= MaxScale; ++s) {
        powers[static_cast<std::size_t>(s - MinScale)] = TopBits(n, 0);
        MultiplyBy10(n);
    }
    // floor(2^L / 10^k) for k = 1, 2, ...: repeated floor division by ten is
    // exact, and with L = 512 the last quotient (k = 64, 10^64 < 2^213) still
    // has over 192 bits.
    constexpr int L = 512;
    static_assert(L - 213 > 192 && -MinScale <= 64);
    Big q(L / 64 + 1, 0);
    q.back() = 1;  // 2^L
    for (int s = -1; s >= MinScale; --s) {
        DivideBy10(q);
        powers[static_cast<std::size_t>(s - MinScale)] = TopBits(q, -L);
    }
    return powers;
}

const std::vector<Power>& Powers() {
    static const std::vector<Power> powers = BuildPowers();
    return powers;
}

// The integer part and the 64 fraction bits of m * P * 2^(q + t), the bits
// below those dropped (so the result never exceeds the exact product).
struct Fixed {
    u64 integer;
    u64 fraction;
};

Fixed Multiply(u64 m, const Power& p, int q) {
    const u128 low = static_cast<u128>(m) * p.lo;
    const u128 high = static_cast<u128>(m) * p.hi;
    const u128 mid = (low >> 64) + static_cast<u64>(high);
    const u64 p1 = static_cast<u64>(mid);
    const u64 p2 = static_cast<u64>((high >> 64) + (mid >> 64));
    // m * P lies in [2^190, 2^192) and X in [2^56, 2^61), so the binary point
    // of X sits 130 to 136 bits up and its fraction starts above the lowest
    // limb, which only ever holds dropped bits.
    const int point = -(q + p.t);
    const u128 top = (static_cast<u128>(p2) << 64) | p1;
    const u128 window = top >> (point - 128);
    return Fixed{static_cast<u64>(window >> 64), static_cast<u64>(window)};
}

// Nine decimal digits of n < 10^9, leading zeros kept.
void WriteNineDigits(char* out, std::uint32_t n) {
    for (int i = 8; i >= 0; --i) {
        out[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
}

constexpr u64 Pow10_18 = 1'000'000'000'000'000'000;
constexpr u64 Half = u64{1} << 63;

} // namespace

Digits18 Digits18Reference(long double magnitude) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
    Digits18 out{};
    out.digit[0] = buffer[0];
    std::memcpy(out.digit + 1, buffer + 2, 17);
    const char* p = buffer + 20;  // the exponent's sign
    const bool negative = *p == '-';
    int exponent = 0;
    for (++p; *p >= '0' && *p <= '9'; ++p) exponent = exponent * 10 + (*p - '0');
    out.e = (negative ? -exponent : exponent) + 1;
    return out;
}

Digits18 DecimalDigits18(long double magnitude) {
    // The x87 extended format: 64-bit significand with its integer bit, then
    // the sign and a 15-bit exponent biased by 16383.
    u64 m;
    std::uint16_t signAndExponent;
    std::memcpy(&m, &magnitude, sizeof m);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&magnitude) + 8, sizeof signAndExponent);
    const int b = (signAndExponent & 0x7FFF) - 16383;  // floor(log2 v)
    const int q = b - 63;                              // v = m * 2^q
    // floor(b * log10 2) for |b| < 2^20 (the constant is log10 2 * 2^32).
    const int estimate = static_cast<int>((static_cast<std::int64_t>(b) * 1292913986) >> 32);

    int s = 17 - estimate;
    if (s - 1 < MinScale || s > MaxScale) return Digits18Reference(magnitude);
    const auto& powers = Powers();
    Fixed x = Multiply(m, powers[static_cast<std::size_t>(s - MinScale)], q);
    if (x.integer >= Pow10_18) {
        --s;
        x = Multiply(m, powers[static_cast<std::size_t>(s - MinScale)], q);
    }
    if (x.fraction >= Half - 2 && x.fraction <= Half + 2) return Digits18Reference(magnitude);

    u64 digits = x.integer + (x.fraction > Half ? 1 : 0);
    int e = 18 - s;
    if (digits >= Pow10_18) {
        digits /= 10;
        ++e;
    }
    Digits18 out{};
    WriteNineDigits(out.digit, static_cast<std::uint32_t>(digits / 1'000'000'000));
    WriteNineDigits(out.digit + 9, static_cast<std::uint32_t>(digits % 1'000'000'000));
    out.e = e;
    return out;
}

} // namespace unitora::detail
