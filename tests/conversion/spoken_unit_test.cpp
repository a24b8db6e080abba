// The names a result is spoken with: taken from the catalogue's other names,
// plural after any count but one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "catalogue/unit_tables.h"
#include "conversion/spoken_unit.h"

namespace {

using unitora::SpokenUnitName;

int UnitIndex(int category, std::string_view name) {
    const auto table = unitora::UnitTable(category);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Name == name) return static_cast<int>(i);
    return -1;
}

struct Row {
    int category;
    std::string_view listName;
    std::string_view plural;
    std::string_view singular;
};

// One row per way a list name reads badly aloud, and the plain ones whose
// plural a naive rule gets wrong.
constexpr Row Rows[] = {
    {unitora::Length, "mile", "miles", "mile"},
    {unitora::Length, "foot", "feet", "foot"},
    {unitora::Length, "inch", "inches", "inch"},
    {unitora::Length, "foot (US)", "US feet", "US foot"},
    {unitora::Area, "kilometer²", "square kilometers", "square kilometer"},
    {unitora::Area, "foot²", "square feet", "square foot"},
    {unitora::Volume, "ounce (fluid)", "fluid ounces", "fluid ounce"},
    {unitora::Time, "millennium", "millennia", "millennium"},
    {unitora::Time, "century", "centuries", "century"},
    {unitora::Time, "year (365 days)", "years", "year"},
    {unitora::Speed, "kilometer/hour", "kilometers per hour", "kilometer per hour"},
    {unitora::Speed, "foot/sec", "feet per second", "foot per second"},
    {unitora::Speed, "mach", "mach", "mach"},
    {unitora::Speed, "c (light)", "speed of light", "speed of light"},
    {unitora::Mass, "ton (metric)", "tonnes", "tonne"},
    {unitora::Force, "kilogram force", "kilograms force", "kilogram force"},
    {unitora::Energy, "eV", "electronvolts", "electronvolt"},
    {unitora::Power, "BTU/hour", "BTUs per hour", "BTU per hour"},
    {unitora::Power, "horsepower (boiler)", "boiler horsepower", "boiler horsepower"},
    {unitora::Pressure, "psi", "pounds per square inch", "pound per square inch"},
    {unitora::Temperature, "Celsius", "degrees Celsius", "degree Celsius"},
    {unitora::Temperature, "Kelvin", "kelvins", "Kelvin"},
    {unitora::Light, "lux", "luxes", "lux"},
    {unitora::Light, "sb", "stilbs", "stilb"},
};

TEST(SpokenUnitName, ReadsAsWordsAfterACount) {
    for (const Row& row : Rows) {
        const int unit = UnitIndex(row.category, row.listName);
        ASSERT_GE(unit, 0) << row.listName;
        EXPECT_EQ(SpokenUnitName(row.category, unit, false), row.plural) << row.listName;
        EXPECT_EQ(SpokenUnitName(row.category, unit, true), row.singular) << row.listName;
    }
}

TEST(SpokenUnitName, EveryUnitHasOneWithoutSymbols) {
    // No unit is spoken with a slash, a bracket, a superscript or a digit.
    for (int c = 0; c < unitora::CategoryCount; ++c) {
        const auto table = unitora::UnitTable(c);
        for (std::size_t i = 0; i < table.size(); ++i) {
            for (const bool one : {false, true}) {
                const std::string name(SpokenUnitName(c, static_cast<int>(i), one));
                EXPECT_FALSE(name.empty()) << table[i].Name;
                EXPECT_EQ(name.find_first_of("/()0123456789"), std::string::npos) << name;
                EXPECT_EQ(name.find("\xC2\xB2"), std::string::npos) << name;
                EXPECT_EQ(name.find("\xC2\xB3"), std::string::npos) << name;
            }
        }
    }
}

TEST(SpokenUnitName, NothingOutsideTheTables) {
    EXPECT_EQ(SpokenUnitName(-1, 0, false), "");
    EXPECT_EQ(SpokenUnitName(unitora::CategoryCount, 0, false), "");
    EXPECT_EQ(SpokenUnitName(unitora::Length, -1, false), "");
    EXPECT_EQ(SpokenUnitName(unitora::Temperature, 5, true), "");
}

} // namespace
