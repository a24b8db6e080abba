#include "conversion/convert.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "catalogue/unit_tables.h"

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

// The additive constant of a unit's stage, 0 for Celsius and Réaumur.
long double StageConstant(int unit) {
    switch (unit) {
    case Fahrenheit: return 32.0L;
    case Kelvin: return KelvinOffset;
    case Rankine: return RankineOffset;
    default: return 0.0L;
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

// ConvertNumber with the conversion's three numbers apart: compilers keep
// them in registers this way, where a by-value struct is stored and read back.
ConvertedNumber Converted(int category, long double value, int indexIn, int indexOut) {
    // The same unit on both sides shows the value read: running it through
    // the formulas would only add rounding noise (0 Rankine to Rankine would
    // otherwise read 2.8E-17).
    if (indexIn == indexOut) return {value, {}};
    long double result;
    if (category == Temperature) {
        const long double c = ToCelsius(indexIn, value);
        result = FromCelsius(indexOut, c);
        // The stages round at every step, so where the true result is zero
        // (absolute zero in Rankine, 0 Fahrenheit's Celsius value back in
        // Fahrenheit) the sum leaves noise of a few units in the last place
        // of the largest term: 0 Kelvin would read 2.775557562E-17 Rankine.
        // A result that small beside every term is that noise, and is zero.
        const long double largest = std::fmax(std::fmax(std::fabs(value), std::fabs(c)),
                                              std::fmax(StageConstant(indexIn), StageConstant(indexOut)));
        if (std::isfinite(result) && result != 0.0L && std::fabs(result) < std::ldexp(largest, -58))
            result = 0.0L;
    } else {
        const auto table = UnitTable(category);
        result = value / table[static_cast<std::size_t>(indexIn)].Factor *
                 table[static_cast<std::size_t>(indexOut)].Factor;
    }
    // Every factor and constant is finite and every ratio factor positive, so
    // an infinite intermediate stays infinite to the end: checking the result
    // catches an overflow at any step.
    if (!(std::fabs(result) <= Largest) && std::fabs(value) <= Largest) return {0.0L, Overflow};
    return {result, {}};
}

} // namespace

ConvertedNumber ConvertNumber(Conversion conversion, long double value) {
    return Converted(conversion.category, value, conversion.in, conversion.out);
}

ConvertTextResult ConvertTextTo(Conversion conversion, std::string_view input, DecimalMark mark, char* out) {
    if (input.empty() || !Selected(conversion.category, conversion.in) ||
        !Selected(conversion.category, conversion.out))
        return {out, {}};
    const ParsedNumber parsed = ParseNumber(input);
    if (parsed.ec != std::errc{}) return {out, parsed.ec};
    if (parsed.ErrorPosition > 0) {
        std::memcpy(out, InvalidNumberText.data(), InvalidNumberText.size());
        return {out + InvalidNumberText.size(), {}};
    }
    const ConvertedNumber converted =
        Converted(conversion.category, parsed.Value, conversion.in, conversion.out);
    if (converted.ec != std::errc{}) return {out, converted.ec};
    return {out + FormatResultTo(converted.value, mark, out), {}, std::isfinite(converted.value)};
}

ConvertOutcome ConvertText(Conversion conversion, std::string_view input, DecimalMark mark) {
    char buffer[ConvertTextCapacity];
    const ConvertTextResult written = ConvertTextTo(conversion, input, mark, buffer);
    if (written.ec != std::errc{}) return {{}, written.ec};
    return {std::string(buffer, written.ptr), {}, written.finite};
}

} // namespace unitora
