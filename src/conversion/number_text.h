#pragma once
// Reading an input text into an extended value and writing a result as the
// output box shows it. See number_text.cpp for the full contract.
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>
#include <string_view>

#include "catalogue/characters.h"
#include "conversion/text_characters.h"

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

// The decimal separator a result is written with: one character of up to 4
// UTF-8 bytes, "." unless given. A small value handed to each call that
// writes a result: the window keeps its locale's (and reads it again when the
// system's settings change), unitora-convert takes its option's or the
// environment's, the search provider the environment's.
class DecimalMark {
public:
    constexpr DecimalMark() = default;
    // The first character of `mark` (a truncated sequence kept as given, never
    // read past); "." for an empty text.
    constexpr explicit DecimalMark(std::string_view mark) {
        const std::size_t length = Utf8CharLength(mark);
        if (length == 0) return;
        for (std::size_t i = 0; i < 4; ++i) bytes_[i] = i < length ? mark[i] : '\0';
        size_ = static_cast<unsigned char>(length);
    }
    constexpr std::string_view Text() const { return {bytes_, size_}; }
    friend constexpr bool operator==(const DecimalMark&, const DecimalMark&) = default;

private:
    char bytes_[4] = {'.', '\0', '\0', '\0'};
    unsigned char size_ = 1;
};

// Whether `mark` can serve as a decimal mark: it must stand out in a number
// and read back unambiguously, so it is exactly one well-formed, printable
// character that is not a digit, a sign, an exponent letter or a blank. The
// point is one; the command line refuses any other mark it is given, and the
// query reader takes the locale's mark beside the point only when it is one.
constexpr bool IsUsableDecimalMark(std::string_view mark) {
    const Utf8Char c = DecodeUtf8(mark);
    if (c.length == 0 || c.length != mark.size()) return false;
    if (IsControlOrFormat(c.code) || IsBlank(c.code)) return false;
    return !(c.code >= '0' && c.code <= '9') && c.code != '+' && c.code != '-' && c.code != 'E' &&
           c.code != 'e';
}

// The result text of `value`, its point written as `mark`.
std::string FormatResult(long double value, DecimalMark mark);

// Longest text FormatResult writes: 18 characters, one of which may be a
// decimal mark of up to 4 bytes.
inline constexpr std::size_t FormatResultCapacity = 24;
// FormatResult into a caller's buffer of FormatResultCapacity bytes; returns
// the number of bytes written (no terminating NUL).
std::size_t FormatResultTo(long double value, DecimalMark mark, char* out);

// The decimal point of the locale the environment names (LC_ALL, LC_NUMERIC,
// LANG), "." when there is none. It sets the process's numeric locale for a
// moment and puts it back, so call it while no other thread runs.
DecimalMark SystemDecimalMark();

} // namespace unitora
