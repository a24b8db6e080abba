#pragma once
// --list: the categories with their units' indexes and list names, all of
// them or one.
#include <optional>

namespace unitora::cli {

int PrintList(std::optional<int> only);

} // namespace unitora::cli
