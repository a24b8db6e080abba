#pragma once
// Finding categories and units by what a person or a script types: list
// names in any letter case, the ASCII spellings meter2, meter3 and Reaumur,
// or (where a category is known) a unit's index.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unitora::cli {

struct UnitRef {
    int category;
    int index;
};

// "Length", "length" or "0".."12".
std::optional<int> FindCategory(std::string_view text);

// A unit of one category by name, or by index when the text is a number;
// "-1" gives -1 (no selection). Other numbers outside the table: nullopt.
std::optional<int> FindUnitIn(int category, std::string_view text);

// A unit by name in any category (names are unique across the catalogue).
std::optional<UnitRef> FindUnit(std::string_view name);

// List names that resemble `text`, best first: for "did you mean" messages.
// category < 0 searches every category.
std::vector<std::string> CloseUnitNames(std::string_view text, int category);
std::vector<std::string> CloseCategoryNames(std::string_view text);

// "a, b or c" (or "" for none).
std::string JoinChoices(const std::vector<std::string>& names);

} // namespace unitora::cli
