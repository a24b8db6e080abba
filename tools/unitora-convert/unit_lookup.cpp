#include "unitora-convert/unit_lookup.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "catalogue/characters.h"
#include "unitora-convert/unit_aliases.h"
#include "catalogue/unit_tables.h"

namespace unitora::cli {
namespace {

// Lower-case ASCII letters; ², ³ and é/É become 2, 3 and e, so that the
// names can be typed on any keyboard.
std::string Fold(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (c == 0xC2 && (next == 0xB2 || next == 0xB3)) {
                out += next == 0xB2 ? '2' : '3';
                ++i;
                continue;
            }
            if (c == 0xC3 && (next == 0xA9 || next == 0x89)) {
                out += 'e';
                ++i;
                continue;
            }
        }
        out += LowerAscii(static_cast<char>(c));
    }
    return out;
}

// Every way to type each unit, prepared once: list names and spelled-out
// names folded, symbols as written.
struct UnitSpellings {
    std::string listName;           // folded
    std::vector<std::string> names; // folded
    std::vector<std::string_view> symbols;
};

struct FoldedCatalogue {
    std::array<std::vector<UnitSpellings>, CategoryCount> units;
    std::array<std::string, CategoryCount> categories;
};

const FoldedCatalogue& Folded() {
    static const FoldedCatalogue folded = [] {
        FoldedCatalogue f;
        for (int c = 0; c < CategoryCount; ++c) {
            f.categories[static_cast<std::size_t>(c)] = Fold(CategoryName(c));
            for (const auto& entry : UnitTable(c))
                f.units[static_cast<std::size_t>(c)].push_back({Fold(entry.Name), {}, {}});
        }
        for (const UnitAliases& row : AliasTable()) {
            const auto table = UnitTable(row.category);
            for (std::size_t i = 0; i < table.size(); ++i) {
                if (table[i].Name != row.unit) continue;
                auto& unit = f.units[static_cast<std::size_t>(row.category)][i];
                ForEachAlias(row.names, [&](std::string_view name) { unit.names.push_back(Fold(name)); });
                ForEachAlias(row.symbols, [&](std::string_view symbol) { unit.symbols.push_back(symbol); });
            }
        }
        return f;
    }();
    return folded;
}

// A decimal integer with an optional minus sign and at most 9 digits.
std::optional<int> SmallInteger(std::string_view text) {
    const std::size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (digits == 0 || digits > 9 || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool IsAsciiFoldedEqual(std::string_view text, const std::string& folded) {
    if (text.size() != folded.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (LowerAscii(text[i]) != folded[i]) return false;
    return true;
}

// Longest text worth comparing with a name (the longest folded name has 21
// bytes) or worth suggesting names for.
constexpr std::size_t LongestQuery = 64;

bool NameMatches(std::string_view text, const std::string& folded) {
    if (text.size() > LongestQuery) return false;
    // The common case (plain ASCII) avoids building a folded copy.
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return Fold(text) == folded;
    }
    return IsAsciiFoldedEqual(text, folded);
}

bool UnitMatches(std::string_view text, const UnitSpellings& unit) {
    if (NameMatches(text, unit.listName)) return true;
    for (const std::string_view symbol : unit.symbols)
        if (text == symbol) return true;
    for (const std::string& name : unit.names)
        if (NameMatches(text, name)) return true;
    return false;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

struct Candidate {
    int group; // 0: the other unit's category, 1: elsewhere
    std::size_t distance;
    std::string name;
};

// Close when the edit distance is small for the length, or when one holds
// the other (a symbol of one letter excepted: it is inside too many words).
void Consider(std::vector<Candidate>& out, int group, const std::string& query, const std::string& folded,
              std::string_view shown) {
    if (query.empty() || query.size() > LongestQuery) return;
    const std::size_t distance = EditDistance(query, folded);
    const bool contains =
        std::min(query.size(), folded.size()) >= 2 &&
        (folded.find(query) != std::string::npos || query.find(folded) != std::string::npos);
    if (contains || distance <= std::max<std::size_t>(2, query.size() / 3)) {
        for (const Candidate& seen : out)
            if (seen.name == shown) return;
        out.push_back({group, distance, std::string(shown)});
    }
}

std::vector<std::string> Best(std::vector<Candidate> candidates) {
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.group != b.group ? a.group < b.group : a.distance < b.distance;
    });
    std::vector<std::string> names;
    for (const auto& candidate : candidates) {
        if (names.size() == 6) break;
        names.push_back(candidate.name);
    }
    return names;
}

} // namespace

std::optional<int> FindCategory(std::string_view text) {
    if (const auto number = SmallInteger(text)) {
        if (*number >= 0 && *number < CategoryCount) return number;
        return std::nullopt;
    }
    const auto& folded = Folded();
    for (int c = 0; c < CategoryCount; ++c) {
        if (NameMatches(text, folded.categories[static_cast<std::size_t>(c)])) return c;
    }
    return std::nullopt;
}

std::optional<int> FindUnitIn(int category, std::string_view text) {
    if (category < 0 || category >= CategoryCount) return std::nullopt;
    const auto& units = Folded().units[static_cast<std::size_t>(category)];
    if (const auto number = SmallInteger(text)) {
        if (*number >= -1 && *number < static_cast<int>(units.size())) return number;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (UnitMatches(text, units[i])) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::vector<int> MatchingUnitsIn(int category, std::string_view text) {
    std::vector<int> found;
    if (category < 0 || category >= CategoryCount) return found;
    const auto& units = Folded().units[static_cast<std::size_t>(category)];
    for (std::size_t i = 0; i < units.size(); ++i)
        if (UnitMatches(text, units[i])) found.push_back(static_cast<int>(i));
    return found;
}

std::vector<UnitRef> FindUnits(std::string_view name) {
    std::vector<UnitRef> found;
    if (SmallInteger(name)) return found;
    for (int c = 0; c < CategoryCount; ++c) {
        if (const auto index = FindUnitIn(c, name)) found.push_back(UnitRef{c, *index});
    }
    return found;
}

std::vector<std::string> CloseUnitNames(std::string_view text, int category) {
    const std::string query = Fold(text);
    const auto& folded = Folded();
    std::vector<Candidate> candidates;
    for (int c = 0; c < CategoryCount; ++c) {
        const int group = category < 0 || c == category ? 0 : 1;
        const auto table = UnitTable(c);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const auto& unit = folded.units[static_cast<std::size_t>(c)][i];
            Consider(candidates, group, query, unit.listName, table[i].Name);
            for (const std::string_view symbol : unit.symbols)
                Consider(candidates, group, query, Fold(symbol), symbol);
        }
    }
    return Best(std::move(candidates));
}

std::vector<std::string> CloseCategoryNames(std::string_view text) {
    const std::string query = Fold(text);
    std::vector<Candidate> candidates;
    for (int c = 0; c < CategoryCount; ++c) {
        Consider(candidates, 0, query, Folded().categories[static_cast<std::size_t>(c)], CategoryName(c));
    }
    return Best(std::move(candidates));
}

std::string JoinChoices(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out;
}

} // namespace unitora::cli
