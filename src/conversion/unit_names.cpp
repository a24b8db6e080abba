#include "conversion/unit_names.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace unitora {
namespace {

struct Key {
    std::string folded;
    std::string_view spelling; // as listed, for spellings whose case counts
    bool caseCounts;
    bool primary;
    bool pairedOnly;
    int category;
    int unit;
};

// A symbol as written that an SI prefix may stand before ("eV" in "meV"):
// every symbol, and the list name of a unit that has none.
struct Base {
    std::string_view text;
    int category;
    int unit;
};

struct Index {
    std::vector<Key> keys; // sorted by folded text
    std::vector<Base> bases;
    int longestWords = 1;
    std::size_t longestBytes = 0;
};

const Index& Spellings() {
    static const Index index = [] {
        Index built;
        const auto add = [&](int category, int unit, std::string_view text, bool caseCounts, bool primary,
                             bool pairedOnly = false) {
            built.keys.push_back({FoldSpelling(text), text, caseCounts, primary, pairedOnly, category, unit});
            built.longestWords =
                std::max(built.longestWords, 1 + static_cast<int>(std::count(text.begin(), text.end(), ' ')));
            built.longestBytes = std::max(built.longestBytes, text.size());
        };
        for (int c = 0; c < CategoryCount; ++c) {
            const auto table = UnitTable(c);
            for (std::size_t i = 0; i < table.size(); ++i) {
                const TUnitEntry& entry = table[i];
                const int unit = static_cast<int>(i);
                const bool nameCase = NameCaseCounts(entry);
                add(c, unit, entry.Name, nameCase, true);
                if (entry.Symbols.empty()) built.bases.push_back({entry.Name, c, unit});
                ForEachListItem(entry.Symbols, [&](std::string_view listed) {
                    built.bases.push_back({ReadSymbol(listed).text, c, unit});
                });
                bool first = true;
                ForEachListItem(entry.Symbols, [&](std::string_view listed) {
                    const SymbolSpelling symbol = ReadSymbol(listed);
                    if (symbol.text == entry.Name) return;
                    add(c, unit, symbol.text, symbol.caseCounts, first, symbol.pairedOnly);
                    first = false;
                });
                ForEachListItem(entry.Names,
                                [&](std::string_view name) { add(c, unit, name, false, false); });
            }
        }
        std::stable_sort(built.keys.begin(), built.keys.end(),
                         [](const Key& a, const Key& b) { return a.folded < b.folded; });
        return built;
    }();
    return index;
}

struct Prefix {
    std::string_view symbol;
    int exponent;
};

// The SI prefixes, micro also as the Greek mu and as "u".
constexpr Prefix Prefixes[] = {
    {"y", -24}, {"z", -21}, {"a", -18}, {"f", -15}, {"p", -12}, {"n", -9}, {"\u00B5", -6}, {"\u03BC", -6},
    {"u", -6},  {"m", -3},  {"c", -2},  {"d", -1},  {"da", 1},  {"h", 2},  {"k", 3},       {"M", 6},
    {"G", 9},   {"T", 12},  {"P", 15},  {"E", 18},  {"Z", 21},  {"Y", 24},
};

long double PowerOfTen(int exponent) {
    long double power = 1.0L;
    for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) power *= 10.0L;
    return exponent < 0 ? 1.0L / power : power;
}

// Whether `text`, as written, is an SI prefix on a symbol of a unit of the
// category whose magnitude is not the matched unit's ("meV" beside MeV,
// "kCal" beside kcal, "Grad" beside grad): then a match in another letter
// case is not taken. Temperatures have no prefixed forms.
bool PrefixedOtherMagnitude(const Index& index, std::string_view text, int category, int unit) {
    if (category == Temperature) return false;
    const auto table = UnitTable(category);
    const long double factor = table[static_cast<std::size_t>(unit)].Factor;
    for (const Prefix& prefix : Prefixes) {
        if (!text.starts_with(prefix.symbol)) continue;
        const std::string_view rest = text.substr(prefix.symbol.size());
        for (const Base& base : index.bases) {
            if (base.category != category || base.text != rest) continue;
            const long double prefixed =
                table[static_cast<std::size_t>(base.unit)].Factor / PowerOfTen(prefix.exponent);
            const long double ratio = prefixed / factor;
            if (!(ratio > 0.999999999L && ratio < 1.000000001L)) return true;
        }
    }
    return false;
}

} // namespace

std::string FoldSpelling(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const FoldedByte step = FoldStep(text);
        out += step.byte;
        text.remove_prefix(step.length);
    }
    return out;
}

UnitMatches MatchUnit(std::string_view text) {
    UnitMatches found;
    const Index& index = Spellings();
    if (text.empty() || text.size() > index.longestBytes) return found;
    const std::string folded = FoldSpelling(text);
    const auto [from, to] =
        std::equal_range(index.keys.begin(), index.keys.end(), folded, [](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Key>)
                return a.folded < b;
            else
                return a < b.folded;
        });
    std::array<UnitMatch*, CategoryCount> inCategory{};
    // A unit whose spelling is this text in another letter case, where that
    // case carries meaning ("Cal" for "CAL"): -1 for none in a category.
    std::array<int, CategoryCount> otherCase;
    otherCase.fill(-1);
    for (auto key = from; key != to; ++key) {
        const bool asWritten = text == key->spelling;
        if (key->caseCounts && !asWritten) {
            otherCase[static_cast<std::size_t>(key->category)] = key->unit;
            continue;
        }
        UnitMatch*& slot = inCategory[static_cast<std::size_t>(key->category)];
        const UnitMatch match{key->category, key->unit, asWritten, key->primary, key->pairedOnly};
        if (slot == nullptr) {
            slot = &found.items[static_cast<std::size_t>(found.count++)];
            *slot = match;
        } else if (slot->unit == key->unit) {
            slot->asWritten = slot->asWritten || asWritten;
            slot->primary = slot->primary || key->primary;
            slot->pairedOnly = slot->pairedOnly && key->pairedOnly;
        } else if (asWritten && !slot->asWritten) {
            *slot = match;
        }
    }
    // A text not written as any spelling of its category, that is another
    // case of two units' spellings ("CAL": "cal", calorie, and "Cal",
    // kilocalorie), names neither.
    int kept = 0;
    for (int i = 0; i < found.count; ++i) {
        const UnitMatch& match = found.items[static_cast<std::size_t>(i)];
        const int other = otherCase[static_cast<std::size_t>(match.category)];
        if (!match.asWritten && other >= 0 && other != match.unit) continue;
        if (!match.asWritten && PrefixedOtherMagnitude(index, text, match.category, match.unit)) continue;
        found.items[static_cast<std::size_t>(kept++)] = match;
    }
    found.count = kept;
    std::sort(found.items.begin(), found.items.begin() + found.count,
              [](const UnitMatch& a, const UnitMatch& b) { return a.category < b.category; });
    return found;
}

int LongestSpellingWords() { return Spellings().longestWords; }

std::size_t LongestSpellingBytes() { return Spellings().longestBytes; }

} // namespace unitora
