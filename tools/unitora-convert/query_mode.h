#pragma once
// The words as one query ("5 km in mi", "5km mi", "100 °F in °C"), read as
// the launchers read it: an exact reading converts, a value with one unit
// prints the conversions the launchers offer for it.
#include <string_view>
#include <vector>

#include "conversion/number_text.h"

namespace unitora::cli {

// What does not read as a query is cut the plain way and handed to VALUE
// FROM TO, whose messages say what is wrong.
int ConvertQuery(std::string_view categoryName, const std::vector<std::string_view>& args, DecimalMark mark);

} // namespace unitora::cli
