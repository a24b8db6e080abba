// The converter's table of symbols and spelled-out names: every alias finds
// its own unit, none means two units of one category, and the lookup keeps
// symbols' letter case while names take any.
#include "unitora-convert/unit_lookup.h"

#include <gtest/gtest.h>

#include <vector>
#include <string>

#include "unitora-convert/unit_aliases.h"
#include "catalogue/unit_tables.h"

namespace unitora::cli {
namespace {

int TableIndex(Category category, std::string_view name) {
    const auto table = UnitTable(category);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Name == name) return static_cast<int>(i);
    return -1;
}

TEST(UnitAliases, OneRowForEveryUnitInCatalogueOrder) {
    const auto rows = AliasTable();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(TotalUnitCount()));
    std::size_t at = 0;
    for (int c = 0; c < CategoryCount; ++c) {
        for (const auto& entry : UnitTable(c)) {
            EXPECT_EQ(rows[at].category, c) << entry.Name;
            EXPECT_EQ(rows[at].unit, entry.Name);
            ++at;
        }
    }
}

TEST(UnitAliases, EveryAliasFindsItsOwnUnitAndNoOther) {
    for (const UnitAliases& row : AliasTable()) {
        const int index = TableIndex(row.category, row.unit);
        ASSERT_GE(index, 0) << row.unit;
        const auto check = [&](std::string_view alias) {
            ASSERT_FALSE(alias.empty()) << row.unit << ": an empty alias";
            EXPECT_EQ(FindUnitIn(row.category, alias), index) << "'" << alias << "' of " << row.unit;
            EXPECT_EQ(MatchingUnitsIn(row.category, alias), std::vector<int>{index})
                << "'" << alias << "' must mean " << row.unit << " alone in " << CategoryName(row.category);
            // Anywhere else it may name a unit of another category only.
            bool own = false;
            for (const UnitRef& unit : FindUnits(alias)) {
                if (unit.category == row.category) own = unit.index == index;
            }
            EXPECT_TRUE(own) << alias;
        };
        check(row.unit);
        ForEachAlias(row.symbols, check);
        ForEachAlias(row.names, check);
    }
}

TEST(UnitAliases, SymbolsKeepTheirCaseAndNamesTakeAny) {
    struct Case {
        const char* text;
        int category; // -1: unknown everywhere
        const char* unit;
    };
    const Case cases[] = {
        {"mm", Length, "millimeter"},
        {"Mm", -1, nullptr},
        {"MM", -1, nullptr},
        {"c", Speed, "c (light)"},
        {"C", Temperature, "Celsius"},
        {"km", Length, "kilometer"},
        {"KM", -1, nullptr},
        {"KILOMETERS", Length, "kilometer"},
        {"Miles Per Hour", Speed, "mile/hour"},
        {"feet", Length, "foot"},
        {"inches", Length, "inch"},
        {"µm", Length, "micrometer"},
        {"um", Length, "micrometer"},
        {"°C", Temperature, "Celsius"},
        {"degF", Temperature, "Fahrenheit"},
        {"fl oz", Volume, "ounce (fluid)"},
        {"L", Volume, "liter"},
        {"l", Volume, "liter"},
        {"kWh", Energy, "kilowatt-hour"},
        {"kwh", -1, nullptr},
    };
    for (const Case& c : cases) {
        const auto found = FindUnits(c.text);
        if (c.category < 0) {
            EXPECT_TRUE(found.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.text;
        EXPECT_EQ(found[0].category, c.category) << c.text;
        EXPECT_EQ(UnitTable(c.category)[static_cast<std::size_t>(found[0].index)].Name, c.unit) << c.text;
    }
    // oz is an ounce of mass and, short for fl oz, one of volume.
    const auto oz = FindUnits("oz");
    ASSERT_EQ(oz.size(), 2u);
    EXPECT_EQ(oz[0].category, Volume);
    EXPECT_EQ(oz[1].category, Mass);
}

TEST(UnitAliases, SuggestionsComeFromTheOtherUnitsCategoryNearestFirst) {
    const auto close = CloseUnitNames("milee", Length);
    ASSERT_GE(close.size(), 3u);
    EXPECT_EQ(close[0], "mile");
    EXPECT_EQ(close[1], "mil");
    EXPECT_EQ(close[2], "mi");
    // A symbol is suggested too, and the other unit's category comes first.
    const auto grams = CloseUnitNames("kgg", Mass);
    ASSERT_FALSE(grams.empty());
    EXPECT_EQ(grams[0], "kg");
}

} // namespace
} // namespace unitora::cli
