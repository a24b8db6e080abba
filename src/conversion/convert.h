#pragma once
// The conversion core: a category page's input text and two unit indexes in,
// the output box's text out. Errors are values: an overflow is an outcome
// with ec == Overflow (number_text.h), as std::from_chars reports a value out
// of range; nothing here throws.
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include "conversion/number_text.h"

namespace unitora {

inline constexpr std::string_view InvalidNumberText = "invalid number";

// What a page's output box is to show, or an overflow.
struct ConvertOutcome {
    std::string text;    // empty when ec is set
    std::errc ec{};      // Overflow: the box keeps the text it had
    bool finite = false; // the text is a finite result, not empty, "invalid number", "INF" or "NAN"
};

// One conversion as a category page holds it: the category and the indexes
// of the units converted from and to in its table (-1: none selected).
struct Conversion {
    int category = -1;
    int in = -1;
    int out = -1;
};

// The output text for a category page: empty when the input is empty or a
// unit is not selected (-1), "invalid number" when the text does not read,
// otherwise the result written with `mark` as its point (FormatResult); or
// Overflow. A unit index outside its table, or a category outside 0..12,
// counts as no selection. The same unit on both sides gives the value read,
// unchanged.
ConvertOutcome ConvertText(Conversion conversion, std::string_view input, DecimalMark mark);

// ConvertText into a caller's buffer of ConvertTextCapacity bytes: ptr is the
// end of the text written (no terminating NUL), ec is Overflow when nothing
// was written for that reason, and finite says whether the text is a finite
// result, as in ConvertOutcome.
inline constexpr std::size_t ConvertTextCapacity = FormatResultCapacity;
struct ConvertTextResult {
    char* ptr;
    std::errc ec{};
    bool finite = false;
};
ConvertTextResult ConvertTextTo(Conversion conversion, std::string_view input, DecimalMark mark, char* out);

// The arithmetic alone: a value in unit `in` converted to unit `out` of the
// category. The indexes must be valid for the category's table. ec is
// Overflow when a finite value gives an infinite result.
struct ConvertedNumber {
    long double value = 0.0L; // meaningless when ec is set
    std::errc ec{};
};
ConvertedNumber ConvertNumber(Conversion conversion, long double value);

} // namespace unitora
