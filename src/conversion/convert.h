#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "number_text.h"

namespace unitora {

inline constexpr std::string_view InvalidNumberText = "invalid number";

// The output text for a category page: empty when the input is empty or a
// unit is not selected (-1), "invalid number" when the text does not read,
// otherwise the formatted result. Throws FloatingPointOverflow.
// A unit index outside its table, or a category outside 0..12, counts as no
// selection. The same unit on both sides gives the value read, unchanged.
std::string ConvertText(int category, std::string_view input, int indexIn, int indexOut);

// ConvertText into a caller's buffer of ConvertTextCapacity bytes; returns
// the length written (no terminating NUL). Same results and errors.
inline constexpr std::size_t ConvertTextCapacity = FormatResultCapacity;
std::size_t ConvertTextTo(int category, std::string_view input, int indexIn, int indexOut,
                          char* out);

// The arithmetic alone: a value in unit indexIn converted to unit indexOut of
// the category. The indexes must be valid for the category's table. Throws
// FloatingPointOverflow when a finite value gives an infinite result.
long double ConvertNumber(int category, long double value, int indexIn, int indexOut);

} // namespace unitora
