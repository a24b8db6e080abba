#include "convert.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "unit_tables.h"

namespace unitora {
namespace {

constexpr long double Largest = std::numeric_limits<long double>::max();

// Temperature constants: (1/9), 0.2 and 0.8 are the extended values nearest
// to those numbers and are multiplied, never divided by.
constexpr long double OneNinth = 1.0L / 9.0L;
constexpr long double OneFifth = 0.2L;
constexpr long double FourFifths = 0.8L;
constexpr long double KelvinOffset = 273.15L;
constexpr long double RankineOffset = 491.67L;

enum TemperatureUnit { Celsius, Fahrenheit, Kelvin, Rankine, Reaumur };

// Each formula is evaluated left to right, exactly as written.
long double ToCelsius(int unit, long double value) {
    switch (unit) {
    case Fahrenheit: return (value - 32.0L) * 5.0L * OneNinth;
    case Kelvin: return value - KelvinOffset;
    case Rankine: return (value - RankineOffset) * 5.0L * OneNinth;
    case Reaumur: return value * 1.25L;
    default: return value;
    }
}

long double FromCelsius(int unit, long double c) {
    switch (unit) {
    case Fahrenheit: return c * 9.0L * OneFifth + 32.0L;
    case Kelvin: return c + KelvinOffset;
    case Rankine: return c * 9.0L * OneFifth + RankineOffset;
    case Reaumur: return c * FourFifths;
    default: return c;
    }
}

bool Selected(int category, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < UnitTable(category).size();
}

} // namespace

long double ConvertNumber(int category, long double value, int indexIn, int indexOut) {
    // The same unit on both sides shows the value read: running it through
    // the formulas would only add rounding noise (0 Rankine to Rankine would
    // otherwise read 2.8E-17).
    if (indexIn == indexOut) return value;
    long double result;
    if (category == Temperature) {
        result = FromCelsius(indexOut, ToCelsius(indexIn, value));
    } else {
        const auto table = UnitTable(category);
        result = value / table[static_cast<std::size_t>(indexIn)].Factor *
                 table[static_cast<std::size_t>(indexOut)].Factor;
    }
    // Every factor and constant is finite and every ratio factor positive, so
    // an infinite intermediate stays infinite to the end: checking the result
    // catches an overflow at any step.
    if (!(std::fabs(result) <= Largest) && std::fabs(value) <= Largest) throw FloatingPointOverflow();
    return result;
}

std::size_t ConvertTextTo(int category, std::string_view input, int indexIn, int indexOut,
                          char* out) {
    if (input.empty() || !Selected(category, indexIn) || !Selected(category, indexOut)) return 0;
    const ParsedNumber parsed = ParseNumber(input);
    if (parsed.ErrorPosition > 0) {
        std::memcpy(out, InvalidNumberText.data(), InvalidNumberText.size());
        return InvalidNumberText.size();
    }
    return FormatResultTo(ConvertNumber(category, parsed.Value, indexIn, indexOut), out);
}

std::string ConvertText(int category, std::string_view input, int indexIn, int indexOut) {
    char buffer[ConvertTextCapacity];
    return std::string(buffer, ConvertTextTo(category, input, indexIn, indexOut, buffer));
}

} // namespace unitora
