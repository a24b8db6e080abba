#include "catalogue/unit_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <numeric>
#include <string>
#include <vector>

namespace unitora {
namespace {

struct TableShape {
    int category;
    std::string_view name;
    std::size_t count;
    std::string_view first;
    std::string_view last;
};

const TableShape Shapes[] = {
    {Length, "Length", 24, "kilometer", "foot (US)"},
    {Area, "Area", 12, "kilometer²", "are"},
    {Volume, "Volume", 20, "meter³", "peck"},
    {Time, "Time", 17, "millennium", "attosecond"},
    {Speed, "Speed", 13, "kilometer/hour", "c (light)"},
    {Mass, "Mass", 12, "kilogram", "grain"},
    {Force, "Force", 11, "kilonewton", "poundal"},
    {Energy, "Energy", 16, "kilojoule", "eV"},
    {Power, "Power", 10, "megawatt", "ton (refrigeration)"},
    {Pressure, "Pressure", 11, "kilopascal", "inch water"},
    {Temperature, "Temperature", 5, "Celsius", "Réaumur"},
    {Angle, "Angle", 5, "degree", "arc second"},
    {Light, "Light", 7, "foot-candle", "lam"},
};

TEST(UnitTables, CategoriesInOrderWithTheirCountsNamesAndEnds) {
    ASSERT_EQ(std::size(Shapes), static_cast<std::size_t>(CategoryCount));
    for (const auto& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(CategoryName(shape.category), shape.name);
        const auto table = UnitTable(shape.category);
        ASSERT_EQ(table.size(), shape.count);
        EXPECT_EQ(table.front().Name, shape.first);
        EXPECT_EQ(table.back().Name, shape.last);
    }
}

TEST(UnitTables, TotalIsTheSumOfTheTables) {
    EXPECT_EQ(TotalUnitCount(), 163);
    const int sum =
        std::accumulate(std::begin(Shapes), std::end(Shapes), 0,
                        [](int total, const TableShape& s) { return total + static_cast<int>(s.count); });
    EXPECT_EQ(TotalUnitCount(), sum);
}

TEST(UnitTables, NoTableOutsideTheThirteenCategories) {
    for (int category : {-1, 13, 1000}) {
        EXPECT_TRUE(UnitTable(category).empty()) << category;
        EXPECT_TRUE(CategoryName(category).empty()) << category;
    }
}

// Each factor must be the extended value nearest to the decimal in the
// catalogue; strtold rounds decimals correctly, so it is the yardstick.
struct FactorRow {
    int category;
    int index;
    std::string_view name;
    const char* decimal;
};

const FactorRow Factors[] = {
    {Length, 0, "kilometer", "0.001"},
    {Length, 7, "mile", "0.000621371192237"},
    {Length, 13, "megaparsec", "3.2407786547099999998E-23"},
    {Length, 16, "light-year", "1.05702341054E-16"},
    {Length, 23, "foot (US)", "3.280833333333"},
    {Area, 3, "barn", "1E+28"},
    {Area, 5, "mile (US)²", "3.86100614135E-7"},
    {Area, 8, "inch²", "1550.00310001"},
    {Volume, 9, "gallon (C)", "219.969248299"},
    {Volume, 16, "teaspoon", "202884.136211"},
    {Time, 0, "millennium", "0.0000027397260274"},
    {Time, 5, "month (30 days)", "0.0333333333333"},
    {Time, 16, "attosecond", "8.64E+22"},
    {Speed, 7, "mile/sec", "0.000621371192236"},
    {Speed, 11, "mach", "0.003016955289"},
    {Speed, 12, "c (light)", "3.33564095198E-9"},
    {Mass, 4, "slug", "0.0685217658568"},
    {Mass, 11, "grain", "15432.3583529"},
    {Force, 7, "kip", "0.0002248089431"},
    {Force, 10, "poundal", "7.23301385121"},
    {Energy, 3, "kilowatt-hour", "2.77777777778E-7"},
    {Energy, 12, "therm", "9.47813394499E-9"},
    {Energy, 15, "eV", "6.24145700572E+18"},
    {Power, 4, "horsepower (boiler)", "0.000102009588901"},
    {Power, 8, "foot-pound/second", "0.737562149278"},
    {Pressure, 5, "atmosphere", "0.00000986923266716"},
    {Pressure, 9, "inch mercury", "0.00029529987508"},
    {Temperature, 4, "Réaumur", "0"},
    {Angle, 1, "radian", "0.017453292519943295769"},
    {Angle, 2, "grade", "1.1111111111111111111"},
    {Angle, 4, "arc second", "3600"},
    {Light, 4, "phot", "0.00107639104167"},
    {Light, 5, "sb", "0.0000856564774909"},
};

TEST(UnitTables, NamesAndFactorsMatchTheirDecimals) {
    for (const auto& row : Factors) {
        SCOPED_TRACE(std::string(row.name));
        const TUnitEntry& entry = UnitTable(row.category)[static_cast<std::size_t>(row.index)];
        EXPECT_EQ(entry.Name, row.name);
        EXPECT_EQ(entry.Factor, std::strtold(row.decimal, nullptr));
    }
}

// Every row of every table against unit_rows.tsv, the tables typed out a
// second time from the published unit list: a one-digit slip in a factor or a
// name in either place fails here.
TEST(UnitTables, EveryRowMatchesTheUnitListFile) {
    std::ifstream file(UNIT_ROWS_FILE);
    ASSERT_TRUE(file) << UNIT_ROWS_FILE;
    int rowsPerCategory[CategoryCount] = {};
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') continue;
        SCOPED_TRACE(line);
        std::istringstream fields(line);
        std::string category, index, name, decimal;
        ASSERT_TRUE(std::getline(fields, category, '\t') && std::getline(fields, index, '\t') &&
                    std::getline(fields, name, '\t') && std::getline(fields, decimal));
        int n = 0;
        while (n < CategoryCount && CategoryName(n) != category) ++n;
        ASSERT_LT(n, CategoryCount);
        const auto table = UnitTable(n);
        const std::size_t i = std::stoul(index);
        ASSERT_EQ(static_cast<int>(i), rowsPerCategory[n]) << "rows out of order";
        ASSERT_LT(i, table.size());
        EXPECT_EQ(table[i].Name, name);
        EXPECT_EQ(table[i].Factor, std::strtold(decimal.c_str(), nullptr));
        ++rowsPerCategory[n];
    }
    for (int n = 0; n < CategoryCount; ++n)
        EXPECT_EQ(static_cast<std::size_t>(rowsPerCategory[n]), UnitTable(n).size()) << CategoryName(n);
}

TEST(UnitTables, SharedFactorsStayInBothRows) {
    struct Pair {
        int category, a, b;
    };
    for (const Pair& p : {Pair{Light, 1, 3}, Pair{Pressure, 7, 8}, Pair{Force, 1, 3}, Pair{Energy, 1, 5}}) {
        const auto table = UnitTable(p.category);
        SCOPED_TRACE(std::string(table[p.a].Name) + " / " + std::string(table[p.b].Name));
        EXPECT_NE(table[p.a].Name, table[p.b].Name);
        EXPECT_EQ(table[p.a].Factor, table[p.b].Factor);
    }
}

TEST(UnitTables, NearlyEqualFactorsKeepTheirOwnLastDigit) {
    EXPECT_EQ(SpeedUnits[7].Factor, std::strtold("0.000621371192236", nullptr));
    EXPECT_EQ(LengthUnits[7].Factor, std::strtold("0.000621371192237", nullptr));
    EXPECT_NE(SpeedUnits[7].Factor, LengthUnits[7].Factor);
    EXPECT_EQ(PowerUnits[8].Factor, std::strtold("0.737562149278", nullptr));
    EXPECT_EQ(EnergyUnits[10].Factor, std::strtold("0.737562149277", nullptr));
    EXPECT_NE(PowerUnits[8].Factor, EnergyUnits[10].Factor);
    // 13 significant digits, not rounded to the 12 of its neighbours.
    EXPECT_NE(LengthUnits[23].Factor, std::strtold("3.28083333333", nullptr));
}

TEST(UnitTables, BaseUnitsHaveFactorOne) {
    const std::pair<int, std::string_view> bases[] = {
        {Length, "meter"},    {Area, "meter²"},     {Volume, "meter³"}, {Time, "day"},
        {Speed, "meter/sec"}, {Mass, "kilogram"},   {Force, "newton"},  {Energy, "joule"},
        {Power, "watt"},      {Pressure, "pascal"}, {Angle, "degree"},  {Light, "foot-candle"},
    };
    for (const auto& [category, name] : bases) {
        int found = 0;
        for (const auto& entry : UnitTable(category)) {
            if (entry.Name == name) {
                EXPECT_EQ(entry.Factor, 1.0L) << name;
                ++found;
            }
        }
        EXPECT_EQ(found, 1) << name;
    }
}

// π by Machin's formula in 113-bit arithmetic, then one rounding to extended:
// the table's radian must be that nearest value of π/180.
__extension__ typedef __float128 Quad;

Quad ArcTanInverse(int x) {
    const Quad inverse = Quad(1) / x;
    Quad term = inverse, sum = 0;
    for (int n = 1; term > Quad(1e-40L); n += 2) {
        sum += ((n / 2) % 2 == 0 ? term : -term) / n;
        term *= inverse * inverse;
    }
    return sum;
}

TEST(UnitTables, RadianAndGradeAreTheNearestExtendedQuotients) {
    const Quad radian = (16 * ArcTanInverse(5) - 4 * ArcTanInverse(239)) / 180;
    const long double nearest = static_cast<long double>(radian);
    // The 113-bit value is far from any halfway point between extended values,
    // so the rounding above cannot be misled by its last bits.
    const long double ulp = std::nextafter(nearest, 1.0L) - nearest;
    const Quad offset = radian - Quad(nearest);
    ASSERT_LT(offset < 0 ? -offset : offset, Quad(ulp) * Quad(0.49L));
    EXPECT_EQ(AngleUnits[1].Factor, nearest);
    EXPECT_EQ(AngleUnits[2].Factor, 10.0L / 9.0L); // one correctly rounded division
}

// Name lengths and factor signs are checked when the catalogue is compiled;
// this is about the encoding and how characters are counted.
TEST(UnitTables, NamesAreUtf8CountedInCharacters) {
    EXPECT_EQ(AreaUnits[0].Name, "kilometer\xC2\xB2");
    EXPECT_EQ(VolumeUnits[0].Name, "meter\xC2\xB3");
    EXPECT_EQ(TemperatureUnits[4].Name,
              "R\xC3\xA9"
              "aumur");
    EXPECT_EQ(NameLength("kilometer²"), 10);
    EXPECT_EQ(NameLength("Réaumur"), 7);
}

// Characters counted the plain way: every byte that does not continue a
// multi-byte sequence starts one (the names are valid UTF-8, checked here too).
int CharactersIn(std::string_view text) {
    int count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// Decoding takes only well-formed characters; the plain length steps over
// any byte, so that a mark or a message never reads past its text.
TEST(Characters, Utf8DecodingAndLength) {
    const struct {
        std::string_view text;
        char32_t code;
        std::size_t decoded; // 0: not well-formed
        std::size_t length;
    } rows[] = {
        {"", 0, 0, 0},
        {"a", 'a', 1, 1},
        {"\x7F", 0x7F, 1, 1},
        {"\xC2\xB0"
         "C",
         0xB0, 2, 2},
        {"\xDF\xBF", 0x7FF, 2, 2},
        {"\xE0\xA0\x80", 0x800, 3, 3},
        {"\xE2\x82\xAC", 0x20AC, 3, 3},
        {"\xEF\xBF\xBF", 0xFFFF, 3, 3},
        {"\xF0\x90\x80\x80", 0x10000, 4, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, 4},
        {"\x80", 0, 0, 1}, // a continuation byte alone
        {"\xBF\xBF", 0, 0, 1},
        {"\xC0\xAE", 0, 0, 2}, // overlong "."
        {"\xC1\xBF", 0, 0, 2},
        {"\xE0\x9F\xBF", 0, 0, 3},     // overlong U+07FF
        {"\xF0\x8F\xBF\xBF", 0, 0, 4}, // overlong U+FFFF
        {"\xED\xA0\x80", 0, 0, 3},     // a surrogate
        {"\xF4\x90\x80\x80", 0, 0, 4}, // past U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0, 4},
        {"\xF7\xBF\xBF\xBF", 0, 0, 4},
        {"\xF8\x88\x80\x80\x80", 0, 0, 1},
        {"\xFF", 0, 0, 1},
        {"\xE2\x82", 0, 0, 2}, // cut: as long as what is left
        {"\xF0\x9D", 0, 0, 2},
        {"\xC2", 0, 0, 1},
        {"\xC2"
         "A",
         0, 0, 2}, // a lead without its continuation
        {"\xE2\x82"
         "A",
         0, 0, 3},
    };
    for (const auto& row : rows) {
        const Utf8Char c = DecodeUtf8(row.text);
        EXPECT_EQ(c.length, row.decoded) << testing::PrintToString(row.text);
        EXPECT_EQ(c.code, row.code) << testing::PrintToString(row.text);
        EXPECT_EQ(Utf8CharLength(row.text), row.length) << testing::PrintToString(row.text);
    }
    // Every code point round-trips through its encoding.
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        std::string text;
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
        const Utf8Char c = DecodeUtf8(text);
        ASSERT_EQ(c.code, code);
        ASSERT_EQ(c.length, text.size());
        ASSERT_EQ(Utf8CharLength(text), text.size());
    }
}

// The offers for a value with one unit stand beside the rows: each
// category's first everyday unit is its metric one, and no list repeats a
// unit or offers one of another category.
TEST(UnitTables, EverydayUnitsAreUnitsOfTheirCategory) {
    EXPECT_EQ(EverydayUnitsOf(Length).metric.front(), 0); // kilometer
    EXPECT_EQ(UnitTable(Length)[static_cast<std::size_t>(EverydayUnitsOf(Length).customary.front())].Name,
              "mile");
    EXPECT_TRUE(EverydayUnitsOf(Time).customary.empty());
    EXPECT_TRUE(EverydayUnitsOf(-1).metric.empty());
    EXPECT_TRUE(EverydayUnitsOf(CategoryCount).metric.empty());
    for (int category = 0; category < CategoryCount; ++category) {
        const auto [metric, customary] = EverydayUnitsOf(category);
        std::vector<int> all = metric;
        all.insert(all.end(), customary.begin(), customary.end());
        EXPECT_FALSE(metric.empty()) << CategoryName(category);
        for (const int unit : all) {
            EXPECT_GE(unit, 0) << CategoryName(category);
            EXPECT_LT(static_cast<std::size_t>(unit), UnitTable(category).size()) << CategoryName(category);
            EXPECT_EQ(std::count(all.begin(), all.end(), unit), 1) << CategoryName(category) << " " << unit;
        }
    }
}

TEST(UnitTables, EveryNameHasOneToTwentyOneCharacters) {
    const struct {
        std::string_view text;
        bool allowed;
    } rows[] = {
        {"", false},
        {"kilometer²", true},              // 11 bytes, 10 characters
        {"°°°°°°°°°°°°°°°°°°°°°", true},   // 21 characters in 42 bytes
        {"°°°°°°°°°°°°°°°°°°°°°°", false}, // 22 characters
        {"abcdefghijklmnopqrstu", true},   // 21 bytes, 21 characters
        {"abcdefghijklmnopqrstuv", false}, // 22 characters
    };
    for (const auto& row : rows) {
        EXPECT_EQ(NameLength(row.text), CharactersIn(row.text)) << row.text;
        const int length = NameLength(row.text);
        EXPECT_EQ(length >= 1 && length <= MaxNameLength, row.allowed) << row.text << ": " << length;
    }
    for (int category = 0; category < CategoryCount; ++category) {
        for (const TUnitEntry& entry : UnitTable(category)) {
            std::string_view rest = entry.Name;
            while (!rest.empty()) {
                const std::size_t length = DecodeUtf8(rest).length;
                ASSERT_NE(length, 0u) << entry.Name << " is not valid UTF-8";
                rest.remove_prefix(length);
            }
            const int characters = CharactersIn(entry.Name);
            EXPECT_EQ(NameLength(entry.Name), characters) << entry.Name;
            EXPECT_GE(characters, 1) << CategoryName(category);
            EXPECT_LE(characters, 21) << entry.Name;
        }
    }
}

} // namespace
} // namespace unitora
