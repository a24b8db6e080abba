// The unit catalogue: thirteen tables of unit names and conversion factors.
//
// The order of the categories and of the units inside each table is part of
// the program's contract: the list index on screen is the table index, and
// the settings file stores that index. Never reorder, insert or remove a row.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace unitora {

// One unit. Name is UTF-8 text of at most 21 characters; Factor says how many
// of this unit make one base unit of the category (Temperature's are 0 and
// unused: that category converts by formulas).
struct TUnitEntry {
    std::string_view Name;
    long double Factor;
};

inline constexpr int CategoryCount = 13;

enum Category : int {
    Length, Area, Volume, Time, Speed, Mass, Force,
    Energy, Power, Pressure, Temperature, Angle, Light
};

// Tab captions, page captions and settings section names, in category order.
std::string_view CategoryName(int category);

// The unit table of a category (0..12); empty span for any other number.
std::span<const TUnitEntry> UnitTable(int category);

// Sum of the entry counts of all thirteen tables.
int TotalUnitCount();

// Start-up step that readies the tables before the lists are filled.
void InitUnitTables();

} // namespace unitora
