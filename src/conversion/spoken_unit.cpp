#include "conversion/spoken_unit.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "catalogue/unit_tables.h"
#include "conversion/unit_names.h"

namespace unitora {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Words only: letters (any non-ASCII byte is part of a letter, as in
// "Réaumur"), spaces and hyphens; no symbol, digit, bracket or slash.
bool WordsOnly(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!IsAsciiLetter(c) && c != ' ' && c != '-' && static_cast<unsigned char>(c) < 0x80) return false;
    return true;
}

// The plurals the names hold that do not end in s.
struct Irregular {
    std::string_view plural, singular;
};
constexpr Irregular Irregulars[] = {{"feet", "foot"}, {"millennia", "millennium"}};

// A word that counts more than one: "miles", "feet", "BTUs", "millennia";
// not a name that happens to end in s ("Celsius", "lux").
bool PluralWord(std::string_view word) {
    for (const Irregular& irregular : Irregulars)
        if (word == irregular.plural) return true;
    if (word.size() < 3 || !word.ends_with('s')) return false;
    const std::string_view stem = word.substr(0, word.size() - 1);
    const bool lowerCase = word.front() >= 'a' && word.front() <= 'z';
    bool acronym = true;
    for (const char c : stem) acronym = acronym && c >= 'A' && c <= 'Z';
    return lowerCase || acronym;
}

// Calls `visit(start, end)` for each word of `text` (words end at a space
// or a hyphen) until it returns true; whether one did.
template <typename Visit>
bool AnyWord(std::string_view text, Visit visit) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(" -", start);
        if (end == std::string_view::npos) end = text.size();
        if (visit(start, end)) return true;
        start = end + 1;
    }
    return false;
}

bool HoldsPluralWord(std::string_view text) {
    return AnyWord(text, [text](std::size_t start, std::size_t end) {
        return PluralWord(text.substr(start, end - start));
    });
}

// The forms a plural word may have come from.
std::vector<std::string> Singulars(std::string_view word) {
    for (const Irregular& irregular : Irregulars)
        if (word == irregular.plural) return {std::string(irregular.singular)};
    std::vector<std::string> forms;
    if (!word.ends_with('s')) return forms;
    const std::string_view stem = word.substr(0, word.size() - 1);
    forms.emplace_back(stem);
    if (stem.ends_with('e')) forms.emplace_back(stem.substr(0, stem.size() - 1));
    if (word.ends_with("ies")) forms.push_back(std::string(word.substr(0, word.size() - 3)) + "y");
    return forms;
}

bool NamesUnit(std::string_view text, int category, int unit) {
    for (const UnitMatch& match : MatchUnit(text))
        if (match.category == category && match.unit == unit && match.asWritten) return true;
    return false;
}

// The plural with its plural word made singular, where that is a name the
// catalogue lists for the same unit.
std::string SingularOf(std::string_view plural, int category, int unit) {
    std::string found;
    AnyWord(plural, [&](std::size_t start, std::size_t end) {
        const std::string_view word = plural.substr(start, end - start);
        if (!PluralWord(word)) return false;
        for (const std::string& form : Singulars(word)) {
            std::string candidate(plural.substr(0, start));
            candidate += form;
            candidate += plural.substr(end);
            if (NamesUnit(candidate, category, unit)) {
                found = std::move(candidate);
                return true;
            }
        }
        return false;
    });
    return found;
}

struct Spoken {
    std::string singular;
    std::string plural;
};

const std::vector<std::vector<Spoken>>& AllSpoken() {
    static const std::vector<std::vector<Spoken>> all = [] {
        std::vector<std::vector<Spoken>> built(CategoryCount);
        for (int c = 0; c < CategoryCount; ++c) {
            const auto table = UnitTable(c);
            for (std::size_t i = 0; i < table.size(); ++i) {
                const TUnitEntry& entry = table[i];
                const int unit = static_cast<int>(i);
                std::string plural;
                std::string firstWords;
                ForEachListItem(entry.Names, [&](std::string_view name) {
                    if (!WordsOnly(name)) return;
                    if (firstWords.empty()) firstWords = name;
                    if (plural.empty() && HoldsPluralWord(name)) plural = name;
                });
                const std::string listName(entry.Name);
                const std::string wordsName = WordsOnly(entry.Name) ? listName : firstWords;
                if (plural.empty()) plural = wordsName.empty() ? listName : wordsName;
                std::string singular = SingularOf(plural, c, unit);
                if (WordsOnly(entry.Name) && (singular.empty() || !HoldsPluralWord(plural)))
                    singular = listName;
                if (singular.empty()) singular = plural;
                built[static_cast<std::size_t>(c)].push_back({singular, plural});
            }
        }
        return built;
    }();
    return all;
}

} // namespace

std::string_view SpokenUnitName(int category, int unit, bool one) {
    if (category < 0 || category >= CategoryCount) return {};
    const auto& table = AllSpoken()[static_cast<std::size_t>(category)];
    if (unit < 0 || static_cast<std::size_t>(unit) >= table.size()) return {};
    const Spoken& spoken = table[static_cast<std::size_t>(unit)];
    return one ? spoken.singular : spoken.plural;
}

} // namespace unitora
