#pragma once
// A unit's name as a sentence says it after a number: "3.106855961 miles",
// "1 mile", "25 square meters", "96.56 kilometers per hour", "37 degrees
// Celsius". The list names are written for a narrow list ("kilometer/hour",
// "meter²", "gallon (UK)") and read badly aloud; the words come from the
// unit's other names in the catalogue, so no unit is named twice over.
#include <string_view>

namespace unitora {

// The spoken name of unit `unit` of `category` after a count: the singular
// when `one` (a value of exactly one), else the plural. The plural is the
// first of the unit's other names that is made of words only and holds a
// plural word; the singular is the list name when it is made of words only,
// else the plural's singular where the catalogue lists it. Where the
// catalogue has no such name, the list name stands. Empty for an index
// outside the table.
std::string_view SpokenUnitName(int category, int unit, bool one);

} // namespace unitora
