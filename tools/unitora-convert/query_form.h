#pragma once
// The command line as one query ("5 km in mi", "5km mi", "100 °F in °C"),
// beside the VALUE FROM TO form: when the words are a query, and how a query
// that does not read falls back to VALUE FROM TO words for the converter's
// usual messages.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unitora::cli {

// The command-line words as one text, separated by spaces.
std::string JoinWords(const std::vector<std::string_view>& words);

// Whether three words are a query rather than VALUE FROM TO: the first is
// not a number but a number with its unit ("5km in mi").
bool HoldsValueWithUnit(std::string_view first, std::string_view decimalMark);

// A query cut the plain way: the number at its start (or its whole first
// word when that holds no number), then the first unit, "in", "to", "into"
// or an arrow, and the second unit; without a separator the first word after
// the value is the first unit and the rest the second. nullopt when the
// query names fewer than two units.
struct QueryWords {
    std::string value, from, to;
};
std::optional<QueryWords> PlainQueryWords(std::string_view text);

} // namespace unitora::cli
