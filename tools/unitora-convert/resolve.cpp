#include "unitora-convert/resolve.h"

#include <utility>
#include <vector>

#include "catalogue/unit_tables.h"
#include "unitora-convert/messages.h"
#include "unitora-convert/unit_lookup.h"

namespace unitora::cli {
namespace {

std::string CategoryList(const std::vector<UnitRef>& units) {
    std::vector<std::string> names;
    for (const UnitRef& unit : units) names.emplace_back(CategoryName(unit.category));
    return JoinChoices(names);
}

std::string UnitChoice(const UnitRef& unit) {
    return std::string(UnitTable(unit.category)[static_cast<std::size_t>(unit.index)].Name);
}

} // namespace

std::optional<std::string> FindUnitsIn(int category, std::string_view from, std::string_view to,
                                       Conversion& conversion) {
    const auto in = FindUnitIn(category, from);
    if (!in) return UnknownUnitMessage(from, category);
    const auto out = FindUnitIn(category, to);
    if (!out) return UnknownUnitMessage(to, category);
    conversion = {category, *in, *out};
    return std::nullopt;
}

Resolved Resolve(std::string_view categoryName, std::string_view from, std::string_view to) {
    Resolved r;
    if (!categoryName.empty()) {
        const auto found = FindCategory(categoryName);
        if (!found) return {.error = UnknownCategoryMessage(categoryName)};
        if (auto error = FindUnitsIn(*found, from, to, r.conversion)) return {.error = std::move(*error)};
        return r;
    }
    const auto ins = FindUnits(from);
    const auto outs = FindUnits(to);
    if (ins.empty() || outs.empty()) {
        // Suggest first within the other unit's category, when it has one.
        const auto& other = ins.empty() ? outs : ins;
        const int hint = other.size() == 1 ? other.front().category : -1;
        return {.error = UnknownUnitMessage(ins.empty() ? from : to, hint, false)};
    }
    std::vector<std::pair<UnitRef, UnitRef>> common;
    for (const UnitRef& in : ins)
        for (const UnitRef& out : outs)
            if (in.category == out.category) common.emplace_back(in, out);
    if (common.empty()) {
        return {.error = Quoted(from) + " (" + CategoryList(ins) + ") and " + Quoted(to) + " (" +
                         CategoryList(outs) + ") are not in one category"};
    }
    if (common.size() > 1) {
        std::vector<std::string> choices;
        for (const auto& [in, out] : common) {
            choices.push_back(std::string(CategoryName(in.category)) + " (" + UnitChoice(in) + " to " +
                              UnitChoice(out) + ")");
        }
        return {.error = Quoted(from) + " and " + Quoted(to) + " fit more than one category: " +
                         JoinChoices(choices) + "; choose one with --category"};
    }
    const auto& [in, out] = common.front();
    r.conversion = {.category = in.category, .in = in.index, .out = out.index};
    return r;
}

} // namespace unitora::cli
