// The converter's lookup over the catalogue's symbols and spelled-out names:
// every spelling finds its own unit, none means two units of one category,
// and the lookup keeps the letter case of symbols whose case carries meaning
// while names and other symbols take any.
#include "unitora-convert/unit_lookup.h"

#include <gtest/gtest.h>

#include <vector>
#include <string>

#include "catalogue/unit_tables.h"
#include "conversion/unit_names.h"

namespace unitora::cli {
namespace {

TEST(UnitAliases, EverySpellingFindsItsOwnUnitAndNoOther) {
    for (int category = 0; category < CategoryCount; ++category) {
        const auto table = UnitTable(category);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const int index = static_cast<int>(i);
            const auto check = [&](std::string_view alias) {
                ASSERT_FALSE(alias.empty()) << table[i].Name << ": an empty alias";
                EXPECT_EQ(FindUnitIn(category, alias), index) << "'" << alias << "' of " << table[i].Name;
                std::vector<int> matching;
                for (const UnitMatch& match : MatchUnit(alias))
                    if (match.category == category) matching.push_back(match.unit);
                EXPECT_EQ(matching, std::vector<int>{index})
                    << "'" << alias << "' must mean " << table[i].Name << " alone in "
                    << CategoryName(category);
                // Anywhere else it may name a unit of another category only.
                bool own = false;
                for (const UnitRef& unit : FindUnits(alias)) {
                    if (unit.category == category) own = unit.index == index;
                }
                EXPECT_TRUE(own) << alias;
            };
            check(table[i].Name);
            ForEachSymbol(table[i], check);
            ForEachListItem(table[i].Names, check);
        }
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
        {"C", Temperature, "Celsius"},
        {"km", Length, "kilometer"},
        {"KM", Length, "kilometer"},
        {"Km", Length, "kilometer"},
        {"mL", Volume, "milliliter"},
        {"ML", -1, nullptr},
        {"LB", Mass, "pound"},
        {"GAL", Volume, "gallon"},
        {"HP", Power, "horsepower"},
        {"Cal", Energy, "kilocalorie"},
        {"CAL", -1, nullptr}, // cal or Cal, a thousand times apart
        {"meV", -1, nullptr}, // not MeV
        {"kilometres", Length, "kilometer"},
        {"sq ft", Area, "foot²"},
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
        {"kwh", Energy, "kilowatt-hour"},
        {"KWH", Energy, "kilowatt-hour"},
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
    // c is the speed of light and, beside another temperature, Celsius.
    const auto c = FindUnits("c");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].category, Speed);
    EXPECT_EQ(UnitTable(Speed)[static_cast<std::size_t>(c[0].index)].Name, "c (light)");
    EXPECT_EQ(c[1].category, Temperature);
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

TEST(UnitAliases, NothingIsSuggestedForTextLikeNoUnit) {
    const struct {
        const char* text;
        const char* why;
    } rows[] = {
        {"xyzzy", "no unit anywhere near"},
        {"mxxx", "m is three edits away, over the two allowed at this length"},
        {"abcdef", "acre is three edits away, over the two allowed for six letters"},
        {"xxxmxxx", "holds m, but a one-letter symbol is inside too many words"},
    };
    for (const auto& row : rows)
        for (const int category : {-1, static_cast<int>(Length)})
            EXPECT_TRUE(CloseUnitNames(row.text, category).empty()) << row.text << ": " << row.why;
}

} // namespace
} // namespace unitora::cli
