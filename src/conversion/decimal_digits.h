#pragma once
// The 18 significant decimal digits of an extended value, as the number
// writer needs them: the exact binary value rounded once, to nearest with
// ties to even. Internal to the conversion library (and its tests).

#include <cstdint>

namespace unitora::detail {

struct Digits18 {
    char digit[18]; // '0'..'9', digit[0] != '0'
    int e;          // places before the point: value = 0.d1..d18 * 10^e
};

// For a positive normal finite magnitude. Fast; equal to Digits18Reference
// for every such value (see decimal_digits.cpp for why).
Digits18 DecimalDigits18(long double magnitude);

// 10^s for the scales a normal extended value needs, as (hi * 2^64 + lo) *
// 2^t with hi's top bit set, cut so that 0 <= 10^s - P * 2^t < 2^-126 * 10^s.
struct PowerOfTen {
    std::uint64_t hi, lo;
    int t;
};
inline constexpr int MinScale = -4915;
inline constexpr int MaxScale = 4949;
PowerOfTen TenPower(int s); // MinScale <= s <= MaxScale

// The same digits from the C library's exact printing ("%.17Le").
Digits18 Digits18Reference(long double magnitude);

} // namespace unitora::detail
