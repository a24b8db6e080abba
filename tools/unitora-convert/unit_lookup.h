#pragma once
// Finding categories and units by what a person or a script types: the
// catalogue's list names, symbols and other names through the program's one
// unit matcher (conversion/unit_names.h: names in any letter case, the ASCII
// spellings meter2, meter3 and Reaumur, symbols in any case unless their
// case carries meaning, as in mm or mL), or (where a category is known) a
// unit's index.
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

// The units a name or symbol means, at most one in each category, in
// category order (oz: ounce in Mass and ounce (fluid) in Volume).
std::vector<UnitRef> FindUnits(std::string_view name);

// List names and symbols that resemble `text`, nearest first: for "did you
// mean" messages. Those of `category` come first; category < 0 searches
// every category alike.
std::vector<std::string> CloseUnitNames(std::string_view text, int category);
std::vector<std::string> CloseCategoryNames(std::string_view text);

// "a, b or c" (or "" for none).
std::string JoinChoices(const std::vector<std::string>& names);

} // namespace unitora::cli
