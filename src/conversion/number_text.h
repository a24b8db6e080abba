#pragma once
// Reading an input text into an extended value and writing a result as the
// output box shows it. See number_text.cpp for the full contract.
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>
#include <string_view>

namespace unitora {

#ifdef __FAST_MATH__
#error "Unitora's number rules need IEEE arithmetic: do not build with -ffast-math"
#endif

static_assert(std::numeric_limits<long double>::digits == 64,
              "Unitora computes in 80-bit extended precision (64-bit significand)");
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "Unitora computes in 80-bit extended precision (15-bit exponent)");

// Reading or arithmetic went beyond the largest finite extended value: the
// error code of an outcome (as std::from_chars reports a value out of range),
// and the message the user sees for it.
inline constexpr std::errc Overflow = std::errc::result_out_of_range;
inline constexpr std::string_view OverflowMessage = "Floating point overflow";

struct ParsedNumber {
    long double Value = 0.0L; // meaningless unless ErrorPosition == 0 and ec is clear
    int ErrorPosition = 0;    // 0: accepted; else 1-based position of the fault
    std::errc ec{};           // Overflow: the text's number is too large (then
                              // ErrorPosition is 0, whatever follows)
};

ParsedNumber ParseNumber(std::string_view text);
std::string FormatResult(long double value);

// Longest text FormatResult writes: 18 characters, one of which may be a
// decimal mark of up to 4 bytes.
inline constexpr std::size_t FormatResultCapacity = 24;
// FormatResult into a caller's buffer of FormatResultCapacity bytes; returns
// the number of bytes written (no terminating NUL).
std::size_t FormatResultTo(long double value, char* out);

// The decimal separator written by FormatResult: one character (UTF-8).
// It is "." until start-up sets it with SetDecimalMark (the window from the
// system locale, unitora-convert from SystemDecimalMark or its option), and
// the system's settings-change notice sets it again.
const std::string& DecimalMark();
void SetDecimalMark(std::string_view mark); // empty -> "."; keeps the first character
// The decimal point of the locale the environment names (LC_ALL, LC_NUMERIC,
// LANG), "." when there is none. It sets the process's numeric locale for a
// moment and puts it back, so call it while no other thread runs.
std::string SystemDecimalMark();

} // namespace unitora
