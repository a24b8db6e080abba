#pragma once
// Which conversion the words FROM and TO name: within a category given with
// --category or named in a batch line, or, without one, the one category
// both units belong to. What does not resolve comes back as the message a
// usage error or an error line shows.
#include <optional>
#include <string>
#include <string_view>

#include "conversion/convert.h"

namespace unitora::cli {

// The conversion from unit `from` to unit `to` of `category`, or the message
// about the first unit that is not there.
std::optional<std::string> FindUnitsIn(int category, std::string_view from, std::string_view to,
                                       Conversion& conversion);

// The category and the two units that FROM and TO name, or a usage error's
// message. An empty category name leaves the category to the units.
struct Resolved {
    Conversion conversion = {};
    std::string error;
};
Resolved Resolve(std::string_view categoryName, std::string_view from, std::string_view to);

} // namespace unitora::cli
