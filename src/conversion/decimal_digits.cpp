// Eighteen correctly rounded digits without printf.
//
// A positive normal extended value is v = m * 2^q with m a 64-bit integer
// (top bit set). With s chosen so that X = v * 10^s lies in [10^17, 10^18),
// the digits are round-half-even(X) (a result of 10^18 is written 10^17 with
// e one higher), and e = 18 - s.
//
// 10^s is held as P * 2^t with P a 128-bit integer in [2^127, 2^128) equal to
// the top 128 bits of 10^s, cut, or one unit below them (see the table
// below), so 0 <= 10^s - P*2^t < 2^(t+1) <= 2^-126 * 10^s. The product m * P is
// exact (192 bits); cutting it at the binary point of X keeps 64 fraction
// bits, so the computed X' = I + F/2^64 satisfies
//     0 <= X - X' < 2^-126 * X + 2^-64 < 2^-66 + 2^-64     (X' < 10^18, X < 2^60),
// that is X lies in [X', X' + 1.25 units of 2^-64). With H = 2^63 (the half):
//   F <= H - 2: X < I + 1/2 - 0.75 units, below the half: round down;
//   F >= H + 1: X >= X' > I + 1/2: round up;
//   F =  H - 1: X may lie below, at or above the half (an exact tie at a
//               scale whose power of ten is cut gives this F);
//   F =  H:     X may be the tie itself (a scale whose power is exact) or
//               lie just above it.
// So F in [H - 1, H], and only there, is left to the C library's exact
// printing; everywhere else rounding X' to nearest is the exact rounding and
// no tie occurs, so the fast path and "%.17Le" agree for every value.
// Choosing s: with b = floor(log2 v), floor(log10 v) is floor(b*log10 2) or
// one more, so s0 = 17 - floor(b*log10 2) gives X in [10^17, 2^61); if the
// computed integer part reaches 10^18 (then X >= 10^18 too, as X' <= X),
// s0 - 1 is used instead. When X is at or just above 10^18 but X' just below,
// X' rounds up to 10^18, which the carry rule writes as 10^17 with e one
// higher: the digits of X/10 at scale s0 - 1, as they should be.
//
// The table covers every scale a normal extended value needs (about 1e-4932
// to 1e4932) and is computed by the compiler, so it costs nothing at start-up.
// Each entry comes from the one before by a multiplication or division by ten
// on a 256-bit significand, cut (never rounded up) to 256 bits at each step:
// after n steps the value lies below 10^s by less than n * 2^-255 of it, far
// inside the 2^-127 that the cut to 128 bits adds, so every P obeys the bound
// above (the tests compare every entry with the exact integer powers).

#include "conversion/decimal_digits.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace unitora::detail {
namespace {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

using Power = PowerOfTen;

// A positive value W * 2^e with W a 256-bit integer, top bit set; limbs
// little-endian.
struct Wide {
    u64 limb[4];
    int e;
};

constexpr Wide TimesTen(Wide w) {
    u64 product[5];
    u64 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 p = static_cast<u128>(w.limb[i]) * 10 + carry;
        product[i] = static_cast<u64>(p);
        carry = static_cast<u64>(p >> 64);
    }
    product[4] = carry; // 1 to 9: the product has 259 or 260 bits
    const int shift = 64 - __builtin_clzll(carry);
    for (int i = 0; i < 4; ++i) w.limb[i] = (product[i] >> shift) | (product[i + 1] << (64 - shift));
    w.e += shift;
    return w;
}

constexpr Wide TenthOf(Wide w) {
    // floor(W * 2^64 / 10): 316 to 317 bits, then its top 256.
    u64 quotient[5];
    u64 remainder = 0;
    for (int i = 4; i >= 0; --i) {
        const u128 current = (static_cast<u128>(remainder) << 64) | (i > 0 ? w.limb[i - 1] : 0);
        quotient[i] = static_cast<u64>(current / 10);
        remainder = static_cast<u64>(current % 10);
    }
    const int shift = __builtin_clzll(quotient[4]);
    for (int i = 1; i < 5; ++i) w.limb[i - 1] = (quotient[i] << shift) | (quotient[i - 1] >> (64 - shift));
    w.e -= shift;
    return w;
}

constexpr Power Top(const Wide& w) { return Power{w.limb[3], w.limb[2], w.e + 128}; }

constexpr std::array<Power, MaxScale - MinScale + 1> BuildPowers() {
    std::array<Power, MaxScale - MinScale + 1> powers{};
    const Wide one{{0, 0, 0, u64{1} << 63}, -255};
    Wide w = one;
    for (int s = 0; s <= MaxScale; ++s) {
        powers[static_cast<std::size_t>(s - MinScale)] = Top(w);
        w = TimesTen(w);
    }
    w = one;
    for (int s = -1; s >= MinScale; --s) {
        w = TenthOf(w);
        powers[static_cast<std::size_t>(s - MinScale)] = Top(w);
    }
    return powers;
}

constexpr std::array<Power, MaxScale - MinScale + 1> Powers = BuildPowers();

// floor(b * log10 2) for |b| < 2^20 (the constant is log10 2 * 2^32).
constexpr int Log10Floor(int b) {
    return static_cast<int>((static_cast<std::int64_t>(b) * 1292913986) >> 32);
}

// The scales used for the smallest and the largest normal values (the
// binary exponents -16382 and 16383), one lower for the retry.
static_assert(17 - Log10Floor(16383) - 1 >= MinScale && 17 - Log10Floor(-16382) <= MaxScale);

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

PowerOfTen TenPower(int s) { return Powers[static_cast<std::size_t>(s - MinScale)]; }

Digits18 Digits18Reference(long double magnitude) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
    // The C library writes the numeric locale's decimal point, which may
    // take more than one byte ("٫"): take the digits wherever they stand.
    Digits18 out{};
    const char* p = buffer;
    for (int n = 0; *p != 'e' && *p != '\0'; ++p)
        if (*p >= '0' && *p <= '9' && n < 18) out.digit[n++] = *p;
    ++p; // the exponent's sign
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
    const int b = (signAndExponent & 0x7FFF) - 16383; // floor(log2 v)
    const int q = b - 63;                             // v = m * 2^q
    int s = 17 - Log10Floor(b);
    Fixed x = Multiply(m, Powers[static_cast<std::size_t>(s - MinScale)], q);
    if (x.integer >= Pow10_18) {
        --s;
        x = Multiply(m, Powers[static_cast<std::size_t>(s - MinScale)], q);
    }
    if (x.fraction == Half - 1 || x.fraction == Half) return Digits18Reference(magnitude);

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
