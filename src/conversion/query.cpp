// Reading a query: a number, then one unit, then optionally "in", "to",
// "into" or an arrow, then the unit wanted.
//
// The text is cut into the value and words; a unit may take several words
// ("nautical mile", "sq ft"), so every way of cutting the words into a first
// unit, a separator and a second unit is tried, and each unit is looked up
// by the catalogue's one matcher (unit_names.h). A way of reading counts when
// both units belong to one category. When more than one way counts, the
// first of these wins:
//   1. the longer first unit: "1 lb t" is one troy pound, not pounds in
//      tonnes (write "1 lb in t" for that);
//   2. a reading with a separator over one without;
//   3. more units matched as written than in another letter case;
//   4. more units named by their list name or first symbol: "oz" is the
//      ounce of mass, whose symbol it is, before the fluid ounce, which is
//      "fl oz" first.
// Readings still level after that name different units: the text gives no
// reading rather than a guess.
#include "conversion/query.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/characters.h"
#include "catalogue/unit_tables.h"
#include "conversion/number_text.h"
#include "conversion/text_characters.h"
#include "conversion/unit_names.h"

namespace unitora {
namespace {

// ---------------------------------------------------------------------------
// The targets offered for a value with one unit: the category's everyday
// units (the catalogue keeps them beside the unit rows). A unit of one list
// gets the other list, then the rest of its own; a unit of neither gets the
// two lists in turn.

// Whether `value` of unit `from` is an everyday amount of unit `to`: its
// size there between 0.001 and 10 million (no tonnes for 5 oz, no square
// centimeters for an acre). Zero, infinities and temperatures are.
bool EverydayAmount(int category, int from, int to, long double value) {
    if (category == Temperature || value == 0.0L || !std::isfinite(value)) return true;
    const auto table = UnitTable(category);
    const long double size = std::fabs(value / table[static_cast<std::size_t>(from)].Factor *
                                       table[static_cast<std::size_t>(to)].Factor);
    return size >= 0.001L && size < 1e7L;
}

std::vector<int> Targets(int category, int unit, long double value) {
    const auto [metric, customary] = EverydayUnitsOf(category);
    const auto holds = [unit](const std::vector<int>& list) {
        return std::find(list.begin(), list.end(), unit) != list.end();
    };
    std::vector<int> order;
    if (holds(metric) || holds(customary)) {
        const bool isMetric = holds(metric);
        order = isMetric ? customary : metric;
        const auto& own = isMetric ? metric : customary;
        order.insert(order.end(), own.begin(), own.end());
    } else {
        for (std::size_t i = 0; i < std::max(metric.size(), customary.size()); ++i) {
            if (i < metric.size()) order.push_back(metric[i]);
            if (i < customary.size()) order.push_back(customary[i]);
        }
    }
    std::vector<int> targets;
    for (int target : order) {
        if (target == unit || !EverydayAmount(category, unit, target, value)) continue;
        if (targets.size() == QuerySuggestionCount) break;
        targets.push_back(target);
    }
    // A value far from every everyday unit still gets the first of them.
    if (targets.empty())
        for (int target : order)
            if (target != unit && targets.size() < QuerySuggestionCount) targets.push_back(target);
    return targets;
}

// ---------------------------------------------------------------------------
// Cutting the text.

// The arrows that may stand between the units, glued to them or not; the
// equals sign counts as one. Longer ones first, so that "=>" is not "=".
constexpr std::array<std::string_view, 6> Arrows = {"\u2192", "->", "=>", "\u21D2", ">", "="};
// The words that may stand between the units, in any letter case.
constexpr std::array<std::string_view, 3> SeparatorWords = {"in", "to", "into"};

std::size_t ArrowAt(std::string_view text) {
    for (const std::string_view arrow : Arrows)
        if (text.starts_with(arrow)) return arrow.size();
    return 0;
}

struct Token {
    std::string_view text;
    bool arrow;
};

// The value at the start of the text as number text with "." as its point,
// and the number of bytes it took; nullopt-like (0 bytes) when the text does
// not start with a number. Signs: "+", "-" and the minus sign U+2212.
struct Value {
    std::string text;
    long double number = 0; // what the text reads as
    std::size_t length = 0;
};

std::size_t Digits(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return end - at;
}

// The locale's mark is read beside the point when it is a usable one
// (number_text.h); the point itself needs no second reading.
bool UsableMark(std::string_view mark) { return mark != "." && IsUsableDecimalMark(mark); }

Value ReadValue(std::string_view text, std::string_view mark) {
    if (!UsableMark(mark)) mark = {};
    Value value;
    std::size_t at = 0;
    if (text.starts_with('+') || text.starts_with('-')) {
        value.text += text[0];
        at = 1;
    } else if (text.starts_with("\u2212")) {
        value.text += '-';
        at = 3;
    }
    const std::size_t whole = Digits(text, at);
    value.text.append(text.substr(at, whole));
    at += whole;
    std::size_t fraction = 0;
    std::size_t point = 0;
    const bool dot = text.substr(at).starts_with('.');
    if (dot)
        point = 1;
    else if (!mark.empty() && text.substr(at).starts_with(mark))
        point = mark.size();
    if (point != 0) {
        fraction = Digits(text, at + point);
        // Where the decimal mark is not the point, a point before exactly
        // three digits ("1.000", "10.000,5") may be a thousands separator:
        // the text gives no reading rather than a value a thousand times off.
        if (dot && !mark.empty() && fraction == 3) return {};
        value.text += '.';
        value.text.append(text.substr(at + point, fraction));
        at += point + fraction;
    }
    if (whole + fraction == 0 && point == 0) return {};
    std::size_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t sign = at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? 1 : 0;
        exponent = Digits(text, at + 1 + sign);
        if (exponent != 0) {
            value.text.append(text.substr(at, 1 + sign + exponent));
            at += 1 + sign + exponent;
        }
    }
    // A mark without digits reads only before an exponent, as the value
    // box reads ".e5": zero.
    if (whole + fraction == 0 && exponent == 0) return {};
    const ParsedNumber parsed = ParseNumber(value.text);
    if (parsed.ErrorPosition != 0) return {};
    value.number = parsed.Value;
    value.length = at;
    return value;
}

// The words and arrows after the value, or false when the text holds a
// character that is not well-formed UTF-8 or a control character.
bool Cut(std::string_view text, std::vector<Token>& tokens, std::size_t limit) {
    std::size_t start = 0, at = 0;
    const auto close = [&](std::size_t end) {
        if (end > start) tokens.push_back({text.substr(start, end - start), false});
    };
    while (at < text.size()) {
        if (tokens.size() > limit) return true;
        if (const std::size_t arrow = ArrowAt(text.substr(at))) {
            close(at);
            tokens.push_back({text.substr(at, arrow), true});
            at += arrow;
            start = at;
            continue;
        }
        const Utf8Char c = DecodeUtf8(text.substr(at));
        if (c.length == 0) return false;
        if (IsBlank(c.code)) {
            close(at);
            start = at + c.length;
        } else if (c.code < 0x20 || c.code == 0x7F) {
            return false;
        }
        at += c.length;
    }
    close(at);
    return true;
}

bool IsSeparatorWord(std::string_view word) {
    for (const std::string_view separator : SeparatorWords)
        if (FoldedEqual(word, separator)) return true;
    return false;
}

// The units that tokens [from, to) name together, words joined by one space.
UnitMatches MatchWords(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    std::string phrase;
    for (std::size_t i = from; i < to; ++i) {
        if (tokens[i].arrow) return {};
        if (i > from) phrase += ' ';
        phrase.append(tokens[i].text);
        if (phrase.size() > LongestSpellingBytes()) return {};
    }
    return MatchUnit(phrase);
}

// ---------------------------------------------------------------------------
// Choosing a reading.

struct Candidate {
    int category;
    int unitIn;
    int unitOut;
    std::size_t firstWords;
    bool separator;
    int asWritten;
    int primary;

    auto Rank() const { return std::tuple(firstWords, separator, asWritten, primary); }
};

void AddPairs(std::vector<Candidate>& out, const UnitMatches& ins, const UnitMatches* outs, std::size_t words,
              bool separator) {
    for (const UnitMatch& in : ins) {
        if (outs == nullptr) {
            if (in.pairedOnly) continue;
            out.push_back({in.category, in.unit, -1, words, false, in.asWritten, in.primary});
            continue;
        }
        for (const UnitMatch& target : *outs) {
            if (target.category != in.category) continue;
            out.push_back({in.category, in.unit, target.unit, words, separator,
                           in.asWritten + target.asWritten, in.primary + target.primary});
        }
    }
}

} // namespace

std::vector<QueryReading> ReadQuery(std::string_view text, const QueryOptions& options) {
    if (text.size() > MaxQueryLength) return {};
    std::size_t lead = 0;
    while (lead < text.size()) {
        const Utf8Char c = DecodeUtf8(text.substr(lead));
        if (c.length == 0 || !IsBlank(c.code)) break;
        lead += c.length;
    }
    text.remove_prefix(lead);
    const Value value = ReadValue(text, options.decimalMark);
    if (value.length == 0) return {};

    // No unit has more words than this, nor a query more tokens than two
    // units and a separator.
    const auto unitWords = static_cast<std::size_t>(LongestSpellingWords());
    std::vector<Token> tokens;
    if (!Cut(text.substr(value.length), tokens, 2 * unitWords + 1)) return {};
    const std::size_t n = tokens.size();
    if (n == 0 || n > 2 * unitWords + 1) return {};

    std::vector<Candidate> candidates;
    for (std::size_t split = 1; split <= std::min(n, unitWords); ++split) {
        const UnitMatches ins = MatchWords(tokens, 0, split);
        if (ins.empty()) continue;
        if (split == n) {
            AddPairs(candidates, ins, nullptr, split, false);
            continue;
        }
        const Token& next = tokens[split];
        if ((next.arrow || IsSeparatorWord(next.text)) && split + 1 < n) {
            const UnitMatches outs = MatchWords(tokens, split + 1, n);
            AddPairs(candidates, ins, &outs, split, true);
        }
        if (!next.arrow) {
            const UnitMatches outs = MatchWords(tokens, split, n);
            AddPairs(candidates, ins, &outs, split, false);
        }
    }
    if (candidates.empty()) return {};
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Rank() > b.Rank(); });
    const Candidate& best = candidates.front();
    for (const Candidate& other : candidates) {
        if (other.Rank() != best.Rank()) break;
        if (std::tie(other.category, other.unitIn, other.unitOut) !=
            std::tie(best.category, best.unitIn, best.unitOut))
            return {};
    }

    if (best.unitOut >= 0) return {{best.category, best.unitIn, best.unitOut, value.text, true}};
    std::vector<QueryReading> readings;
    for (int target : Targets(best.category, best.unitIn, value.number))
        readings.push_back({best.category, best.unitIn, target, value.text, false});
    return readings;
}

std::optional<std::string> ReadQueryValue(std::string_view text, std::string_view decimalMark) {
    const Value value = ReadValue(text, decimalMark);
    if (value.length == 0 || value.length != text.size()) return std::nullopt;
    return value.text;
}

bool IsQuerySeparator(std::string_view word) {
    return IsSeparatorWord(word) || std::find(Arrows.begin(), Arrows.end(), word) != Arrows.end();
}

std::string_view UnitSymbol(int category, int unit) {
    const auto table = UnitTable(category);
    if (unit < 0 || static_cast<std::size_t>(unit) >= table.size()) return {};
    const TUnitEntry& entry = table[static_cast<std::size_t>(unit)];
    if (entry.Symbols.empty()) return entry.Name;
    return ReadSymbol(entry.Symbols.substr(0, entry.Symbols.find('|'))).text;
}

} // namespace unitora
