#pragma once
// Other ways to type a unit on the command line: its customary symbols and
// its plural and other spelled-out names. One row for every unit of the
// catalogue, in the catalogue's order.
#include <span>
#include <string_view>

#include "catalogue/unit_tables.h"

namespace unitora::cli {

struct UnitAliases {
    Category category;
    std::string_view unit;    // the unit's name in its table
    std::string_view symbols; // '|'-separated; matched exactly (letter case counts)
    std::string_view names;   // '|'-separated; matched in any letter case, like list names
};

std::span<const UnitAliases> AliasTable();

// Calls f(alias) for each '|'-separated alias of a field.
template <class F>
void ForEachAlias(std::string_view field, F&& f) {
    while (!field.empty()) {
        const std::size_t bar = field.find('|');
        f(field.substr(0, bar));
        if (bar == std::string_view::npos) break;
        field.remove_prefix(bar + 1);
    }
}

} // namespace unitora::cli
