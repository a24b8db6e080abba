#pragma once
// Reading what a person types into a launcher or on the command line as one
// conversion: "5 km in mi", "5km mi", "100 °F in °C", "5 kilometres to
// miles", or a value with one unit ("5 km"). No Qt, no locale of its own: the
// caller says which decimal mark the person's locale uses.
//
// Contract:
//   - A reading names a category, the unit the value is in, the unit wanted
//     and the value as the program's number text ("." as its point), ready
//     for ConvertText.
//   - Readings come best first. A text whose both units belong to one
//     category gives that one reading (exact = true); a value with one unit
//     gives one to QuerySuggestionCount readings, one for each of the
//     category's most useful targets (exact = false). A text that cannot be
//     read gives none: never a guessed unit.
//   - Words that read more than one way are settled by rules (query.cpp
//     lists them: the longer first unit, a separator, letter case as
//     written, a unit's own symbol); readings of different units still level
//     after them give none.
//   - The value is read by ParseNumber's rules. The locale's decimal mark is
//     accepted as well as the point; a comma is never taken for anything
//     else, so "5,5 km" in a locale whose mark is "." gives no reading.
//     Digits are never grouped. Where the mark is not the point, a point
//     followed by exactly three digits ("1.000", "10.000") gives no reading:
//     it may be a thousands separator, as "10,000" may be where the mark is
//     the point.
//   - Nothing here throws; time is linear in the text's length, and a text
//     longer than MaxQueryLength gives no reading.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unitora {

inline constexpr std::size_t MaxQueryLength = 1000;
inline constexpr std::size_t QuerySuggestionCount = 5;

struct QueryReading {
    int category = -1;
    int unitIn = -1;
    int unitOut = -1;   // the unit named, or a suggested target (exact = false)
    std::string value;  // number text with "." as its point
    bool exact = false; // both units named by the text
};

struct QueryOptions {
    std::string_view decimalMark = "."; // the locale's mark, accepted as well as "."
};

std::vector<QueryReading> ReadQuery(std::string_view text, const QueryOptions& options = {});

// A whole text read as a query's value, as number text with "." as its
// point ("5,5" with the mark "," gives "5.5"); nullopt when the reader
// would not take it ("1.000" where the mark is ",").
std::optional<std::string> ReadQueryValue(std::string_view text, std::string_view decimalMark);

// Whether a word is one that may stand between the two units: "in", "to",
// "into" in any letter case, an arrow (→, ->, =>, ⇒, >) or "=".
bool IsQuerySeparator(std::string_view word);

// The short name a result is written with: the unit's first symbol ("mi",
// "°C"), or its list name when it has none. Empty for an index out of range.
std::string_view UnitSymbol(int category, int unit);

} // namespace unitora
