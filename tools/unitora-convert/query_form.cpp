#include "unitora-convert/query_form.h"

#include "conversion/number_text.h"
#include "conversion/query.h"

namespace unitora::cli {
namespace {

// The bytes at the start of a word that a number may use.
std::size_t NumberPrefix(std::string_view word) {
    std::size_t end = 0;
    while (end < word.size()) {
        const char c = word[end];
        const bool digitNext = end + 1 < word.size() && word[end + 1] >= '0' && word[end + 1] <= '9';
        const bool signedNext = end + 2 < word.size() && (word[end + 1] == '+' || word[end + 1] == '-') &&
                                word[end + 2] >= '0' && word[end + 2] <= '9';
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ',')
            ++end;
        else if ((c == 'e' || c == 'E') && (digitNext || signedNext))
            ++end;
        else
            break;
    }
    return end;
}

} // namespace

std::string JoinWords(const std::vector<std::string_view>& words) {
    std::string text;
    for (const std::string_view word : words) {
        if (!text.empty()) text += ' ';
        text.append(word);
    }
    return text;
}

bool HoldsValueWithUnit(std::string_view first, std::string_view decimalMark) {
    return ParseNumber(first).ErrorPosition != 0 && !ReadQuery(first, {decimalMark}).empty();
}

std::optional<QueryWords> PlainQueryWords(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    if (words.empty()) return std::nullopt;
    QueryWords query;
    const std::size_t number = NumberPrefix(words[0]);
    if (number == 0 || number == words[0].size()) {
        query.value = words[0];
        words.erase(words.begin());
    } else {
        query.value = words[0].substr(0, number);
        words[0].remove_prefix(number);
    }
    std::size_t separator = 1;
    while (separator + 1 < words.size() && !IsQuerySeparator(words[separator])) ++separator;
    if (separator + 1 >= words.size()) separator = 0; // none: the first word is the first unit
    if (words.size() < 2) return std::nullopt;
    const std::size_t fromEnd = separator == 0 ? 1 : separator;
    const std::size_t toStart = separator == 0 ? 1 : separator + 1;
    query.from = JoinWords({words.begin(), words.begin() + static_cast<std::ptrdiff_t>(fromEnd)});
    query.to = JoinWords({words.begin() + static_cast<std::ptrdiff_t>(toStart), words.end()});
    return query;
}

} // namespace unitora::cli
