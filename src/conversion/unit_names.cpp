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
    int category;
    int unit;
};

struct Index {
    std::vector<Key> keys; // sorted by folded text
    int longestWords = 1;
    std::size_t longestBytes = 0;
};

const Index& Spellings() {
    static const Index index = [] {
        Index built;
        const auto add = [&](int category, int unit, std::string_view text, bool caseCounts, bool primary) {
            built.keys.push_back({FoldSpelling(text), text, caseCounts, primary, category, unit});
            built.longestWords =
                std::max(built.longestWords, 1 + static_cast<int>(std::count(text.begin(), text.end(), ' ')));
            built.longestBytes = std::max(built.longestBytes, text.size());
        };
        for (int c = 0; c < CategoryCount; ++c) {
            const auto table = UnitTable(c);
            for (std::size_t i = 0; i < table.size(); ++i) {
                const TUnitEntry& entry = table[i];
                const int unit = static_cast<int>(i);
                add(c, unit, entry.Name, false, true);
                bool first = true;
                ForEachListItem(entry.Symbols, [&](std::string_view listed) {
                    const SymbolSpelling symbol = ReadSymbol(listed);
                    add(c, unit, symbol.text, symbol.caseCounts, first);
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
    for (auto key = from; key != to; ++key) {
        const bool asWritten = text == key->spelling;
        if (key->caseCounts && !asWritten) continue;
        UnitMatch*& slot = inCategory[static_cast<std::size_t>(key->category)];
        const UnitMatch match{key->category, key->unit, asWritten, key->primary};
        if (slot == nullptr) {
            slot = &found.items[static_cast<std::size_t>(found.count++)];
            *slot = match;
        } else if (slot->unit == key->unit) {
            slot->asWritten = slot->asWritten || asWritten;
            slot->primary = slot->primary || key->primary;
        } else if (asWritten && !slot->asWritten) {
            *slot = match;
        }
    }
    std::sort(found.items.begin(), found.items.begin() + found.count,
              [](const UnitMatch& a, const UnitMatch& b) { return a.category < b.category; });
    return found;
}

int LongestSpellingWords() { return Spellings().longestWords; }

std::size_t LongestSpellingBytes() { return Spellings().longestBytes; }

} // namespace unitora
