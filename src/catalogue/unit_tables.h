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
#include <vector>

#include "catalogue/characters.h"

namespace unitora {

// One unit. Name is UTF-8 text of at most 21 characters; Factor says how many
// of this unit make one base unit of the category (Temperature's are 0 and
// unused: that category converts by formulas).
//
// Symbols and Names are the other ways a person types the unit, each a list
// separated by '|'. Symbols are its customary short forms, the first being
// the one a result is written with ("mi", "°C"). A symbol matches in any
// ASCII letter case ("km", "KM", "Km"), except one written with a leading
// '=': its letter case carries meaning and it matches only as written
// ("=mm": mm is not Mm; "=C": C is not the speed of light's c), and one
// written with a leading '~' matches only as written and only beside a unit
// of its own category, never alone ("~c": "100 f in c" is Celsius, "5 c"
// the speed of light). A symbol that is the list name itself only says how
// the list name matches, and puts it first for results ("psi"). Names are
// plurals, other spellings and spelled-out forms ("kilometres", "miles per
// hour"), matched in any letter case as the list name is, unless the list
// name is also one of the symbols with a leading '=': then the list name
// matches only as written ("MeV", whose "meV" is a thousandth of an
// electronvolt, not a million). Words inside a
// symbol or name are separated by one space. Within a category no spelling
// names two units (checked when the catalogue is compiled).
struct TUnitEntry {
    std::string_view Name;
    long double Factor;
    std::string_view Symbols = {};
    std::string_view Names = {};
};

// Calls f(item) for each item of a '|'-separated list.
template <class F>
constexpr void ForEachListItem(std::string_view list, F&& f) {
    while (!list.empty()) {
        const std::size_t bar = list.find('|');
        f(list.substr(0, bar));
        if (bar == std::string_view::npos) break;
        list.remove_prefix(bar + 1);
    }
}

// A symbol as listed, split into its text, whether its case counts and
// whether it names the unit only beside another unit of its category.
struct SymbolSpelling {
    std::string_view text;
    bool caseCounts;
    bool pairedOnly = false;
};
constexpr SymbolSpelling ReadSymbol(std::string_view listed) {
    if (listed.starts_with('=')) return {listed.substr(1), true};
    if (listed.starts_with('~')) return {listed.substr(1), true, true};
    return {listed, false};
}

// Whether a unit's list name matches only as written: it is listed among
// its symbols with the mark that says its case counts.
constexpr bool NameCaseCounts(const TUnitEntry& entry) {
    bool counts = false;
    ForEachListItem(entry.Symbols, [&](std::string_view listed) {
        const SymbolSpelling symbol = ReadSymbol(listed);
        counts = counts || (symbol.caseCounts && symbol.text == entry.Name);
    });
    return counts;
}

// clang-format off
enum Category : int {
    Length, Area, Volume, Time, Speed, Mass, Force,
    Energy, Power, Pressure, Temperature, Angle, Light
};
// clang-format on

inline constexpr int CategoryCount = Light + 1;

// Each category's name: its tab caption, page caption and settings section.
struct CategoryEntry {
    Category category;
    std::string_view name;
};

inline constexpr CategoryEntry Categories[] = {
    {Length, "Length"},
    {Area, "Area"},
    {Volume, "Volume"},
    {Time, "Time"},
    {Speed, "Speed"},
    {Mass, "Mass"},
    {Force, "Force"},
    {Energy, "Energy"},
    {Power, "Power"},
    {Pressure, "Pressure"},
    {Temperature, "Temperature"},
    {Angle, "Angle"},
    {Light, "Light"},
};

constexpr bool CategoriesInOrder() {
    if (std::size(Categories) != CategoryCount) return false;
    for (int c = 0; c < CategoryCount; ++c)
        if (Categories[c].category != c || Categories[c].name.empty()) return false;
    return true;
}
static_assert(CategoriesInOrder(), "Categories lists every category once, in the enum's order");

// Tab captions, page captions and settings section names, in category order.
std::string_view CategoryName(int category);

// The unit table of a category (0..12); empty span for any other number.
std::span<const TUnitEntry> UnitTable(int category);

// Sum of the entry counts of all thirteen tables.
int TotalUnitCount();

// Which definition a unit's factor follows, where people know more than one:
// `brief` is a few words a launcher shows beside an answer ("US survey
// acre"), `detail` a sentence for the unit reference. Both empty for a unit
// without a note, and for an index out of range.
struct UnitNote {
    std::string_view brief;
    std::string_view detail;
};
UnitNote NoteOf(int category, int unit);

// The units a value given with one unit ("5 km") is offered in: the
// category's everyday units of two systems, metric first, as indexes into
// its table in the order they are offered; the second list is empty for a
// category of one system. Both empty for a number outside 0..12.
struct EverydayUnits {
    std::vector<int> metric;
    std::vector<int> customary;
};
const EverydayUnits& EverydayUnitsOf(int category);

// The tables are compile-time constants: nothing fills them at start-up, and
// the facts the conversions rely on (every ratio factor finite and positive,
// Temperature's factors zero, every name 1 to 21 characters) are checked
// when the catalogue is compiled.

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
// clang-format off
inline constexpr auto LengthUnits = std::to_array<TUnitEntry>({
    {"kilometer",         0.001L,                     "km",          "kilometers|kilometre|kilometres"},
    {"meter",             1.0L,                       "=m",          "meters|metre|metres"},
    {"centimeter",        100.0L,                     "cm",          "centimeters|centimetre|centimetres"},
    {"millimeter",        1000.0L,                    "=mm",         "millimeters|millimetre|millimetres"},
    {"micrometer",        1000000.0L,                 "=µm|=μm|=um", "micrometers|micrometre|micrometres|micron|microns"},
    {"angstrom",          10000000000.0L,             "Å|Å",         "angstroms|ångström|ångströms"},
    {"fermi",             1000000000000000.0L,        "=fm",         "fermis|femtometer|femtometers|femtometre|femtometres"},
    {"mile",              0.000621371192237L,         "mi",          "miles"},
    {"furlong",           0.00497096953791L,          "fur",         "furlongs"},
    {"yard",              1.09361329834L,             "yd|yds",      "yards"},
    {"foot",              3.28083989501L,             "ft",          "feet"},
    {"inch",              39.3700787402L,             "in",          "inches"},
    {"mil",               39370.0787402L,             "",            "mils|thou"},
    {"megaparsec",        3.2407786547099999998E-23L, "=Mpc",        "megaparsecs"},
    {"kiloparsec",        3.24077865471E-20L,         "kpc",         "kiloparsecs"},
    {"parsec",            3.24077865471E-17L,         "pc",          "parsecs"},
    {"light-year",        1.05702341054E-16L,         "ly",          "light-years|light year|light years|lightyear|lightyears"},
    {"astronomical unit", 6.68458581304E-12L,         "au",          "astronomical units"},
    {"nautical mile",     0.000539956803456L,         "nmi|=NM",     "nautical miles"},
    {"mile (US)",         0.000621369949495L,         "",            "US mile|US miles|survey mile|survey miles"},
    {"chain",             0.0497095959596L,           "ch",          "chains"},
    {"rod",               0.198838383838L,            "rd",          "rods"},
    {"fathom",            0.546805555556L,            "ftm",         "fathoms"},
    {"foot (US)",         3.280833333333L,            "",            "US foot|US feet|survey foot|survey feet"},
});

inline constexpr auto AreaUnits = std::to_array<TUnitEntry>({
    {"kilometer²",  0.000001L,          "km²|km2|km^2|sq km|sqkm", "kilometers²|square kilometer|square kilometers|square kilometre|square kilometres"},
    {"meter²",      1.0L,               "=m²|=m2|=m^2|sq m",       "meters²|square meter|square meters|square metre|square metres"},
    {"centimeter²", 10000.0L,           "cm²|cm2|cm^2|sq cm",      "centimeters²|square centimeter|square centimeters|square centimetre|square centimetres"},
    {"barn",        1E+28L,             "=b",                      "barns"},
    {"mile²",       3.86102158542E-7L,  "mi²|mi2|mi^2|sq mi|sqmi", "miles²|square mile|square miles"},
    {"mile (US)²",  3.86100614135E-7L,  "",                        "US mile²|US miles²|square US mile|square US miles"},
    {"yard²",       1.1959900463L,      "yd²|yd2|yd^2|sq yd|sqyd", "yards²|square yard|square yards"},
    {"foot²",       10.7639104167L,     "ft²|ft2|ft^2|sq ft|sqft", "feet²|square foot|square feet"},
    {"inch²",       1550.00310001L,     "in²|in2|in^2|sq in|sqin", "inches²|square inch|square inches"},
    {"acre",        0.000247104393047L, "ac",                      "acres"},
    {"hectare",     0.0001L,            "ha",                      "hectares"},
    {"are",         0.01L,              "=a",                      "ares"},
});

inline constexpr auto VolumeUnits = std::to_array<TUnitEntry>({
    {"meter³",        1.0L,           "=m³|=m3|=m^3|cu m",       "meters³|cubic meter|cubic meters|cubic metre|cubic metres"},
    {"centimeter³",   1000000.0L,     "cm³|cm3|cm^3|cc",         "centimeters³|cubic centimeter|cubic centimeters|cubic centimetre|cubic centimetres"},
    {"yard³",         1.30795061931L, "yd³|yd3|yd^3|cu yd",      "yards³|cubic yard|cubic yards"},
    {"foot³",         35.3146667215L, "ft³|ft3|ft^3|cu ft|cuft", "feet³|cubic foot|cubic feet"},
    {"inch³",         61023.7440947L, "in³|in3|in^3|cu in",      "inches³|cubic inch|cubic inches"},
    {"liter",         1000.0L,        "=L|=l|ltr|ℓ",             "liters|litre|litres"},
    {"milliliter",    1000000.0L,     "=mL|=ml|=mℓ",             "milliliters|millilitre|millilitres"},
    {"gallon",        264.172052358L, "gal|gals|US gal",         "gallons|US gallon|US gallons"},
    {"gallon (UK)",   219.969151526L, "imp gal|UK gal",          "UK gallon|UK gallons|imperial gallon|imperial gallons"},
    {"gallon (C)",    219.969248299L, "",                        "Canadian gallon|Canadian gallons"},
    {"quart",         1056.68820943L, "qt|qts",                  "quarts|US quart|US quarts"},
    {"pint",          2113.37641887L, "pt|pts",                  "pints|US pint|US pints"},
    {"cup",           4226.75283773L, "",                        "cups|US cup|US cups"},
    {"ounce (fluid)", 33814.0227018L, "fl oz|floz|oz|fl. oz",    "fluid ounce|fluid ounces|US fluid ounce|US fluid ounces"},
    {"ounce (UK)",    35195.0642442L, "imp fl oz",               "UK fluid ounce|UK fluid ounces|imperial fluid ounce|imperial fluid ounces"},
    {"tablespoon",    67628.0454037L, "tbsp|tbs",                "tablespoons"},
    {"teaspoon",      202884.136211L, "tsp",                     "teaspoons"},
    {"barrel",        6.28981077043L, "bbl",                     "barrels"},
    {"bushel",        28.3775933928L, "bu",                      "bushels"},
    {"peck",          113.510373571L, "pk",                      "pecks"},
});

inline constexpr auto TimeUnits = std::to_array<TUnitEntry>({
    {"millennium",          0.0000027397260274L, "=ka",         "millennia|millenniums"},
    {"century",             0.000027397260274L,  "",            "centuries"},
    {"decade",              0.00027397260274L,   "",            "decades"},
    {"leapyear (366 days)", 0.00273224043716L,   "",            "leapyear|leapyears|leap year|leap years"},
    {"year (365 days)",     0.0027397260274L,    "yr|yrs",      "year|years"},
    {"month (30 days)",     0.0333333333333L,    "mo|mos",      "month|months"},
    {"week",                0.142857142857L,     "wk|wks",      "weeks"},
    {"day",                 1.0L,                "=d",          "days"},
    {"hour",                24.0L,               "=h|hr|hrs",   "hours"},
    {"minute",              1440.0L,             "min|mins",    "minutes"},
    {"second",              86400.0L,            "=s|sec|secs", "seconds"},
    {"millisecond",         86400000.0L,         "=ms",         "milliseconds"},
    {"microsecond",         86400000000.0L,      "=µs|=μs|=us", "microseconds"},
    {"nanosecond",          86400000000000.0L,   "ns",          "nanoseconds"},
    {"picosecond",          8.64E+16L,           "=ps",         "picoseconds"},
    {"femtosecond",         8.64E+19L,           "fs",          "femtoseconds"},
    {"attosecond",          8.64E+22L,           "=as",         "attoseconds"},
});

inline constexpr auto SpeedUnits = std::to_array<TUnitEntry>({
    {"kilometer/hour",  3.6L,               "km/h|kph|kmh|km/hr|kmph", "kilometers/hour|kilometers per hour|kilometer per hour|kilometres per hour|kilometre per hour"},
    {"kilometer/sec",   0.001L,             "km/s|km/sec",             "kilometers/sec|kilometers per second|kilometer per second|kilometres per second|kilometre per second"},
    {"meter/hour",      3600.0L,            "=m/h|=m/hr",              "meters/hour|meters per hour|meter per hour|metres per hour|metre per hour"},
    {"meter/sec",       1.0L,               "=m/s|=m/sec",             "meters/sec|meters per second|meter per second|metres per second|metre per second"},
    {"centimeter/hour", 360000.0L,          "cm/h|cm/hr",              "centimeters/hour|centimeters per hour|centimeter per hour|centimetres per hour|centimetre per hour"},
    {"centimeter/sec",  100.0L,             "cm/s|cm/sec",             "centimeters/sec|centimeters per second|centimeter per second|centimetres per second|centimetre per second"},
    {"mile/hour",       2.23693629205L,     "mph|mi/h|mi/hr",          "miles/hour|miles per hour|mile per hour"},
    {"mile/sec",        0.000621371192236L, "mi/s|mi/sec",             "miles/sec|miles per second|mile per second"},
    {"foot/hour",       11811.023622L,      "ft/h|ft/hr",              "feet/hour|feet per hour|foot per hour"},
    {"foot/sec",        3.28083989501L,     "ft/s|fps|ft/sec",         "feet/sec|feet per second|foot per second"},
    {"knot",            1.94384449244L,     "kn|kt|kts",               "knots"},
    {"mach",            0.003016955289L,    "",                        "Mach number"},
    {"c (light)",       3.33564095198E-9L,  "=c",                      "speed of light|light speed"},
});

inline constexpr auto MassUnits = std::to_array<TUnitEntry>({
    {"kilogram",     1.0L,               "kg|kgs",    "kilograms|kilogramme|kilogrammes|kilo|kilos"},
    {"gram",         1000.0L,            "=g|gm|gms", "grams|gramme|grammes"},
    {"pound",        2.20462262185L,     "lb|lbs",    "pounds"},
    {"ounce",        35.2739619496L,     "oz|ozs",    "ounces"},
    {"slug",         0.0685217658568L,   "",          "slugs"},
    {"ton",          0.00110231131092L,  "tn",        "tons|short ton|short tons|US ton|US tons"},
    {"ton (UK)",     0.000984206527611L, "=LT",       "long ton|long tons|UK ton|UK tons"},
    {"ton (metric)", 0.001L,             "=t",        "tonne|tonnes|metric ton|metric tons"},
    {"troy pound",   2.67922903577L,     "lb t",      "troy pounds"},
    {"troy ounce",   32.1507484292L,     "oz t|ozt|troy oz", "troy ounces"},
    {"carat",        5000.0L,            "ct",        "carats"},
    {"grain",        15432.3583529L,     "gr",        "grains"},
});

inline constexpr auto ForceUnits = std::to_array<TUnitEntry>({
    {"kilonewton",     0.001L,           "kN",        "kilonewtons"},
    {"newton",         1.0L,             "=N",        "newtons"},
    {"dyne",           100000.0L,        "dyn",       "dynes"},
    {"joule/m",        1.0L,             "J/m",       "joules/m|joule per meter|joules per meter|joule per metre|joules per metre"},
    {"joule/cm",       100.0L,           "J/cm",      "joules/cm|joule per centimeter|joules per centimeter|joule per centimetre|joules per centimetre"},
    {"kilogram force", 0.101971621298L,  "kgf|kp",    "kilograms force|kilogram-force|kilopond|kiloponds|kilograms-force"},
    {"gram force",     101.971621298L,   "gf",        "grams force|gram-force|grams-force"},
    {"kip",            0.0002248089431L, "kipf|klbf", "kips"},
    {"pound force",    0.2248089431L,    "lbf",       "pounds force|pound-force|pounds-force"},
    {"ounce force",    3.5969430896L,    "ozf",       "ounces force|ounce-force|ounces-force"},
    {"poundal",        7.23301385121L,   "pdl",       "poundals"},
});

inline constexpr auto EnergyUnits = std::to_array<TUnitEntry>({
    {"kilojoule",       0.001L,              "kJ",                               "kilojoules"},
    {"joule",           1.0L,                "=J",                               "joules"},
    {"erg",             10000000.0L,         "",                                 "ergs"},
    {"kilowatt-hour",   2.77777777778E-7L,   "kWh|kW·h",                         "kilowatt-hours|kilowatt hour|kilowatt hours"},
    {"watt-hour",       0.000277777777778L,  "Wh|W·h",                           "watt-hours|watt hour|watt hours"},
    {"watt-second",     1.0L,                "Ws|W·s",                           "watt-seconds|watt second|watt seconds"},
    {"horsepower-hour", 3.72506136E-7L,      "hph|hp·h",                         "horsepower-hours|horsepower hour|horsepower hours"},
    {"kilocalorie",     0.000238845896627L,  "kcal|=Cal",                        "kilocalories"},
    {"calorie",         0.238845896627L,     "cal",                              "calories"},
    {"BTU",             0.000947817120313L,  "Btu",                              "BTUs|British thermal unit|British thermal units"},
    {"foot-pound",      0.737562149277L,     "ft·lbf|ft-lbf|ft lbf|ft-lb|ft·lb", "foot-pounds|foot pound|foot pounds"},
    {"inch-pound",      8.85074579134L,      "in·lbf|in-lbf|in-lb|in·lb",        "inch-pounds|inch pound|inch pounds"},
    {"therm",           9.47813394499E-9L,   "thm",                              "therms"},
    {"MeV",             6241457005720.0L,    "=MeV",                               "megaelectronvolt|megaelectronvolts"},
    {"keV",             6241457005720000.0L, "",                                 "kiloelectronvolt|kiloelectronvolts"},
    {"eV",              6.24145700572E+18L,  "",                                 "electronvolt|electronvolts|electron volt|electron volts"},
});

inline constexpr auto PowerUnits = std::to_array<TUnitEntry>({
    {"megawatt",            0.000001L,          "=MW",                             "megawatts"},
    {"kilowatt",            0.001L,             "kW",                              "kilowatts"},
    {"watt",                1.0L,               "=W",                              "watts"},
    {"horsepower",          0.0013410220896L,   "hp|bhp",                          "horsepowers|brake horsepower"},
    {"horsepower (boiler)", 0.000102009588901L, "",                                "boiler horsepower"},
    {"BTU/hour",            3.41214163313L,     "Btu/h|Btu/hr",                    "BTUs/hour|BTU per hour|BTUs per hour"},
    {"BTU/minute",          0.0568690272188L,   "Btu/min",                         "BTUs/minute|BTU per minute|BTUs per minute"},
    {"foot-pound/minute",   44.2537289567L,     "ft·lbf/min|ft-lbf/min|ft-lb/min", "foot-pounds/minute|foot-pounds per minute|foot-pound per minute"},
    {"foot-pound/second",   0.737562149278L,    "ft·lbf/s|ft-lbf/s|ft-lb/s",       "foot-pounds/second|foot-pounds per second|foot-pound per second"},
    {"ton (refrigeration)", 0.000284345136094L, "=TR|=RT",                         "ton of refrigeration|tons of refrigeration"},
});

inline constexpr auto PressureUnits = std::to_array<TUnitEntry>({
    {"kilopascal",         0.001L,               "kPa",               "kilopascals"},
    {"pascal",             1.0L,                 "Pa",                "pascals"},
    {"bar",                0.00001L,             "",                  "bars"},
    {"millibar",           0.01L,                "=mbar|=mb|=hPa",    "millibars|hectopascal|hectopascals"},
    {"microbar",           10.0L,                "=µbar|=μbar|=ubar", "microbars"},
    {"atmosphere",         0.00000986923266716L, "atm",               "atmospheres"},
    {"psi",                0.00014503773773L,    "psi|lbf/in²|lbf/in2", "pounds per square inch|pound per square inch"},
    {"torr",               0.00750061682704L,    "Torr",              "torrs"},
    {"millimeter mercury", 0.00750061682704L,    "mmHg",              "millimeters mercury|millimeters of mercury|millimeter of mercury|millimetres of mercury|millimetre of mercury"},
    {"inch mercury",       0.00029529987508L,    "inHg",              "inches mercury|inches of mercury|inch of mercury"},
    {"inch water",         0.00401864651985L,    "inH2O|inH₂O",       "inches water|inches of water|inch of water"},
});

inline constexpr auto TemperatureUnits = std::to_array<TUnitEntry>({
    {"Celsius",    0.0L, "°C|℃|degC|deg C|=C|ºC|~c", "degree Celsius|degrees Celsius|centigrade|degree C|degrees C"},
    {"Fahrenheit", 0.0L, "°F|℉|degF|deg F|=F|ºF|~f", "degree Fahrenheit|degrees Fahrenheit|degree F|degrees F"},
    {"Kelvin",     0.0L, "=K|=K|°K|degK|ºK|~k",         "kelvins"},
    {"Rankine",    0.0L, "°R|degR|deg R|°Ra|=R",  "degree Rankine|degrees Rankine"},
    {"Réaumur",    0.0L, "°Ré|°Re|degRe|degRé",   "degree Réaumur|degrees Réaumur"},
});

inline constexpr auto AngleUnits = std::to_array<TUnitEntry>({
    {"degree",     1.0L,                                       "°|deg|º",  "degrees"},
    {"radian",     0.017453292519943295769236907684886127134L, "rad|rads", "radians"}, // pi / 180
    {"grade",      1.1111111111111111111111111111111111111L,   "grad|gon", "grades|grads|gradian|gradians|gons"}, // 10 / 9
    {"arc minute", 60.0L,                                      "arcmin|′", "arc minutes|arcminute|arcminutes|minute of arc|minutes of arc"},
    {"arc second", 3600.0L,                                    "arcsec|″", "arc seconds|arcsecond|arcseconds|second of arc|seconds of arc"},
});

inline constexpr auto LightUnits = std::to_array<TUnitEntry>({
    {"foot-candle",  1.0L,                "fc|ft·c", "foot-candles|footcandle|footcandles"},
    {"meter-candle", 10.7639104167L,      "m·c",     "meter-candles|metre-candle|metre-candles"},
    {"flame",        0.25L,               "",        "flames"},
    {"lux",          10.7639104167L,      "lx",      "luxes"},
    {"phot",         0.00107639104167L,   "ph",      "phots"},
    {"sb",           0.0000856564774909L, "",        "stilb|stilbs"},
    {"lam",          0.000269097760418L,  "=La",     "lambert|lamberts"},
});
// clang-format on

// The tables in category order, for use at compile time; UnitTable is the
// same at run time.
inline constexpr std::array<std::span<const TUnitEntry>, CategoryCount> CategoryTables = {
    LengthUnits, AreaUnits,  VolumeUnits,   TimeUnits,        SpeedUnits, MassUnits,  ForceUnits,
    EnergyUnits, PowerUnits, PressureUnits, TemperatureUnits, AngleUnits, LightUnits,
};

} // namespace unitora
