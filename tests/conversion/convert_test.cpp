#include "conversion/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <string>

#include "catalogue/unit_tables.h"

namespace unitora {
namespace {

// Results written with the point; a comma is checked at the end.
constexpr DecimalMark Point;

struct Row {
    int category;
    const char* text;
    int in;
    int out;
    const char* expected;
};

TEST(Convert, ExamplesAcrossTheCategories) {
    const Row rows[] = {
        {Length, "1", 0, 2, "100000"}, // kilometer -> centimeter: 1 / 0.001 * 100
        {Length, "1", 0, 1, "1000"},   // kilometer -> meter
        {Length, "5", 0, 1, "5000"},
        {Area, "1", 3, 1, "1E-28"},          // barn -> meter²
        {Time, "1", 7, 10, "86400"},         // day -> second
        {Angle, "180", 0, 1, "3.141592654"}, // degree -> radian
        {Angle, "1", 0, 2, "1.111111111"},   // degree -> grade
        {Length, "1", 7, 1, "1609.344"},     // mile -> meter
        {Mass, "1", 2, 0, "0.45359237"},     // pound -> kilogram
        {Speed, "100", 0, 3, "27.77777778"}, // kilometer/hour -> meter/sec
        {Energy, "1", 3, 1, "3600000"},      // kilowatt-hour -> joule: 3599999.99999712 at ten digits
        {Light, "1", 1, 3, "1"},             // meter-candle -> lux share a factor
        {Pressure, "1", 7, 8, "1"},          // torr -> millimeter mercury
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ConvertText({row.category, row.in, row.out}, row.text, Point).text, row.expected)
            << CategoryName(row.category) << " " << row.text << " " << row.in << "->" << row.out;
    }
}

// The Power table's BTU rows follow the Energy table's BTU (the
// International Table BTU, 1055.05585262 J): an air conditioner's 12000
// BTU/hour is 3516.85 W, a ton of refrigeration 3.5169 kW.
TEST(Convert, PowerByTheBtuFollowsTheEnergyTablesBtu) {
    const Row rows[] = {
        {Power, "12000", 5, 2, "3516.852842"}, // BTU/hour -> watt
        {Power, "1", 9, 1, "3.516852842"},     // ton (refrigeration) -> kilowatt
        {Power, "200", 6, 2, "3516.852842"},   // BTU/minute -> watt
        {Power, "1", 9, 5, "12000"},           // ton (refrigeration) -> BTU/hour
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ConvertText({row.category, row.in, row.out}, row.text, Point).text, row.expected)
            << row.text << " " << row.in << "->" << row.out;
    }
    // One BTU/hour for an hour is one BTU of energy, to the tables' twelve digits.
    const long double joulesPerBtu = 1.0L / EnergyUnits[9].Factor;
    for (const auto& [unit, seconds] : {std::pair{5, 3600.0L}, std::pair{6, 60.0L}}) {
        const long double joules = seconds / PowerUnits[static_cast<std::size_t>(unit)].Factor;
        EXPECT_NEAR(joules / joulesPerBtu, 1.0L, 1e-11L) << PowerUnits[static_cast<std::size_t>(unit)].Name;
    }
}

TEST(Convert, TemperatureThroughCelsius) {
    enum { C, F, K, R, Re };
    const Row rows[] = {
        {Temperature, "0", F, C, "-17.77777778"}, {Temperature, "0", K, C, "-273.15"},
        {Temperature, "100", C, F, "212"},        {Temperature, "100", C, Re, "80"},
        {Temperature, "-500", C, K, "-226.85"}, // no check against absolute zero
        {Temperature, "32", F, C, "0"},           {Temperature, "212", F, K, "373.15"},
        {Temperature, "0", C, R, "491.67"},       {Temperature, "80", Re, C, "100"},
        {Temperature, "0", K, F, "-459.67"},      {Temperature, "-40", F, C, "-40"},
        {Temperature, "1e5120", C, F, "INF"},     {Temperature, "-1e5120", K, Re, "INF"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ConvertText({row.category, row.in, row.out}, row.text, Point).text, row.expected)
            << row.text << " " << row.in << "->" << row.out;
    }
}

TEST(Convert, TemperatureStagesInTheirWrittenOrder) {
    // Each line left to right, with (1/9), 0.2 and 0.8 multiplied.
    volatile long double v = 98.6L;
    const long double ninth = 1.0L / 9.0L;
    const long double c = (v - 32.0L) * 5.0L * ninth;
    EXPECT_EQ(ConvertNumber({Temperature, 1, 0}, v).value, c);
    EXPECT_EQ(ConvertNumber({Temperature, 1, 3}, v).value, c * 9.0L * 0.2L + 491.67L);
    EXPECT_EQ(ConvertNumber({Temperature, 3, 4}, v).value, (v - 491.67L) * 5.0L * ninth * 0.8L);
    EXPECT_EQ(ConvertNumber({Temperature, 4, 2}, v).value, v * 1.25L + 273.15L);
    // Rows where dividing by 9 or 5 would give another value.
    volatile long double f = 0.3L, c6 = 6.6L;
    ASSERT_NE((f - 32.0L) * 5.0L * ninth, (f - 32.0L) * 5.0L / 9.0L);
    EXPECT_EQ(ConvertNumber({Temperature, 1, 0}, f).value, (f - 32.0L) * 5.0L * ninth);
    ASSERT_NE(c6 * 9.0L * 0.2L + 32.0L, c6 * 9.0L / 5.0L + 32.0L);
    EXPECT_EQ(ConvertNumber({Temperature, 0, 1}, c6).value, c6 * 9.0L * 0.2L + 32.0L);
}

TEST(Convert, TemperatureNoiseWhereTheTrueResultIsZeroIsZero) {
    enum { C, F, K, R };
    // Each point is exactly zero in the output unit; the stages as written
    // leave a last-place remainder of their largest term.
    const Row zeros[] = {
        {Temperature, "0", K, R, "0"},
        {Temperature, "-459.67", F, R, "0"},
        {Temperature, "-273.15", C, R, "0"},
        {Temperature, "-17.77777777777777777777778", C, F, "0"},
    };
    for (const Row& row : zeros) {
        const long double value = ParseNumber(row.text).Value;
        const long double result = ConvertNumber({Temperature, row.in, row.out}, value).value;
        EXPECT_EQ(result, 0.0L) << row.text << " " << row.in << "->" << row.out;
        EXPECT_FALSE(std::signbit(result)) << row.text;
        EXPECT_EQ(ConvertText({row.category, row.in, row.out}, row.text, Point).text, row.expected)
            << row.text;
    }
    // Kelvin to Celsius near 273.15 is exact (value - 273.15, Sterbenz), so
    // the result is k units of 2^-55. The bound is 273.15 * 2^-58, about
    // 34.1 such units: 34 is noise by the rule, 35 a result.
    const long double unit = std::ldexp(1.0L, -55);
    volatile long double below = 273.15L + 34 * unit, above = 273.15L + 35 * unit;
    EXPECT_EQ(ConvertNumber({Temperature, K, C}, below).value, 0.0L);
    EXPECT_EQ(ConvertNumber({Temperature, K, C}, above).value, 35 * unit);
    EXPECT_EQ(ConvertNumber({Temperature, K, C}, -above + 2 * 273.15L).value, -35 * unit);
}

TEST(Convert, SameUnitOnBothSidesGivesTheValueRead) {
    // Also for Temperature, where running the two stages would not return it
    // (0 Rankine would come back as about 2.8E-17).
    EXPECT_EQ(ConvertText({Temperature, 3, 3}, "0", Point).text, "0");
    const long double values[] = {0.0L, 3.0L, 98.6L, -273.15L, 1e-300L, 1.18e4932L, 7e-4940L};
    for (int category = 0; category < CategoryCount; ++category) {
        for (std::size_t unit = 0; unit < UnitTable(category).size(); ++unit) {
            for (long double v : values) {
                const long double result =
                    ConvertNumber({category, static_cast<int>(unit), static_cast<int>(unit)}, v).value;
                EXPECT_EQ(result, v) << CategoryName(category) << " " << unit;
            }
        }
    }
    EXPECT_EQ(ConvertText({Length, 7, 7}, "12345678901", Point).text, "1.23456789E10");
    EXPECT_EQ(ConvertText({Length, 0, 0}, "1e4932", Point).text, "1E4932"); // no overflow through 0.001
}

TEST(Convert, EmptyOutputWhenThereIsNothingToConvert) {
    const Row rows[] = {
        {Length, "", 0, 1, ""},        {Length, "5", -1, 1, ""}, {Length, "5", 0, -1, ""},
        {Length, "", -1, -1, ""},      {Length, "x", -1, 1, ""}, // no selection wins over a bad text
        {Length, "1e4933", 0, -1, ""},                           // and nothing is read
        {Length, "5", 24, 1, ""},                                // beyond the table: no selection
        {Temperature, "5", 0, 5, ""},  {Light, "5", -7, 0, ""},  {13, "5", 0, 0, ""},
        {-1, "5", 0, 0, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ConvertText({row.category, row.in, row.out}, row.text, Point).text, row.expected)
            << row.category << " '" << row.text << "' " << row.in << "->" << row.out;
    }
}

TEST(Convert, RejectedTextsShowInvalidNumber) {
    for (const char* text :
         {" ", "12 ", "5.", "1.2.3", "1,5", "--5", "+-5", "- 5", "e", "1e", "1e+", "1e5x", "abc", "\t1"}) {
        for (int category : {Length, Temperature}) {
            EXPECT_EQ(ConvertText({category, 0, 1}, text, Point).text, "invalid number")
                << '"' << text << '"';
        }
    }
    EXPECT_EQ(ConvertText({Length, 1, 1},
                          std::string("1\0"
                                      "2",
                                      3),
                          Point)
                  .text,
              "invalid number");
}

TEST(Convert, NumberTextEdgeCasesThroughAConversion) {
    const Row rows[] = {
        {Length, "   12", 1, 1, "12"},
        {Length, ".5", 1, 1, "0.5"},
        {Length, "5.e2", 1, 1, "500"},
        {Length, "+5", 1, 1, "5"},
        {Length, "E5", 1, 1, "0"},
        {Length, "-e2", 1, 1, "0"},
        {Length, "1E+05", 1, 1, "100000"},
        {Length, "1e-05", 1, 1, "1E-5"},
        {Length, "-0", 1, 1, "0"},
        {Length, "9999999999", 1, 1, "9999999999"},
        {Length, "9999999999.5", 1, 1, "1E10"},
        {Length, "0.0001", 1, 1, "0.0001"},
        {Length, "0.00001", 1, 1, "1E-5"},
        {Length, "0.000099999999996", 1, 1, "0.0001"},
        {Length, "12345678901", 1, 1, "1.23456789E10"},
        {Length, "1e4932", 1, 1, "1E4932"},
        {Length, "1e5120", 1, 1, "INF"},
        {Length, "0e5120", 1, 1, "INF"},
        {Length, "-1e6000", 1, 1, "INF"},
        {Length, "1e-4940", 1, 1, "0"},
        {Length, "1e-5120", 1, 1, "0"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ConvertText({row.category, row.in, row.out}, row.text, Point).text, row.expected)
            << row.text;
    EXPECT_EQ(ConvertText({Length, 1, 1}, "." + std::string(5000, '0'), Point).text, "0");
}

TEST(Convert, OverflowIsRaisedInReadingAndInArithmetic) {
    const Row rows[] = {
        {Length, "1e4933", 1, 1, nullptr},         {Length, "1e5119", 1, 0, nullptr},
        {Length, "1e4933x", 1, 1, nullptr},        {Length, "1e4932", 0, 2, nullptr}, // / 0.001 * 100
        {Length, "1e4920", 1, 6, nullptr},                                            // * 10^15
        {Length, "-1e4930", 0, 1, nullptr},        {Area, "1e4905", 1, 3, nullptr},   // * 10^28
        {Temperature, "1.1e4932", 1, 0, nullptr},                                     // (v - 32) * 5
        {Temperature, "-1.1e4932", 0, 1, nullptr},                                    // c * 9
        {Temperature, "1e4932", 4, 2, nullptr},                                       // v * 1.25
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ConvertText({row.category, row.in, row.out}, row.text, Point).ec, Overflow)
            << row.text << " " << row.in << "->" << row.out;
    }
    const std::string nines(5000, '9');
    for (const std::string& text : {nines, "." + nines, nines + "x", "." + nines + "e"}) {
        EXPECT_EQ(ConvertText({Length, 1, 1}, text, Point).ec, Overflow);
    }
    // The next conversions go on as usual.
    EXPECT_EQ(ConvertText({Length, 1, 1}, "1e4933", Point).ec, Overflow);
    EXPECT_EQ(ConvertText({Length, 0, 1}, "1", Point).text, "1000");
}

TEST(Convert, InfinityPassesThroughAndTinyResultsShowZero) {
    EXPECT_EQ(ConvertText({Length, 0, 2}, "1e5120", Point).text, "INF");
    EXPECT_EQ(ConvertText({Length, 6, 0}, "-1e5120", Point).text, "INF");
    // Whether the text is a finite result, so that no caller compares texts.
    EXPECT_FALSE(ConvertText({Length, 0, 2}, "1e5120", Point).finite);
    EXPECT_FALSE(ConvertText({Length, 6, 0}, "-1e5120", Point).finite);
    EXPECT_FALSE(ConvertText({Length, 0, 2}, "x", Point).finite);
    EXPECT_FALSE(ConvertText({Length, 0, 2}, "", Point).finite);
    EXPECT_FALSE(ConvertText({Length, -1, 2}, "1", Point).finite);
    EXPECT_TRUE(ConvertText({Length, 0, 2}, "1e4000", Point).finite);
    EXPECT_TRUE(ConvertText({Length, 1, 0}, "1e-4930", Point).finite);
    EXPECT_EQ(ConvertText({Length, 1, 0}, "1e-4930", Point).text, "0"); // * 0.001 leaves the normal range
    EXPECT_EQ(ConvertText({Area, 3, 0}, "1e-4900", Point).text, "0");
    EXPECT_EQ(ConvertNumber({Length, 0, 2}, std::numeric_limits<long double>::infinity()).value,
              std::numeric_limits<long double>::infinity());
    EXPECT_TRUE(
        std::isnan(ConvertNumber({Length, 0, 2}, std::numeric_limits<long double>::quiet_NaN()).value));
}

TEST(Convert, CommaMarkOnlyChangesTheOutput) {
    const DecimalMark comma(",");
    EXPECT_EQ(ConvertText({Length, 1, 1}, "0.5", comma).text, "0,5");
    EXPECT_EQ(ConvertText({Length, 1, 1}, "0,5", comma).text, "invalid number");
    EXPECT_EQ(ConvertText({Temperature, 1, 0}, "0", comma).text, "-17,77777778");
    EXPECT_EQ(ConvertText({Length, 0, 2}, "1", comma).text, "100000");
    // The mark is the caller's: the next conversion with the point has it.
    EXPECT_EQ(ConvertText({Temperature, 1, 0}, "0", Point).text, "-17.77777778");
}

} // namespace
} // namespace unitora
