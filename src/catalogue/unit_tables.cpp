#include "catalogue/unit_tables.h"

#include <limits>

namespace unitora {
namespace {

constexpr std::string_view CategoryNames[CategoryCount] = {
    "Length", "Area",  "Volume",   "Time",        "Speed", "Mass",  "Force",
    "Energy", "Power", "Pressure", "Temperature", "Angle", "Light",
};

constexpr std::span<const TUnitEntry> Tables[CategoryCount] = {
    LengthUnits, AreaUnits,  VolumeUnits,   TimeUnits,        SpeedUnits, MassUnits,  ForceUnits,
    EnergyUnits, PowerUnits, PressureUnits, TemperatureUnits, AngleUnits, LightUnits,
};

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

constexpr bool AllEntriesSound() {
    for (int category = 0; category < CategoryCount; ++category)
        for (const TUnitEntry& entry : Tables[category])
            if (EntryFault(category, entry) != nullptr) return false;
    return true;
}

static_assert(AllEntriesSound(), "a unit table entry breaks its invariants");

} // namespace

std::string_view CategoryName(int category) {
    if (category < 0 || category >= CategoryCount) return {};
    return CategoryNames[category];
}

std::span<const TUnitEntry> UnitTable(int category) {
    if (category < 0 || category >= CategoryCount) return {};
    return Tables[category];
}

int TotalUnitCount() {
    int total = 0;
    for (const auto& table : Tables) total += static_cast<int>(table.size());
    return total;
}

void InitUnitTables() {}

} // namespace unitora
