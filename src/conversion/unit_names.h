#pragma once
// Finding units by what a person types: a unit's list name, one of its
// symbols or one of its other names, as the catalogue's rows give them
// (catalogue/unit_tables.h says which match in any letter case). The one
// matcher of the program: the command-line converter and the query reader
// both use it.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "catalogue/unit_tables.h"

namespace unitora {

struct UnitMatch {
    int category = -1;
    int unit = -1;
    bool asWritten = false;  // the text is a spelling exactly as listed, not in another letter case
    bool primary = false;    // the text is the unit's list name or its first symbol
    bool pairedOnly = false; // names the unit only beside another unit of its category
};

// The units one text names: at most one in each category, in category
// order. Within a category a spelling matched as written wins over one
// matched in another letter case (kcal's "Cal" over calorie's "cal"), and a
// text written as no spelling of the category, that is another case of
// spellings of two units, names neither ("CAL": cal or Cal); nor does a
// text in another case that is an SI prefix on a symbol of the category of
// another magnitude ("meV", "kCal", "Grad").
struct UnitMatches {
    std::array<UnitMatch, CategoryCount> items{};
    int count = 0;
    const UnitMatch* begin() const { return items.data(); }
    const UnitMatch* end() const { return items.data() + count; }
    bool empty() const { return count == 0; }
};

UnitMatches MatchUnit(std::string_view text);

// The most words any one spelling has ("pounds per square inch": 4), and
// the most bytes: no longer text can name a unit.
int LongestSpellingWords();
std::size_t LongestSpellingBytes();

// A text folded as unit names are compared when letter case does not count
// (catalogue/characters.h: FoldStep).
std::string FoldSpelling(std::string_view text);

// Calls f(text) for each symbol of a unit, as it is written (without the
// mark that says its case counts).
template <class F>
void ForEachSymbol(const TUnitEntry& entry, F&& f) {
    ForEachListItem(entry.Symbols, [&](std::string_view listed) { f(ReadSymbol(listed).text); });
}

} // namespace unitora
