// Letter case and magnitude, over the whole catalogue: every spelling of
// every unit in every letter case it can be typed in. A text in another case
// than listed reads as the unit only where it cannot be the spelling of
// another unit of its category; one that is another unit's spelling, or an
// SI prefix on one (meV, mW, Mm), reads as that unit or not at all, never as
// a unit a thousand or a billion times larger.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/unit_tables.h"
#include "conversion/query.h"
#include "conversion/unit_names.h"

namespace unitora {
namespace {

struct Prefix {
    std::string_view symbol;
    int exponent;
};

// The SI prefixes, with the micro sign, the Greek mu and "u" for micro.
constexpr Prefix Prefixes[] = {
    {"y", -24}, {"z", -21}, {"a", -18}, {"f", -15}, {"p", -12}, {"n", -9}, {"µ", -6}, {"μ", -6},
    {"u", -6},  {"m", -3},  {"c", -2},  {"d", -1},  {"da", 1},  {"h", 2},  {"k", 3},  {"M", 6},
    {"G", 9},   {"T", 12},  {"P", 15},  {"E", 18},  {"Z", 21},  {"Y", 24},
};

struct Listed {
    int category;
    int unit;
};

// Every spelling of a category as it is listed, letter case kept.
struct Spellings {
    std::map<std::string, int> unitOf;   // text -> unit
    std::map<std::string, int> symbolOf; // symbols, and the list name of a unit without any
    std::vector<std::pair<std::string, int>> all;
};

Spellings SpellingsOf(int category) {
    Spellings s;
    const auto table = UnitTable(category);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int unit = static_cast<int>(i);
        const auto add = [&](std::string_view text) {
            s.unitOf.emplace(std::string(text), unit);
            s.all.emplace_back(std::string(text), unit);
        };
        add(table[i].Name);
        ForEachSymbol(table[i], add);
        if (table[i].Symbols.empty())
            s.symbolOf.emplace(std::string(table[i].Name), unit);
        else
            ForEachSymbol(table[i],
                          [&](std::string_view text) { s.symbolOf.emplace(std::string(text), unit); });
        ForEachListItem(table[i].Names, add);
    }
    return s;
}

// The units of `category` that `text` names, by the program's matcher.
int MatchedIn(int category, std::string_view text) {
    for (const UnitMatch& match : MatchUnit(text))
        if (match.category == category) return match.unit;
    return -1;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char FlipCase(char c) { return static_cast<char>(c ^ 0x20); }

// The text in every letter case: all of them for up to 12 letters, else
// all lower, all upper, each word capitalized and each one letter flipped.
std::set<std::string> CaseVariants(const std::string& text) {
    std::vector<std::size_t> letters;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (IsAsciiLetter(text[i])) letters.push_back(i);
    std::set<std::string> variants;
    if (letters.size() <= 12) {
        for (unsigned mask = 0; mask < (1u << letters.size()); ++mask) {
            std::string v = text;
            for (std::size_t b = 0; b < letters.size(); ++b)
                if (mask & (1u << b)) v[letters[b]] = FlipCase(v[letters[b]]);
            variants.insert(v);
        }
        return variants;
    }
    std::string lower = text, upper = text, title = text;
    for (std::size_t i : letters) {
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        const bool wordStart = i == 0 || text[i - 1] == ' ';
        title[i] = wordStart ? upper[i] : lower[i];
    }
    variants.insert({lower, upper, title});
    for (std::size_t i : letters) {
        std::string v = text;
        v[i] = FlipCase(v[i]);
        variants.insert(v);
    }
    return variants;
}

// The units of `category` whose symbol `text` is an SI prefix on ("meV":
// the eV times 10^-3), as the factor such a unit would have; none for Temperature.
std::vector<long double> PrefixedFactors(int category, const std::string& text, const Spellings& spellings) {
    std::vector<long double> factors;
    if (category == Temperature) return factors;
    const auto table = UnitTable(category);
    for (const Prefix& prefix : Prefixes) {
        if (!text.starts_with(prefix.symbol)) continue;
        const auto base = spellings.symbolOf.find(text.substr(prefix.symbol.size()));
        if (base == spellings.symbolOf.end()) continue;
        factors.push_back(table[static_cast<std::size_t>(base->second)].Factor /
                          std::pow(10.0L, static_cast<long double>(prefix.exponent)));
    }
    return factors;
}

bool SameMagnitude(long double a, long double b) { return std::fabs(a / b - 1.0L) < 1e-9L; }

TEST(LetterCase, NoSpellingInAnyCaseReadsAsAnotherMagnitude) {
    int checked = 0, constrained = 0;
    for (int category = 0; category < CategoryCount; ++category) {
        const auto table = UnitTable(category);
        const Spellings spellings = SpellingsOf(category);
        const std::string other(table[0].Name);
        for (const auto& [spelling, unit] : spellings.all) {
            const std::string unitName(table[static_cast<std::size_t>(unit)].Name);
            for (const std::string& variant : CaseVariants(spelling)) {
                ++checked;
                const int read = MatchedIn(category, variant);
                SCOPED_TRACE(std::string(CategoryName(category)) + ": '" + variant + "', a case of '" +
                             spelling + "' (" + unitName + ")");
                if (variant == spelling) {
                    EXPECT_EQ(read, unit);
                    continue;
                }
                if (const auto listed = spellings.unitOf.find(variant); listed != spellings.unitOf.end()) {
                    ++constrained;
                    EXPECT_EQ(read, listed->second) << "a listed spelling reads as its own unit";
                    continue;
                }
                bool otherMagnitude = false, sameMagnitude = false;
                for (const long double factor : PrefixedFactors(category, variant, spellings)) {
                    if (SameMagnitude(factor, table[static_cast<std::size_t>(unit)].Factor))
                        sameMagnitude = true;
                    else
                        otherMagnitude = true;
                }
                if (otherMagnitude && !sameMagnitude) {
                    ++constrained;
                    EXPECT_EQ(read, -1) << "an SI prefix on another unit's symbol gives no reading";
                    // The query reader, with a unit of the category on the other side.
                    const auto readings = ReadQuery("1 " + variant + " in " + other);
                    for (const QueryReading& r : readings)
                        EXPECT_NE(r.category, category)
                            << "read as " << table[static_cast<std::size_t>(r.unitIn)].Name;
                    continue;
                }
                EXPECT_TRUE(read == unit || read == -1)
                    << "read as " << (read >= 0 ? table[static_cast<std::size_t>(read)].Name : "");
            }
        }
    }
    // The sweep is over the whole catalogue, not a handful.
    EXPECT_GT(checked, 10 * TotalUnitCount());
    EXPECT_GT(constrained, 0);
}

} // namespace
} // namespace unitora
