#include "catalogue/unit_tables.h"

#include <algorithm>
#include <array>
#include <limits>

namespace unitora {
namespace {

// The first broken invariant of one entry, or nullptr.
constexpr const char* EntryFault(int category, const TUnitEntry& entry) {
    const int length = NameLength(entry.Name);
    if (length < 1 || length > MaxNameLength) return "name must have 1 to 21 characters";
    if (category == Temperature) {
        if (entry.Factor != 0.0L) return "temperature factors are unused and must be 0";
    } else {
        // Ratio conversions divide by the factor: it must be a positive finite value.
        if (!(entry.Factor > 0.0L) || entry.Factor > std::numeric_limits<long double>::max())
            return "factor must be positive and finite";
    }
    return nullptr;
}

// Calls f(text, caseCounts) for every spelling of a unit: its list name,
// symbols (but one that is the list name) and other names.
template <class F>
constexpr void ForEachSpelling(const TUnitEntry& entry, F&& f) {
    const bool nameCase = NameCaseCounts(entry);
    f(entry.Name, nameCase);
    ForEachListItem(entry.Symbols, [&](std::string_view listed) {
        const SymbolSpelling symbol = ReadSymbol(listed);
        if (symbol.text == entry.Name) return;
        f(symbol.text, symbol.caseCounts);
    });
    ForEachListItem(entry.Names, [&](std::string_view name) { f(name, false); });
}

// A spelling must be words separated by single spaces, and must not start
// as a number does, so that a value written against it ("5km") reads apart.
constexpr bool SpellingWellFormed(std::string_view text) {
    if (text.empty() || text.front() == ' ' || text.back() == ' ') return false;
    if (text.find("  ") != std::string_view::npos || text.find('=') != std::string_view::npos ||
        text.starts_with('~'))
        return false;
    const char first = text.front();
    return !(first >= '0' && first <= '9') && first != '.' && first != '+' && first != '-';
}

// Whether a person could type something that matches both spellings.
constexpr bool SpellingsClash(std::string_view a, bool aCase, std::string_view b, bool bCase) {
    return a == b || (!aCase && !bCase && FoldedEqual(a, b));
}

struct Spelling {
    std::string_view text;
    bool caseCounts;
    std::size_t unit;
};

// The first unit of a table with a malformed spelling, a spelling repeated in
// its own row, or one that another unit of the table shares; the table's
// size when there is none.
constexpr std::size_t SpellingFault(std::span<const TUnitEntry> table) {
    std::array<Spelling, 256> all{};
    std::size_t count = 0;
    bool full = false;
    for (std::size_t i = 0; i < table.size(); ++i) {
        ForEachSpelling(table[i], [&](std::string_view text, bool caseCounts) {
            if (count == all.size())
                full = true;
            else
                all[count++] = {text, caseCounts, i};
        });
    }
    if (full) return 0;
    std::size_t first = table.size();
    for (std::size_t a = 0; a < count; ++a) {
        if (!SpellingWellFormed(all[a].text)) first = std::min(first, all[a].unit);
        for (std::size_t b = a + 1; b < count; ++b) {
            const bool clash = all[a].unit == all[b].unit ? all[a].text == all[b].text
                                                          : SpellingsClash(all[a].text, all[a].caseCounts,
                                                                           all[b].text, all[b].caseCounts);
            if (clash) first = std::min(first, all[a].unit);
        }
    }
    return first;
}

// One check for each table, so that a failure names the table and the row.
static_assert(SpellingFault(LengthUnits) == LengthUnits.size());
static_assert(SpellingFault(AreaUnits) == AreaUnits.size());
static_assert(SpellingFault(VolumeUnits) == VolumeUnits.size());
static_assert(SpellingFault(TimeUnits) == TimeUnits.size());
static_assert(SpellingFault(SpeedUnits) == SpeedUnits.size());
static_assert(SpellingFault(MassUnits) == MassUnits.size());
static_assert(SpellingFault(ForceUnits) == ForceUnits.size());
static_assert(SpellingFault(EnergyUnits) == EnergyUnits.size());
static_assert(SpellingFault(PowerUnits) == PowerUnits.size());
static_assert(SpellingFault(PressureUnits) == PressureUnits.size());
static_assert(SpellingFault(TemperatureUnits) == TemperatureUnits.size());
static_assert(SpellingFault(AngleUnits) == AngleUnits.size());
static_assert(SpellingFault(LightUnits) == LightUnits.size());

constexpr bool AllEntriesSound() {
    for (int category = 0; category < CategoryCount; ++category)
        for (const TUnitEntry& entry : CategoryTables[category])
            if (EntryFault(category, entry) != nullptr) return false;
    return true;
}

static_assert(AllEntriesSound(), "a unit table entry breaks its invariants");

struct NoteRow {
    Category category;
    std::string_view unit; // list name
    UnitNote note;
};

// clang-format off
constexpr NoteRow Notes[] = {
    {Area, "acre", {"US survey acre",
        "The US survey acre, 4046.8726 m², is the one converted; the international acre "
        "(4046.8564 m², 0.0004 % smaller) is not in the table."}},
    {Power, "horsepower", {"mechanical horsepower",
        "Mechanical horsepower, 745.69987 W: the horsepower of engines and motors, also "
        "written bhp (brake horsepower)."}},
    {Power, "horsepower (boiler)", {"boiler horsepower",
        "Boiler horsepower, 9803 W: a rating of steam boilers, not of engines; it has no "
        "symbol, since bhp is an engine's brake horsepower."}},
    {Power, "BTU/hour", {"International Table BTU",
        "From the International Table BTU, 1055.05585262 J, the BTU of the Energy table: "
        "12000 BTU/hour is 3516.85 W."}},
    {Power, "BTU/minute", {"International Table BTU",
        "From the International Table BTU, 1055.05585262 J, the BTU of the Energy table."}},
    {Power, "ton (refrigeration)", {"12000 BTU/hour",
        "12000 BTU/hour of the International Table BTU: 3516.85 W."}},
};
// clang-format on

constexpr bool NotesNameUnits() {
    for (const NoteRow& row : Notes) {
        bool found = false;
        for (const TUnitEntry& entry : CategoryTables[row.category]) found = found || entry.Name == row.unit;
        if (!found || row.note.brief.empty() || row.note.detail.empty()) return false;
    }
    return true;
}
static_assert(NotesNameUnits(), "a unit note names no unit of its category");

// The targets offered for a value with one unit ("5 km"): each category's
// everyday units of two systems, metric first, by list name in the order
// they are offered. Categories of one system leave the second list empty.
struct EverydayRow {
    Category category;
    std::string_view metric;
    std::string_view customary;
};

// clang-format off
constexpr EverydayRow Everyday[] = {
    {Length,      "kilometer|meter|centimeter|millimeter",             "mile|foot|inch|yard"},
    {Area,        "meter²|kilometer²|hectare|centimeter²",             "foot²|acre|mile²|yard²|inch²"},
    {Volume,      "liter|milliliter|meter³|centimeter³",               "gallon|quart|pint|cup|ounce (fluid)"},
    {Time,        "second|minute|hour|day|week|year (365 days)",       ""},
    {Speed,       "kilometer/hour|meter/sec",                          "mile/hour|foot/sec|knot"},
    {Mass,        "kilogram|gram|ton (metric)",                        "pound|ounce|ton"},
    {Force,       "newton|kilonewton|kilogram force",                  "pound force|ounce force"},
    {Energy,      "joule|kilojoule|kilowatt-hour|kilocalorie|calorie", "BTU|foot-pound|therm"},
    {Power,       "watt|kilowatt|megawatt",                            "horsepower|BTU/hour|foot-pound/second"},
    {Pressure,    "kilopascal|bar|millibar|pascal",                    "psi|inch mercury|atmosphere"},
    {Temperature, "Celsius|Kelvin",                                    "Fahrenheit"},
    {Angle,       "degree|radian|grade|arc minute|arc second",         ""},
    {Light,       "lux|meter-candle",                                  "foot-candle"},
};
// clang-format on

constexpr int IndexOf(std::span<const TUnitEntry> table, std::string_view name) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Name == name) return static_cast<int>(i);
    return -1;
}

// Every category has its row, in order, and every name is a unit of it: a
// renamed unit stops the build rather than dropping out of the offers.
constexpr bool EverydayNamesUnits() {
    if (std::size(Everyday) != CategoryCount) return false;
    bool all = true;
    for (int c = 0; c < CategoryCount; ++c) {
        const EverydayRow& row = Everyday[c];
        const auto check = [&](std::string_view name) {
            all = all && !name.empty() && IndexOf(CategoryTables[row.category], name) >= 0;
        };
        all = all && row.category == c && !row.metric.empty();
        ForEachListItem(row.metric, check);
        ForEachListItem(row.customary, check);
    }
    return all;
}
static_assert(EverydayNamesUnits(), "an everyday target is not a unit of its category");

std::vector<int> Indexes(std::span<const TUnitEntry> table, std::string_view names) {
    std::vector<int> units;
    ForEachListItem(names, [&](std::string_view name) { units.push_back(IndexOf(table, name)); });
    return units;
}

} // namespace

UnitNote NoteOf(int category, int unit) {
    const auto table = UnitTable(category);
    if (unit < 0 || static_cast<std::size_t>(unit) >= table.size()) return {};
    for (const NoteRow& row : Notes)
        if (row.category == category && row.unit == table[static_cast<std::size_t>(unit)].Name)
            return row.note;
    return {};
}

const EverydayUnits& EverydayUnitsOf(int category) {
    // The names are looked up once, at the first query that asks.
    static const std::array<EverydayUnits, CategoryCount> units = [] {
        std::array<EverydayUnits, CategoryCount> all;
        for (const EverydayRow& row : Everyday)
            all[static_cast<std::size_t>(row.category)] = {
                Indexes(CategoryTables[row.category], row.metric),
                Indexes(CategoryTables[row.category], row.customary)};
        return all;
    }();
    static const EverydayUnits none;
    if (category < 0 || category >= CategoryCount) return none;
    return units[static_cast<std::size_t>(category)];
}

std::string_view CategoryName(int category) {
    if (category < 0 || category >= CategoryCount) return {};
    return Categories[category].name;
}

std::span<const TUnitEntry> UnitTable(int category) {
    if (category < 0 || category >= CategoryCount) return {};
    return CategoryTables[category];
}

int TotalUnitCount() {
    int total = 0;
    for (const auto& table : CategoryTables) total += static_cast<int>(table.size());
    return total;
}

} // namespace unitora
