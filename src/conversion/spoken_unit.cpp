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

// A word that counts more than one: "miles", "feet", "BTUs", "millennia";
// not a name that happens to end in s ("Celsius", "lux").
bool PluralWord(std::string_view word) {
    if (word == "feet" || word == "millennia") return true;
    if (word.size() < 3 || !word.ends_with('s')) return false;
    const std::string_view stem = word.substr(0, word.size() - 1);
    const bool lowerCase = word.front() >= 'a' && word.front() <= 'z';
    bool acronym = true;
    for (const char c : stem) acronym = acronym && c >= 'A' && c <= 'Z';
    return lowerCase || acronym;
}

bool HoldsPluralWord(std::string_view text) {
    bool plural = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(" -", start);
        if (end == std::string_view::npos) end = text.size();
        plural = plural || PluralWord(text.substr(start, end - start));
        start = end + 1;
    }
    return plural;
}

// The forms a plural word may have come from.
std::vector<std::string> Singulars(std::string_view word) {
    if (word == "feet") return {"foot"};
    if (word == "millennia") return {"millennium"};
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
    std::size_t start = 0;
    while (start <= plural.size()) {
        std::size_t end = plural.find_first_of(" -", start);
        if (end == std::string_view::npos) end = plural.size();
        const std::string_view word = plural.substr(start, end - start);
        if (PluralWord(word)) {
            for (const std::string& form : Singulars(word)) {
                std::string candidate(plural.substr(0, start));
                candidate += form;
                candidate += plural.substr(end);
                if (NamesUnit(candidate, category, unit)) return candidate;
            }
        }
        start = end + 1;
    }
    return {};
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
