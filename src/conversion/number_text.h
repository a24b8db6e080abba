#pragma once
// See number_text.cpp for the full contract of reading and writing numbers.
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace unitora {

static_assert(std::numeric_limits<long double>::digits == 64,
              "Unitora computes in 80-bit extended precision (64-bit significand)");

// Raised when reading or arithmetic exceeds the largest finite extended value.
class FloatingPointOverflow : public std::overflow_error {
public:
    FloatingPointOverflow() : std::overflow_error("Floating point overflow") {}
};

struct ParsedNumber {
    long double Value = 0.0L;  // meaningless unless ErrorPosition == 0
    int ErrorPosition = 0;     // 0: accepted; else 1-based position of the fault
};

ParsedNumber ParseNumber(std::string_view text);   // may throw FloatingPointOverflow
std::string FormatResult(long double value);        // never throws

// The decimal separator written by FormatResult: one character (UTF-8).
const std::string& DecimalMark();
void SetDecimalMark(std::string_view mark);          // empty -> "."
std::string SystemDecimalMark();                     // from the C library's locale data

} // namespace unitora
