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

#include "catalogue/characters.h"

namespace unitora {

// One unit. Name is UTF-8 text of at most 21 characters; Factor says how many
// of this unit make one base unit of the category (Temperature's are 0 and
// unused: that category converts by formulas).
struct TUnitEntry {
    std::string_view Name;
    long double Factor;
};

inline constexpr int CategoryCount = 13;

// clang-format off
enum Category : int {
    Length, Area, Volume, Time, Speed, Mass, Force,
    Energy, Power, Pressure, Temperature, Angle, Light
};
// clang-format on

// Tab captions, page captions and settings section names, in category order.
std::string_view CategoryName(int category);

// The unit table of a category (0..12); empty span for any other number.
std::span<const TUnitEntry> UnitTable(int category);

// Sum of the entry counts of all thirteen tables.
int TotalUnitCount();

// Start-up step run before the unit lists are filled. It has nothing to do:
// the tables below are compile-time constants, and the facts the conversions
// rely on (every ratio factor finite and positive, Temperature's factors zero,
// every name 1 to 21 characters) are checked when the catalogue is compiled.
void InitUnitTables();

// Number of characters (not bytes) in a UTF-8 unit name.
constexpr int NameLength(std::string_view name) {
    int count = 0;
    for (; !name.empty(); ++count) {
        const std::size_t length = DecodeUtf8(name).length;
        name.remove_prefix(length != 0 ? length : 1);
    }
    return count;
}

inline constexpr int MaxNameLength = 21;

// The thirteen tables, in category order. Each factor is the extended value
// nearest to the decimal written (the compiler rounds long double literals to
// nearest). The rows' order is the on-screen and stored order.
inline constexpr auto LengthUnits = std::to_array<TUnitEntry>({
    {"kilometer", 0.001L},
    {"meter", 1.0L},
    {"centimeter", 100.0L},
    {"millimeter", 1000.0L},
    {"micrometer", 1000000.0L},
    {"angstrom", 10000000000.0L},
    {"fermi", 1000000000000000.0L},
    {"mile", 0.000621371192237L},
    {"furlong", 0.00497096953791L},
    {"yard", 1.09361329834L},
    {"foot", 3.28083989501L},
    {"inch", 39.3700787402L},
    {"mil", 39370.0787402L},
    {"megaparsec", 3.2407786547099999998E-23L},
    {"kiloparsec", 3.24077865471E-20L},
    {"parsec", 3.24077865471E-17L},
    {"light-year", 1.05702341054E-16L},
    {"astronomical unit", 6.68458581304E-12L},
    {"nautical mile", 0.000539956803456L},
    {"mile (US)", 0.000621369949495L},
    {"chain", 0.0497095959596L},
    {"rod", 0.198838383838L},
    {"fathom", 0.546805555556L},
    {"foot (US)", 3.280833333333L},
});

inline constexpr auto AreaUnits = std::to_array<TUnitEntry>({
    {"kilometer²", 0.000001L},
    {"meter²", 1.0L},
    {"centimeter²", 10000.0L},
    {"barn", 1E+28L},
    {"mile²", 3.86102158542E-7L},
    {"mile (US)²", 3.86100614135E-7L},
    {"yard²", 1.1959900463L},
    {"foot²", 10.7639104167L},
    {"inch²", 1550.00310001L},
    {"acre", 0.000247104393047L},
    {"hectare", 0.0001L},
    {"are", 0.01L},
});

inline constexpr auto VolumeUnits = std::to_array<TUnitEntry>({
    {"meter³", 1.0L},
    {"centimeter³", 1000000.0L},
    {"yard³", 1.30795061931L},
    {"foot³", 35.3146667215L},
    {"inch³", 61023.7440947L},
    {"liter", 1000.0L},
    {"milliliter", 1000000.0L},
    {"gallon", 264.172052358L},
    {"gallon (UK)", 219.969151526L},
    {"gallon (C)", 219.969248299L},
    {"quart", 1056.68820943L},
    {"pint", 2113.37641887L},
    {"cup", 4226.75283773L},
    {"ounce (fluid)", 33814.0227018L},
    {"ounce (UK)", 35195.0642442L},
    {"tablespoon", 67628.0454037L},
    {"teaspoon", 202884.136211L},
    {"barrel", 6.28981077043L},
    {"bushel", 28.3775933928L},
    {"peck", 113.510373571L},
});

inline constexpr auto TimeUnits = std::to_array<TUnitEntry>({
    {"millennium", 0.0000027397260274L},
    {"century", 0.000027397260274L},
    {"decade", 0.00027397260274L},
    {"leapyear (366 days)", 0.00273224043716L},
    {"year (365 days)", 0.0027397260274L},
    {"month (30 days)", 0.0333333333333L},
    {"week", 0.142857142857L},
    {"day", 1.0L},
    {"hour", 24.0L},
    {"minute", 1440.0L},
    {"second", 86400.0L},
    {"millisecond", 86400000.0L},
    {"microsecond", 86400000000.0L},
    {"nanosecond", 86400000000000.0L},
    {"picosecond", 8.64E+16L},
    {"femtosecond", 8.64E+19L},
    {"attosecond", 8.64E+22L},
});

inline constexpr auto SpeedUnits = std::to_array<TUnitEntry>({
    {"kilometer/hour", 3.6L},
    {"kilometer/sec", 0.001L},
    {"meter/hour", 3600.0L},
    {"meter/sec", 1.0L},
    {"centimeter/hour", 360000.0L},
    {"centimeter/sec", 100.0L},
    {"mile/hour", 2.23693629205L},
    {"mile/sec", 0.000621371192236L},
    {"foot/hour", 11811.023622L},
    {"foot/sec", 3.28083989501L},
    {"knot", 1.94384449244L},
    {"mach", 0.003016955289L},
    {"c (light)", 3.33564095198E-9L},
});

inline constexpr auto MassUnits = std::to_array<TUnitEntry>({
    {"kilogram", 1.0L},
    {"gram", 1000.0L},
    {"pound", 2.20462262185L},
    {"ounce", 35.2739619496L},
    {"slug", 0.0685217658568L},
    {"ton", 0.00110231131092L},
    {"ton (UK)", 0.000984206527611L},
    {"ton (metric)", 0.001L},
    {"troy pound", 2.67922903577L},
    {"troy ounce", 32.1507484292L},
    {"carat", 5000.0L},
    {"grain", 15432.3583529L},
});

inline constexpr auto ForceUnits = std::to_array<TUnitEntry>({
    {"kilonewton", 0.001L},
    {"newton", 1.0L},
    {"dyne", 100000.0L},
    {"joule/m", 1.0L},
    {"joule/cm", 100.0L},
    {"kilogram force", 0.101971621298L},
    {"gram force", 101.971621298L},
    {"kip", 0.0002248089431L},
    {"pound force", 0.2248089431L},
    {"ounce force", 3.5969430896L},
    {"poundal", 7.23301385121L},
});

inline constexpr auto EnergyUnits = std::to_array<TUnitEntry>({
    {"kilojoule", 0.001L},
    {"joule", 1.0L},
    {"erg", 10000000.0L},
    {"kilowatt-hour", 2.77777777778E-7L},
    {"watt-hour", 0.000277777777778L},
    {"watt-second", 1.0L},
    {"horsepower-hour", 3.72506136E-7L},
    {"kilocalorie", 0.000238845896627L},
    {"calorie", 0.238845896627L},
    {"BTU", 0.000947817120313L},
    {"foot-pound", 0.737562149277L},
    {"inch-pound", 8.85074579134L},
    {"therm", 9.47813394499E-9L},
    {"MeV", 6241457005720.0L},
    {"keV", 6241457005720000.0L},
    {"eV", 6.24145700572E+18L},
});

inline constexpr auto PowerUnits = std::to_array<TUnitEntry>({
    {"megawatt", 0.000001L},
    {"kilowatt", 0.001L},
    {"watt", 1.0L},
    {"horsepower", 0.0013410220896L},
    {"horsepower (boiler)", 0.000102009588901L},
    {"BTU/hour", 3.41517902682L},
    {"BTU/minute", 0.056919650447L},
    {"foot-pound/minute", 44.2537289567L},
    {"foot-pound/second", 0.737562149278L},
    {"ton (refrigeration)", 0.000284598252235L},
});

inline constexpr auto PressureUnits = std::to_array<TUnitEntry>({
    {"kilopascal", 0.001L},
    {"pascal", 1.0L},
    {"bar", 0.00001L},
    {"millibar", 0.01L},
    {"microbar", 10.0L},
    {"atmosphere", 0.00000986923266716L},
    {"psi", 0.00014503773773L},
    {"torr", 0.00750061682704L},
    {"millimeter mercury", 0.00750061682704L},
    {"inch mercury", 0.00029529987508L},
    {"inch water", 0.00401864651985L},
});

inline constexpr auto TemperatureUnits = std::to_array<TUnitEntry>({
    {"Celsius", 0.0L},
    {"Fahrenheit", 0.0L},
    {"Kelvin", 0.0L},
    {"Rankine", 0.0L},
    {"Réaumur", 0.0L},
});

inline constexpr auto AngleUnits = std::to_array<TUnitEntry>({
    {"degree", 1.0L},
    {"radian", 0.017453292519943295769236907684886127134L}, // pi / 180
    {"grade", 1.1111111111111111111111111111111111111L},    // 10 / 9
    {"arc minute", 60.0L},
    {"arc second", 3600.0L},
});

inline constexpr auto LightUnits = std::to_array<TUnitEntry>({
    {"foot-candle", 1.0L},
    {"meter-candle", 10.7639104167L},
    {"flame", 0.25L},
    {"lux", 10.7639104167L},
    {"phot", 0.00107639104167L},
    {"sb", 0.0000856564774909L},
    {"lam", 0.000269097760418L},
});

} // namespace unitora
