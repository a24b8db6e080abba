// The query reader: what people type into a launcher or on the command line,
// one row each with the reading expected (category, unit in, unit out, value
// text) or none. Units are named by their list names, so a row says what the
// text means, not where the unit sits in its table.
#include "conversion/query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalogue/unit_tables.h"
#include "conversion/convert.h"
#include "conversion/unit_names.h"

namespace unitora {
namespace {

constexpr int None = -1;

int UnitIndex(int category, std::string_view name) {
    const auto table = UnitTable(category);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Name == name) return static_cast<int>(i);
    ADD_FAILURE() << "no unit '" << name << "' in " << CategoryName(category);
    return -2;
}

std::string Describe(const QueryReading& r) {
    if (r.category < 0 || r.category >= CategoryCount) return "category " + std::to_string(r.category);
    const auto table = UnitTable(r.category);
    const auto name = [&](int unit) {
        return unit >= 0 && static_cast<std::size_t>(unit) < table.size() ? std::string(table[unit].Name)
                                                                          : std::to_string(unit);
    };
    return std::string(CategoryName(r.category)) + ": " + name(r.unitIn) + " -> " + name(r.unitOut) + " [" +
           r.value + "]" + (r.exact ? " exact" : "");
}

struct Row {
    const char* query;
    int category; // None: no reading
    const char* in = nullptr;
    const char* out = nullptr;
    const char* value = nullptr;
};

void ExpectReading(const Row& row, const QueryOptions& options) {
    SCOPED_TRACE(std::string("query [") + row.query + "] mark [" + std::string(options.decimalMark) + "]");
    const auto readings = ReadQuery(row.query, options);
    if (row.category == None) {
        EXPECT_TRUE(readings.empty()) << "read as " << Describe(readings.front());
        return;
    }
    ASSERT_EQ(readings.size(), 1u) << (readings.empty() ? "no reading" : Describe(readings.front()));
    const QueryReading& r = readings.front();
    EXPECT_EQ(r.category, row.category) << Describe(r);
    if (r.category != row.category) return;
    EXPECT_EQ(r.unitIn, UnitIndex(row.category, row.in)) << Describe(r);
    EXPECT_EQ(r.unitOut, UnitIndex(row.category, row.out)) << Describe(r);
    EXPECT_EQ(r.value, row.value);
    EXPECT_TRUE(r.exact);
}

// clang-format off
const Row Forms[] = {
    // The forms people type, and a value touching its unit.
    {"5 km in mi", Length, "kilometer", "mile", "5"},
    {"5 km to miles", Length, "kilometer", "mile", "5"},
    {"5km mi", Length, "kilometer", "mile", "5"},
    {"5 km mi", Length, "kilometer", "mile", "5"},
    {"5 km → mi", Length, "kilometer", "mile", "5"},
    {"5 km > mi", Length, "kilometer", "mile", "5"},
    {"5 km -> mi", Length, "kilometer", "mile", "5"},
    {"5 km => mi", Length, "kilometer", "mile", "5"},
    {"5 km ⇒ mi", Length, "kilometer", "mile", "5"},
    {"5km→mi", Length, "kilometer", "mile", "5"},
    {"5km->mi", Length, "kilometer", "mile", "5"},
    {"5 km>mi", Length, "kilometer", "mile", "5"},
    {"5 km into mi", Length, "kilometer", "mile", "5"},
    {"5 km IN mi", Length, "kilometer", "mile", "5"},
    {"5 km To mi", Length, "kilometer", "mile", "5"},
    {"100 °F in °C", Temperature, "Fahrenheit", "Celsius", "100"},
    {"100°F in °C", Temperature, "Fahrenheit", "Celsius", "100"},
    {"100F C", Temperature, "Fahrenheit", "Celsius", "100"},
    {"100 F C", Temperature, "Fahrenheit", "Celsius", "100"},
    {"-40 degC to degF", Temperature, "Celsius", "Fahrenheit", "-40"},
    {"-40degC degF", Temperature, "Celsius", "Fahrenheit", "-40"},
    {"1.5e3 m in ft", Length, "meter", "foot", "1.5e3"},
    {"1.5E3m ft", Length, "meter", "foot", "1.5E3"},
    {"2e-3 km in m", Length, "kilometer", "meter", "2e-3"},
    {"2e+3 g in kg", Mass, "gram", "kilogram", "2e+3"},
    {"5 kilometres in miles", Length, "kilometer", "mile", "5"},
    {"5 kilometers in miles", Length, "kilometer", "mile", "5"},
    {"5 kilometer to mile", Length, "kilometer", "mile", "5"},
    {"  5 km in mi  ", Length, "kilometer", "mile", "5"},
    {"5\tkm\tin\tmi", Length, "kilometer", "mile", "5"},
    {"5   km   in   mi", Length, "kilometer", "mile", "5"},
    {"5\u00A0km in mi", Length, "kilometer", "mile", "5"},
    {"5\u202Fkm\u2009in\u2009mi", Length, "kilometer", "mile", "5"},
    {"5 km in km", Length, "kilometer", "kilometer", "5"},

    // "in" as the inch and as the separator: the reading whose units share
    // a category counts.
    {"12 in in cm", Length, "inch", "centimeter", "12"},
    {"12 in to cm", Length, "inch", "centimeter", "12"},
    {"3 in to cm", Length, "inch", "centimeter", "3"},
    {"3 in cm", Length, "inch", "centimeter", "3"},
    {"3in cm", Length, "inch", "centimeter", "3"},
    {"3in in cm", Length, "inch", "centimeter", "3"},
    {"5 ft in m", Length, "foot", "meter", "5"},
    {"5 ft in", Length, "foot", "inch", "5"},
    {"5 m in in", Length, "meter", "inch", "5"},
    {"5 m to in", Length, "meter", "inch", "5"},
    {"5 m in inches", Length, "meter", "inch", "5"},
    {"5 in in in", Length, "inch", "inch", "5"},
    {"5 IN IN CM", Length, "inch", "centimeter", "5"},
    {"2 sq in in cm²", Area, "inch²", "centimeter²", "2"},
    {"2 sq in cm²", Area, "inch²", "centimeter²", "2"},
    {"2 cu in in mL", Volume, "inch³", "milliliter", "2"},
    {"30 inHg in kPa", Pressure, "inch mercury", "kilopascal", "30"},
    {"5 in-lbf in J", Energy, "inch-pound", "joule", "5"},
    {"5 J in in-lbf", Energy, "joule", "inch-pound", "5"},
    {"5 J in in lbf", None},
    {"5 J in lbf", None},
    {"5 ft in lbf", None},
    {"5 in in kg", None},

    // Two readings: the longer first unit wins, then a separator.
    {"1 lb t in kg", Mass, "troy pound", "kilogram", "1"},
    {"1 lb in t", Mass, "pound", "ton (metric)", "1"},
    {"1 oz t to g", Mass, "troy ounce", "gram", "1"},
    {"1 oz to t", Mass, "ounce", "ton (metric)", "1"},
    {"1 fl oz in mL", Volume, "ounce (fluid)", "milliliter", "1"},
    {"20 deg C in deg F", Temperature, "Celsius", "Fahrenheit", "20"},
    {"20 deg C deg F", Temperature, "Celsius", "Fahrenheit", "20"},
    {"90 deg in rad", Angle, "degree", "radian", "90"},

    // Symbols shared by categories: the other side settles it; "oz" alone on
    // both sides is the ounce of mass, whose own symbol it is.
    {"1 oz in g", Mass, "ounce", "gram", "1"},
    {"1 oz in mL", Volume, "ounce (fluid)", "milliliter", "1"},
    {"1 oz in oz", Mass, "ounce", "ounce", "1"},
    {"1 oz in fl oz", Volume, "ounce (fluid)", "ounce (fluid)", "1"},
    {"1 oz in lb", Mass, "ounce", "pound", "1"},
    {"1 oz in cups", Volume, "ounce (fluid)", "cup", "1"},
    {"10 kn in km/h", Speed, "knot", "kilometer/hour", "10"},
    {"10 kn in N", Force, "kilonewton", "newton", "10"},
    {"10 KN in mph", Speed, "knot", "mile/hour", "10"},
    {"10 KN in N", Force, "kilonewton", "newton", "10"},
    {"10 kN in lbf", Force, "kilonewton", "pound force", "10"},
    {"10 KN in KN", None},
    {"1 c in km/s", Speed, "c (light)", "kilometer/sec", "1"},
    {"1 C in F", Temperature, "Celsius", "Fahrenheit", "1"},
    {"1 c in F", Temperature, "Celsius", "Fahrenheit", "1"}, // c beside a temperature
    {"100 f in c", Temperature, "Fahrenheit", "Celsius", "100"},
    {"5 c in km/h", Speed, "c (light)", "kilometer/hour", "5"},
    {"1 Cal in kJ", Energy, "kilocalorie", "kilojoule", "1"},
    {"1 cal in J", Energy, "calorie", "joule", "1"},
    {"1 CAL in J", None}, // cal or Cal: a thousand times apart
    {"1 kg in km", None},
    {"1 km in kg", None},

    // Letter case: symbols whose case carries meaning match only as written.
    {"5 KM in MI", Length, "kilometer", "mile", "5"},
    {"5 Km in Mi", Length, "kilometer", "mile", "5"},
    {"5 kM in mI", Length, "kilometer", "mile", "5"},
    {"5 KILOMETRES IN MILES", Length, "kilometer", "mile", "5"},
    {"5 LB in KG", Mass, "pound", "kilogram", "5"},
    {"5 LBS in KG", Mass, "pound", "kilogram", "5"},
    {"5 GAL in L", Volume, "gallon", "liter", "5"},
    {"5 gal in l", Volume, "gallon", "liter", "5"},
    {"5 HP in kW", Power, "horsepower", "kilowatt", "5"},
    {"5 hp in KW", Power, "horsepower", "kilowatt", "5"},
    {"5 kwh in MJ", None},
    {"5 kwh in kJ", Energy, "kilowatt-hour", "kilojoule", "5"},
    {"5 KWH in BTU", Energy, "kilowatt-hour", "BTU", "5"},
    {"5 mm in cm", Length, "millimeter", "centimeter", "5"},
    {"5 MM in cm", None},
    {"5 Mm in cm", None},
    {"5 mL in L", Volume, "milliliter", "liter", "5"},
    {"5 ML in L", None},
    {"5 ms in s", Time, "millisecond", "second", "5"},
    {"5 Ms in s", None},
    {"5 MS in s", None},
    {"5 MW in kW", Power, "megawatt", "kilowatt", "5"},
    {"5 mW in kW", None},
    {"5 mbar in Pa", Pressure, "millibar", "pascal", "5"},
    {"5 Mbar in Pa", None},
    {"1013 mbar in hPa", Pressure, "millibar", "millibar", "1013"}, // the same size
    {"1013 hectopascals in inHg", Pressure, "millibar", "inch mercury", "1013"},
    {"5 MeV in keV", Energy, "MeV", "keV", "5"},
    {"5 mev in kev", None}, // MeV or meV
    {"5 Mpc in pc", Length, "megaparsec", "parsec", "5"},
    {"5 mpc in pc", None},
    {"5 m in M", None},
    {"5 g in G", None},
    {"5 s in S", None},
    {"5 N in n", None},
    {"5 J in j", None},
    {"5 W in w", None},
    {"5 K in k", Temperature, "Kelvin", "Kelvin", "5"},
    {"300 K in C", Temperature, "Kelvin", "Celsius", "300"},
    {"300 k in C", Temperature, "Kelvin", "Celsius", "300"},
    {"5 PSI in KPA", Pressure, "psi", "kilopascal", "5"},
    {"5 Psi in kpa", Pressure, "psi", "kilopascal", "5"},
    {"5 ATM in psi", Pressure, "atmosphere", "psi", "5"},
    {"5 NM in km", Length, "nautical mile", "kilometer", "5"},
    {"5 nm in km", None},
    {"5 NMI in km", Length, "nautical mile", "kilometer", "5"},
    {"5 PS in ns", None},
    {"5 ps in ns", Time, "picosecond", "nanosecond", "5"},
    {"5 as in fs", Time, "attosecond", "femtosecond", "5"},
    {"5 AS in fs", None},
    {"1 LT in kg", Mass, "ton (UK)", "kilogram", "1"},
    {"1 lt in kg", None},
    {"1 t in kg", Mass, "ton (metric)", "kilogram", "1"},
    {"1 T in kg", None},

    // Plurals, British spellings, abbreviations and spelled-out names.
    {"3 metres in feet", Length, "meter", "foot", "3"},
    {"3 metre in foot", Length, "meter", "foot", "3"},
    {"3 centimetres in inches", Length, "centimeter", "inch", "3"},
    {"3 millimetres in inches", Length, "millimeter", "inch", "3"},
    {"3 micrometres in mils", Length, "micrometer", "mil", "3"},
    {"3 microns in thou", Length, "micrometer", "mil", "3"},
    {"3 yds in m", Length, "yard", "meter", "3"},
    {"3 yards in metres", Length, "yard", "meter", "3"},
    {"3 nautical miles in km", Length, "nautical mile", "kilometer", "3"},
    {"3 nautical mile in miles", Length, "nautical mile", "mile", "3"},
    {"3 light years in parsecs", Length, "light-year", "parsec", "3"},
    {"3 light-years in pc", Length, "light-year", "parsec", "3"},
    {"3 astronomical units in km", Length, "astronomical unit", "kilometer", "3"},
    {"3 AU in km", Length, "astronomical unit", "kilometer", "3"},
    {"3 US miles in km", Length, "mile (US)", "kilometer", "3"},
    {"3 survey feet in m", Length, "foot (US)", "meter", "3"},
    {"3 fathoms in ft", Length, "fathom", "foot", "3"},
    {"3 furlongs in yd", Length, "furlong", "yard", "3"},
    {"3 angstroms in nm", None},
    {"3 Å in µm", Length, "angstrom", "micrometer", "3"},
    {"3 Å in um", Length, "angstrom", "micrometer", "3"},
    {"3 μm in mm", Length, "micrometer", "millimeter", "3"},
    {"100 sq ft in m²", Area, "foot²", "meter²", "100"},
    {"100 sqft in m2", Area, "foot²", "meter²", "100"},
    {"100 ft² in m^2", Area, "foot²", "meter²", "100"},
    {"100 ft2 in sq m", Area, "foot²", "meter²", "100"},
    {"100 square feet in square metres", Area, "foot²", "meter²", "100"},
    {"100 square feet in square meters", Area, "foot²", "meter²", "100"},
    {"100 feet² in meter2", Area, "foot²", "meter²", "100"},
    {"2 acres in hectares", Area, "acre", "hectare", "2"},
    {"2 ac in ha", Area, "acre", "hectare", "2"},
    {"2 sq mi in km²", Area, "mile²", "kilometer²", "2"},
    {"2 square miles in sq km", Area, "mile²", "kilometer²", "2"},
    {"2 barns in m²", Area, "barn", "meter²", "2"},
    {"2 litres in gallons", Volume, "liter", "gallon", "2"},
    {"2 liters in US gallons", Volume, "liter", "gallon", "2"},
    {"2 L in imp gal", Volume, "liter", "gallon (UK)", "2"},
    {"2 l in imperial gallons", Volume, "liter", "gallon (UK)", "2"},
    {"2 ltr in qt", Volume, "liter", "quart", "2"},
    {"2 millilitres in tsp", Volume, "milliliter", "teaspoon", "2"},
    {"2 cups in mL", Volume, "cup", "milliliter", "2"},
    {"2 tbsp in tsp", Volume, "tablespoon", "teaspoon", "2"},
    {"2 Tbsp in tsp", Volume, "tablespoon", "teaspoon", "2"},
    {"2 fluid ounces in mL", Volume, "ounce (fluid)", "milliliter", "2"},
    {"2 UK fluid ounces in mL", Volume, "ounce (UK)", "milliliter", "2"},
    {"2 imp fl oz in fl oz", Volume, "ounce (UK)", "ounce (fluid)", "2"},
    {"2 cubic metres in cu ft", Volume, "meter³", "foot³", "2"},
    {"2 m³ in ft³", Volume, "meter³", "foot³", "2"},
    {"2 m3 in cuft", Volume, "meter³", "foot³", "2"},
    {"2 cc in ml", Volume, "centimeter³", "milliliter", "2"},
    {"2 bbl in L", Volume, "barrel", "liter", "2"},
    {"2 Canadian gallons in L", Volume, "gallon (C)", "liter", "2"},
    {"2 hrs in mins", Time, "hour", "minute", "2"},
    {"2 hr in min", Time, "hour", "minute", "2"},
    {"2 h in s", Time, "hour", "second", "2"},
    {"2 hours in seconds", Time, "hour", "second", "2"},
    {"2 H in s", None},
    {"2 days in weeks", Time, "day", "week", "2"},
    {"2 d in h", Time, "day", "hour", "2"},
    {"2 years in days", Time, "year (365 days)", "day", "2"},
    {"2 yr in months", Time, "year (365 days)", "month (30 days)", "2"},
    {"2 leap years in days", Time, "leapyear (366 days)", "day", "2"},
    {"2 leapyear (366 days) in day", Time, "leapyear (366 days)", "day", "2"},
    {"2 centuries in decades", Time, "century", "decade", "2"},
    {"2 millennia in years", Time, "millennium", "year (365 days)", "2"},
    {"2 secs in ms", Time, "second", "millisecond", "2"},
    {"2 µs in ns", Time, "microsecond", "nanosecond", "2"},
    {"2 us in ns", Time, "microsecond", "nanosecond", "2"},
    {"60 mph in km/h", Speed, "mile/hour", "kilometer/hour", "60"},
    {"60 miles per hour in kilometres per hour", Speed, "mile/hour", "kilometer/hour", "60"},
    {"60 MPH in KMH", Speed, "mile/hour", "kilometer/hour", "60"},
    {"100 kmh in mph", Speed, "kilometer/hour", "mile/hour", "100"},
    {"100 km/hr in mph", Speed, "kilometer/hour", "mile/hour", "100"},
    {"100 kph in mph", Speed, "kilometer/hour", "mile/hour", "100"},
    {"100 km/h in knots", Speed, "kilometer/hour", "knot", "100"},
    {"10 m/s in km/h", Speed, "meter/sec", "kilometer/hour", "10"},
    {"10 meters per second in fps", Speed, "meter/sec", "foot/sec", "10"},
    {"10 M/S in km/h", None},
    {"1 mach in m/s", Speed, "mach", "meter/sec", "1"},
    {"1 speed of light in km/s", Speed, "c (light)", "kilometer/sec", "1"},
    {"70 kg in lbs", Mass, "kilogram", "pound", "70"},
    {"70 kilos in pounds", Mass, "kilogram", "pound", "70"},
    {"70 kgs in lb", Mass, "kilogram", "pound", "70"},
    {"70 KG in LB", Mass, "kilogram", "pound", "70"},
    {"2 tonnes in tons", Mass, "ton (metric)", "ton", "2"},
    {"2 metric tons in short tons", Mass, "ton (metric)", "ton", "2"},
    {"2 long tons in kg", Mass, "ton (UK)", "kilogram", "2"},
    {"2 grammes in grains", Mass, "gram", "grain", "2"},
    {"2 carats in g", Mass, "carat", "gram", "2"},
    {"2 troy ounces in g", Mass, "troy ounce", "gram", "2"},
    {"2 ozt in g", Mass, "troy ounce", "gram", "2"},
    {"2 slugs in kg", Mass, "slug", "kilogram", "2"},
    {"10 N in lbf", Force, "newton", "pound force", "10"},
    {"10 newtons in pounds force", Force, "newton", "pound force", "10"},
    {"10 kgf in N", Force, "kilogram force", "newton", "10"},
    {"10 kilopond in N", Force, "kilogram force", "newton", "10"},
    {"10 dynes in N", Force, "dyne", "newton", "10"},
    {"10 kips in kN", Force, "kip", "kilonewton", "10"},
    {"10 poundals in N", Force, "poundal", "newton", "10"},
    {"10 J/m in N", Force, "joule/m", "newton", "10"},
    {"5 ft lbf in J", Energy, "foot-pound", "joule", "5"},
    {"5 ft-lbf in J", Energy, "foot-pound", "joule", "5"},
    {"5 ft·lbf in J", Energy, "foot-pound", "joule", "5"},
    {"5 foot pounds in J", Energy, "foot-pound", "joule", "5"},
    {"5 kWh in MJ", None},
    {"5 kWh in J", Energy, "kilowatt-hour", "joule", "5"},
    {"5 kilowatt hours in BTU", Energy, "kilowatt-hour", "BTU", "5"},
    {"5 kcal in kJ", Energy, "kilocalorie", "kilojoule", "5"},
    {"5 kilocalories in calories", Energy, "kilocalorie", "calorie", "5"},
    {"5 BTU in J", Energy, "BTU", "joule", "5"},
    {"5 btus in kJ", Energy, "BTU", "kilojoule", "5"},
    {"5 therms in kWh", Energy, "therm", "kilowatt-hour", "5"},
    {"5 eV in J", Energy, "eV", "joule", "5"},
    {"5eV in J", Energy, "eV", "joule", "5"},
    {"5 electron volts in keV", Energy, "eV", "keV", "5"},
    {"5 ergs in J", Energy, "erg", "joule", "5"},
    {"5 Wh in J", Energy, "watt-hour", "joule", "5"},
    {"5 BTU/hr in W", Power, "BTU/hour", "watt", "5"},
    {"5 Btu/h in W", Power, "BTU/hour", "watt", "5"},
    {"5 BTU per hour in watts", Power, "BTU/hour", "watt", "5"},
    {"5 kW in hp", Power, "kilowatt", "horsepower", "5"},
    {"5 kilowatts in horsepower", Power, "kilowatt", "horsepower", "5"},
    {"5 boiler horsepower in kW", Power, "horsepower (boiler)", "kilowatt", "5"},
    {"5 BHP in kW", Power, "horsepower", "kilowatt", "5"}, // brake horsepower: an engine's
    {"300 bhp in kW", Power, "horsepower", "kilowatt", "300"},
    {"5 tons of refrigeration in kW", Power, "ton (refrigeration)", "kilowatt", "5"},
    {"5 TR in kW", Power, "ton (refrigeration)", "kilowatt", "5"},
    {"1 bar in psi", Pressure, "bar", "psi", "1"},
    {"1 BAR in PSI", Pressure, "bar", "psi", "1"},
    {"1 atm in mmHg", Pressure, "atmosphere", "millimeter mercury", "1"},
    {"1 atm in millimetres of mercury", Pressure, "atmosphere", "millimeter mercury", "1"},
    {"1 atmosphere in torr", Pressure, "atmosphere", "torr", "1"},
    {"1 Torr in Pa", Pressure, "torr", "pascal", "1"},
    {"1 inches of water in Pa", Pressure, "inch water", "pascal", "1"},
    {"1 inH₂O in Pa", Pressure, "inch water", "pascal", "1"},
    {"1 pounds per square inch in kPa", Pressure, "psi", "kilopascal", "1"},
    {"1 kPa in hPa", Pressure, "kilopascal", "millibar", "1"},
    {"0 K in °F", Temperature, "Kelvin", "Fahrenheit", "0"},
    {"0 \u212A in °F", Temperature, "Kelvin", "Fahrenheit", "0"},
    {"0 kelvin in celsius", Temperature, "Kelvin", "Celsius", "0"},
    {"0 °K in °C", Temperature, "Kelvin", "Celsius", "0"},
    {"0 degK in degC", Temperature, "Kelvin", "Celsius", "0"},
    {"0 kelvins in fahrenheit", Temperature, "Kelvin", "Fahrenheit", "0"},
    {"100 ℃ in ℉", Temperature, "Celsius", "Fahrenheit", "100"},
    {"100 degrees Celsius in degrees Fahrenheit", Temperature, "Celsius", "Fahrenheit", "100"},
    {"100 centigrade in F", Temperature, "Celsius", "Fahrenheit", "100"},
    {"100 DEGC in DEGF", Temperature, "Celsius", "Fahrenheit", "100"},
    {"100 °c in °f", Temperature, "Celsius", "Fahrenheit", "100"},
    {"100 deg c in deg f", Temperature, "Celsius", "Fahrenheit", "100"},
    {"300 K in R", Temperature, "Kelvin", "Rankine", "300"},
    {"300 K in °R", Temperature, "Kelvin", "Rankine", "300"},
    {"300 K in deg R", Temperature, "Kelvin", "Rankine", "300"},
    {"300 K in r", None},
    {"80 Réaumur in C", Temperature, "Réaumur", "Celsius", "80"},
    {"80 reaumur in C", Temperature, "Réaumur", "Celsius", "80"},
    {"80 °Ré in °C", Temperature, "Réaumur", "Celsius", "80"},
    {"180 degrees in radians", Angle, "degree", "radian", "180"},
    {"180° in rad", Angle, "degree", "radian", "180"},
    {"1 rad in deg", Angle, "radian", "degree", "1"},
    {"100 gradians in degrees", Angle, "grade", "degree", "100"},
    {"1° in arcmin", Angle, "degree", "arc minute", "1"},
    {"1 arc minute in arc seconds", Angle, "arc minute", "arc second", "1"},
    {"1′ in ″", Angle, "arc minute", "arc second", "1"},
    {"10 lux in foot-candles", Light, "lux", "foot-candle", "10"},
    {"10 lx in fc", Light, "lux", "foot-candle", "10"},
    {"10 footcandles in lux", Light, "foot-candle", "lux", "10"},
    {"10 metre-candles in lux", Light, "meter-candle", "lux", "10"},
    {"10 stilbs in lamberts", Light, "sb", "lam", "10"},
    {"10 phots in lx", Light, "phot", "lux", "10"},
    {"100ºF in ºC", Temperature, "Fahrenheit", "Celsius", "100"},
    {"100 degrees F in degrees C", Temperature, "Fahrenheit", "Celsius", "100"},
    {"3 qts in L", Volume, "quart", "liter", "3"},
    {"3 US pints in mL", Volume, "pint", "milliliter", "3"},
    {"3 tbs in mL", Volume, "tablespoon", "milliliter", "3"},
    {"3 gals in UK gal", Volume, "gallon", "gallon (UK)", "3"},
    {"3 gms in ozs", Mass, "gram", "ounce", "3"},
    {"3 pounds-force in N", Force, "pound force", "newton", "3"},
    {"3 rads in degrees", Angle, "radian", "degree", "3"},
    {"3 mos in days", Time, "month (30 days)", "day", "3"},
    {"10 mile (US) in mile", Length, "mile (US)", "mile", "10"},
    {"10 gallon (UK) in gallon", Volume, "gallon (UK)", "gallon", "10"},
    {"10 ton (metric) in ton", Mass, "ton (metric)", "ton", "10"},
    {"10 c (light) in m/s", Speed, "c (light)", "meter/sec", "10"},

    // Numbers: ParseNumber's rules, a sign, the minus sign.
    {"+5 km in mi", Length, "kilometer", "mile", "+5"},
    {"-5 km in mi", Length, "kilometer", "mile", "-5"},
    {"\u22125 km in mi", Length, "kilometer", "mile", "-5"},
    {"\u221240 °C in °F", Temperature, "Celsius", "Fahrenheit", "-40"},
    {".5 km in m", Length, "kilometer", "meter", ".5"},
    {"0.5 km in m", Length, "kilometer", "meter", "0.5"},
    {"5.e3 m in km", Length, "meter", "kilometer", "5.e3"},
    {"1e4933 km in mi", Length, "kilometer", "mile", "1e4933"},
    {"0 km in mi", Length, "kilometer", "mile", "0"},
    {"00012 km in mi", Length, "kilometer", "mile", "00012"},
    {"5. km in mi", None},
    {"5.km in mi", None},
    {". km in mi", None},
    {"- km in mi", None},
    {"+ km in mi", None},
    {"-- 5 km in mi", None},
    {"--5 km in mi", None},
    {"e5 km in mi", None},
    {"E5 km in mi", None},
    {"5e km in mi", None},
    {"5 e3 km in mi", None},
    {"1.2.3 km in mi", None},
    {"0x10 km in mi", None},
    {"inf km in mi", None},
    {"nan km in mi", None},
    {"five km in mi", None},
    {"½ km in mi", None},
    {"5 000 km in mi", None},
    {"5_000 km in mi", None},
    {"km 5 in mi", None},
    {"km in mi", None},
    {"5 km in mi 3", None},

    // Commas: never a guess when the mark is a point.
    {"5,5 km in mi", None},
    {"5,5km mi", None},
    {"10,000 km in mi", None},
    {"5, km in mi", None},
    {"5 km, in mi", None},
    {"5 km in mi,", None},
    {"5 km in, mi", None},

    // Not a conversion: missing, extra or unknown words.
    {"", None},
    {" ", None},
    {"\t \u00A0 ", None},
    {"5", None},
    {"5 ", None},
    {"5 km in", Length, "kilometer", "inch", "5"},
    {"5 km to", None},
    {"5 km →", None},
    {"5 km ->", None},
    {"5 → mi", None},
    {"5 in → ", None},
    {"5 km → → mi", None},
    {"5 km in in in mi", None},
    {"5 km in to mi", None},
    {"5 km mi ft", None},
    {"5 km in mi in ft", None},
    {"5 kmm in mi", None},
    {"5 km in mii", None},
    {"5 kilometre in mile s", None},
    {"5 k m in mi", None},
    {"5 km in m i", None},
    {"5 Km/H in Mph", Speed, "kilometer/hour", "mile/hour", "5"},
    // Letter case: a symbol typed in another case reads as its unit only
    // where that case is no other unit's (KN: no knot beside kN).
    {"1 KN in kN", Force, "kilonewton", "kilonewton", "1"},
    {"1 meV in eV", None},
    {"1 MeV in eV", Energy, "MeV", "eV", "1"},
    {"1 mev in eV", None},
    {"1 kCal in kJ", None},
    {"90 Grad in rad", None},
    {"1 Mm in km", None},
    {"1 mW in W", None},
    // Two units of four words and a separator are the most a query holds.
    {"1 pounds per square inch in pounds per square inch", Pressure, "psi", "psi", "1"},
    {"1 pounds per square inch in pounds per square inch junk", None},
    {"5 km/ in mi", None},
    {"5 /km in mi", None},
    {"5 km in mi please", None},
    {"convert 5 km in mi", None},
    {"5 km = mi", Length, "kilometer", "mile", "5"},
    {"1 US gal = L", Volume, "gallon", "liter", "1"},
    {"5km=mi", Length, "kilometer", "mile", "5"},
    {"5 km = = mi", None},
    {"5 km =", None},
    {"5 km in mi?", None},
    {"5 (km) in mi", None},
    {"5 ounce in cup", None},
    {"5 kilometer² in mile", None},
    {"5 meter in meter²", None},
    {"5 km\nin mi", None},
    {"5 km\rin mi", None},
    {"5\x01km in mi", None},
    {"5 km in mi\x7F", None},
    {"5 km in mi\xFF", None},
    {"5 \xC3 km in mi", None},
    {"5 km in \xE2\x82 mi", None},
    {"\xED\xA0\x80 5 km in mi", None},
    {"5 km in \xC0\xAF", None},
    {"5 \u200Bkm in mi", None},
};
// clang-format on

TEST(ReadQuery, TableOfQueries) {
    for (const Row& row : Forms) ExpectReading(row, {});
}

// The row table cannot hold a NUL inside a C string: the text's own length.
TEST(ReadQuery, TextWithANulByteGivesNoReading) {
    using namespace std::string_view_literals;
    EXPECT_TRUE(ReadQuery("5 km\0 in mi"sv).empty());
    EXPECT_TRUE(ReadQuery("5 km in mi\0"sv).empty());
    EXPECT_FALSE(ReadQuery("5 km in mi"sv).empty());
}

// clang-format off
const Row CommaMark[] = {
    {"5,5 km in mi", Length, "kilometer", "mile", "5.5"},
    {"5,5km mi", Length, "kilometer", "mile", "5.5"},
    {"5.5 km in mi", Length, "kilometer", "mile", "5.5"},
    {",5 km in m", Length, "kilometer", "meter", ".5"},
    {"-1,5e3 m in km", Length, "meter", "kilometer", "-1.5e3"},
    {"10,000 km in mi", Length, "kilometer", "mile", "10.000"},
    {"1.000,5 km in mi", None},
    {"1,000.5 km in mi", None},
    {"5,5,5 km in mi", None},
    {"5, km in mi", None},
    {"5 km, in mi", None},
};
const Row ArabicMark[] = {
    {"5\u066B5 km in mi", Length, "kilometer", "mile", "5.5"},
    {"5.5 km in mi", Length, "kilometer", "mile", "5.5"},
    {"5,5 km in mi", None},
    {"5\u066B km in mi", None},
};
// clang-format on

TEST(ReadQuery, TheLocalesDecimalMarkIsReadAsThePoint) {
    for (const Row& row : CommaMark) ExpectReading(row, {","});
    for (const Row& row : ArabicMark) ExpectReading(row, {"\u066B"});
    // An empty mark, or one a number is made of, means the point alone.
    for (const char* mark : {"", "e", "E", "5", "-", "+", " ", "\t"}) {
        ExpectReading({"5,5 km in mi", None}, {mark});
        ExpectReading({"5.5 km in mi", Length, "kilometer", "mile", "5.5"}, {mark});
        ExpectReading({"5e3 km in mi", Length, "kilometer", "mile", "5e3"}, {mark});
        ExpectReading({"-5 km in mi", Length, "kilometer", "mile", "-5"}, {mark});
    }
}

// Every list name, symbol and other name of every unit, alone, joined to
// the value and in a query with a separator, reads as its own unit; the
// value in its own unit converts.
TEST(ReadQuery, EverySpellingOfEveryUnitReads) {
    for (int category = 0; category < CategoryCount; ++category) {
        const auto table = UnitTable(category);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const int unit = static_cast<int>(i);
            const int other = unit == 0 ? 1 : 0;
            const std::string otherName(table[static_cast<std::size_t>(other)].Name);
            const auto check = [&](std::string_view spelling) {
                const std::string s(spelling);
                for (const std::string& query :
                     {"2.5 " + s + " in " + otherName, "2.5" + s + " to " + otherName,
                      "2.5 " + otherName + " → " + s}) {
                    SCOPED_TRACE(query);
                    const auto readings = ReadQuery(query);
                    ASSERT_EQ(readings.size(), 1u);
                    const QueryReading& r = readings.front();
                    EXPECT_EQ(r.category, category) << Describe(r);
                    const bool swapped = query.find(" → ") != std::string::npos;
                    EXPECT_EQ(r.unitIn, swapped ? other : unit) << Describe(r);
                    EXPECT_EQ(r.unitOut, swapped ? unit : other) << Describe(r);
                    EXPECT_EQ(r.value, "2.5");
                    EXPECT_TRUE(r.exact);
                    EXPECT_NE(ConvertText({r.category, r.unitIn, r.unitOut}, r.value, DecimalMark{}).text,
                              InvalidNumberText);
                }
            };
            check(table[i].Name);
            ForEachSymbol(table[i], check);
            ForEachListItem(table[i].Names, check);
        }
    }
}

// A result is written with UnitSymbol; written so, it reads back as its unit.
TEST(ReadQuery, TheSymbolAResultIsWrittenWithReadsBack) {
    for (int category = 0; category < CategoryCount; ++category) {
        const auto table = UnitTable(category);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const int unit = static_cast<int>(i);
            const std::string_view symbol = UnitSymbol(category, unit);
            ASSERT_FALSE(symbol.empty()) << table[i].Name;
            const std::string query = "1 " + std::string(table[i].Name) + " in " + std::string(symbol);
            const auto readings = ReadQuery(query);
            ASSERT_EQ(readings.size(), 1u) << query;
            EXPECT_EQ(readings[0].category, category) << query;
            EXPECT_EQ(readings[0].unitOut, unit) << query;
        }
    }
    EXPECT_EQ(UnitSymbol(Length, UnitIndex(Length, "mile")), "mi");
    EXPECT_EQ(UnitSymbol(Temperature, UnitIndex(Temperature, "Celsius")), "°C");
    EXPECT_EQ(UnitSymbol(Length, UnitIndex(Length, "millimeter")), "mm");
    EXPECT_EQ(UnitSymbol(Length, UnitIndex(Length, "mil")), "mil");
    for (const auto& [category, unit] : {std::pair{-1, 0}, {CategoryCount, 0}, {Length, -1}, {Length, 24}})
        EXPECT_TRUE(UnitSymbol(category, unit).empty()) << category << " " << unit;
}

struct AloneRow {
    const char* query;
    int category;
    const char* in;
    std::vector<const char*> targets; // best first
};

// A value with one unit: the other system's everyday units first.
TEST(ReadQuery, AValueWithOneUnitOffersItsCategorysEverydayUnits) {
    const AloneRow rows[] = {
        {"5 km", Length, "kilometer", {"mile", "foot", "inch", "yard", "meter"}},
        {"5km", Length, "kilometer", {"mile", "foot", "inch", "yard", "meter"}},
        {"5 mi", Length, "mile", {"kilometer", "meter", "centimeter", "millimeter", "foot"}},
        {"5 nautical miles", Length, "nautical mile", {"kilometer", "mile", "meter", "foot", "centimeter"}},
        {"100 °F", Temperature, "Fahrenheit", {"Celsius", "Kelvin"}},
        {"100 C", Temperature, "Celsius", {"Fahrenheit", "Kelvin"}},
        {"100 R", Temperature, "Rankine", {"Celsius", "Fahrenheit", "Kelvin"}},
        {"2 h", Time, "hour", {"second", "minute", "day", "week"}},
        {"1 oz", Mass, "ounce", {"kilogram", "gram", "pound"}}, // no tonnes for an ounce
        {"1 fl oz", Volume, "ounce (fluid)", {"liter", "milliliter", "centimeter³", "gallon", "quart"}},
        {"1 lb t", Mass, "troy pound", {"kilogram", "pound", "gram", "ounce"}},
        {"90°", Angle, "degree", {"radian", "grade", "arc minute", "arc second"}},
        {"5 in", Length, "inch", {"meter", "centimeter", "millimeter", "foot", "yard"}},
        {"1 acre", Area, "acre", {"meter²", "kilometer²", "hectare", "foot²", "mile²"}}, // no cm²
        {"5000 oz", Mass, "ounce", {"kilogram", "gram", "ton (metric)", "pound", "ton"}},
        {"1e30 km", Length, "kilometer", {"mile", "foot", "inch", "yard", "meter"}},
        {"3 kN", Force, "kilonewton", {"pound force", "ounce force", "newton", "kilogram force"}},
    };
    for (const AloneRow& row : rows) {
        SCOPED_TRACE(row.query);
        const auto readings = ReadQuery(row.query);
        ASSERT_EQ(readings.size(), row.targets.size());
        for (std::size_t i = 0; i < readings.size(); ++i) {
            EXPECT_EQ(readings[i].category, row.category) << Describe(readings[i]);
            EXPECT_EQ(readings[i].unitIn, UnitIndex(row.category, row.in)) << Describe(readings[i]);
            EXPECT_EQ(readings[i].unitOut, UnitIndex(row.category, row.targets[i])) << Describe(readings[i]);
            EXPECT_FALSE(readings[i].exact);
        }
    }
    for (const char* query : {"5 KN", "5 xyz", "5 km km km", "5 ounce (fluid) (fluid)"}) {
        EXPECT_TRUE(ReadQuery(query).empty()) << query;
    }
}

// Every unit alone gets one to five targets of its category, all different
// and none the unit itself.
TEST(ReadQuery, EveryUnitAloneGetsAFewOtherTargets) {
    for (int category = 0; category < CategoryCount; ++category) {
        const auto table = UnitTable(category);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const std::string query = "3 " + std::string(table[i].Name);
            const auto readings = ReadQuery(query);
            ASSERT_GE(readings.size(), 1u) << query;
            EXPECT_LE(readings.size(), QuerySuggestionCount) << query;
            std::set<int> seen;
            for (const QueryReading& r : readings) {
                EXPECT_EQ(r.category, category) << query;
                EXPECT_EQ(r.unitIn, static_cast<int>(i)) << query;
                EXPECT_NE(r.unitOut, r.unitIn) << query;
                EXPECT_TRUE(seen.insert(r.unitOut).second) << query << ": " << Describe(r);
                EXPECT_FALSE(r.exact);
            }
        }
    }
}

// Long and hostile texts: no reading, and no crash.
TEST(ReadQuery, LongAndManyWordedTextsGiveNoReading) {
    const std::string padded = "5 km in mi" + std::string(MaxQueryLength - 10, ' ');
    ASSERT_EQ(padded.size(), MaxQueryLength);
    EXPECT_EQ(ReadQuery(padded).size(), 1u) << "blanks up to the limit are blanks";
    EXPECT_TRUE(ReadQuery(padded + " ").empty());
    EXPECT_TRUE(ReadQuery("5 km in mi" + std::string(10000, ' ')).empty());
    EXPECT_TRUE(ReadQuery(std::string(10000, '5') + " km in mi").empty());
    EXPECT_TRUE(ReadQuery("5 " + std::string(10000, 'k')).empty());
    EXPECT_TRUE(ReadQuery("5 " + std::string(900, 'k') + " in mi").empty());
    std::string terms = "5";
    for (int i = 0; i < 500; ++i) terms += " km";
    EXPECT_TRUE(ReadQuery(terms).empty());
    std::string separators = "5 km";
    for (int i = 0; i < 500; ++i) separators += " in";
    EXPECT_TRUE(ReadQuery(separators).empty());
    std::string arrows = "5 km";
    for (int i = 0; i < 300; ++i) arrows += "→";
    EXPECT_TRUE(ReadQuery(arrows + "mi").empty());
    // Names of several words still read on both sides.
    EXPECT_EQ(ReadQuery("1 millimetres of mercury in pounds per square inch").size(), 1u);
    EXPECT_EQ(ReadQuery("1 imperial fluid ounces to UK fluid ounces").size(), 1u);
}

} // namespace
} // namespace unitora
