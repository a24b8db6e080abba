#pragma once
#include <string>
#include <string_view>

namespace unitora {

inline constexpr std::string_view InvalidNumberText = "invalid number";

// The output text for a category page: empty when the input is empty or a
// unit is not selected (-1), "invalid number" when the text does not read,
// otherwise the formatted result. Throws FloatingPointOverflow.
std::string ConvertText(int category, std::string_view input, int indexIn, int indexOut);

} // namespace unitora
