#include "unitora-convert/unit_lookup.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "catalogue/characters.h"
#include "catalogue/unit_tables.h"
#include "conversion/unit_names.h"

namespace unitora::cli {
namespace {

// A decimal integer with an optional minus sign and at most 9 digits.
std::optional<int> SmallInteger(std::string_view text) {
    const std::size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (digits == 0 || digits > 9 || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Longest text worth suggesting names for.
constexpr std::size_t LongestQuery = 64;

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
    for (int c = 0; c < CategoryCount; ++c) {
        if (FoldedEqual(text, CategoryName(c))) return c;
    }
    return std::nullopt;
}

std::optional<int> FindUnitIn(int category, std::string_view text) {
    if (category < 0 || category >= CategoryCount) return std::nullopt;
    if (const auto number = SmallInteger(text)) {
        if (*number >= -1 && *number < static_cast<int>(UnitTable(category).size())) return number;
        return std::nullopt;
    }
    for (const UnitMatch& match : MatchUnit(text))
        if (match.category == category) return match.unit;
    return std::nullopt;
}

std::vector<UnitRef> FindUnits(std::string_view name) {
    std::vector<UnitRef> found;
    if (SmallInteger(name)) return found;
    for (const UnitMatch& match : MatchUnit(name)) found.push_back(UnitRef{match.category, match.unit});
    return found;
}

std::vector<std::string> CloseUnitNames(std::string_view text, int category) {
    const std::string query = FoldSpelling(text);
    std::vector<Candidate> candidates;
    for (int c = 0; c < CategoryCount; ++c) {
        const int group = category < 0 || c == category ? 0 : 1;
        for (const TUnitEntry& entry : UnitTable(c)) {
            Consider(candidates, group, query, FoldSpelling(entry.Name), entry.Name);
            ForEachSymbol(entry, [&](std::string_view symbol) {
                Consider(candidates, group, query, FoldSpelling(symbol), symbol);
            });
        }
    }
    return Best(std::move(candidates));
}

std::vector<std::string> CloseCategoryNames(std::string_view text) {
    const std::string query = FoldSpelling(text);
    std::vector<Candidate> candidates;
    for (int c = 0; c < CategoryCount; ++c) {
        Consider(candidates, 0, query, FoldSpelling(CategoryName(c)), CategoryName(c));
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
