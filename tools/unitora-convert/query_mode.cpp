#include "unitora-convert/query_mode.h"

#include <optional>
#include <string>
#include <system_error>

#include "conversion/convert.h"
#include "conversion/query.h"
#include "unitora-convert/exit_status.h"
#include "unitora-convert/messages.h"
#include "unitora-convert/one_conversion.h"
#include "unitora-convert/query_form.h"
#include "unitora-convert/standard_io.h"
#include "unitora-convert/unit_lookup.h"

namespace unitora::cli {
namespace {

// A value with one unit: the conversions the launchers offer for it, one a
// line ("3.106855961 mi").
int PrintSuggestions(const std::vector<QueryReading>& readings, DecimalMark mark) {
    Output out;
    int shown = 0;
    for (const QueryReading& reading : readings) {
        char result[ConvertTextCapacity];
        const ConvertTextResult written =
            ConvertTextTo({reading.category, reading.unitIn, reading.unitOut}, reading.value, mark, result);
        if (written.ec != std::errc{} || !written.finite) continue;
        const std::string_view number(result, static_cast<std::size_t>(written.ptr - result));
        out.Append(number);
        out.Append(" ");
        out.Line(UnitSymbol(reading.category, reading.unitOut));
        ++shown;
    }
    if (shown == 0) return OverflowError();
    return Finish(out, ExitNumber);
}

// The words after the value when the last is a separator with nothing
// after it, or the text itself: "5 km to" reads as "5 km", a target missing.
std::string_view WithoutTrailingSeparator(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    const std::size_t blank = text.find_last_of(" \t");
    if (blank == std::string_view::npos || !IsQuerySeparator(text.substr(blank + 1))) return text;
    return text.substr(0, blank);
}

} // namespace

int ConvertQuery(std::string_view categoryName, const std::vector<std::string_view>& args, DecimalMark mark) {
    const std::string text = JoinWords(args);
    std::optional<int> category;
    if (!categoryName.empty()) {
        category = FindCategory(categoryName);
        if (!category) return UsageError(UnknownCategoryMessage(categoryName));
    }
    const auto readings = ReadQuery(text, {mark.Text()});
    if (!readings.empty() && (!category || *category == readings.front().category)) {
        const QueryReading& reading = readings.front();
        if (!reading.exact) return PrintSuggestions(readings, mark);
        return ConvertResolved({reading.category, reading.unitIn, reading.unitOut}, reading.value, mark,
                               ValueSource::Text);
    }
    const std::string_view shorter = WithoutTrailingSeparator(text);
    if (shorter.size() < text.size()) {
        const auto alone = ReadQuery(shorter, {mark.Text()});
        if (!alone.empty() && !alone.front().exact)
            return MissingTargetError(text.substr(shorter.size() + 1));
    }
    const auto words = PlainQueryWords(text);
    if (!words) {
        if (ParseNumber(text).ErrorPosition == 0 ||
            (!args.empty() && ParseNumber(args[0]).ErrorPosition == 0))
            return UsageError("a unit is missing after the value, as in '5 km in mi' or '5 km'");
        return UsageError("expected VALUE FROM TO, or a query such as '5 km in mi'");
    }
    // "-" reads standard input only as a whole argument of its own. Any
    // other value is read by the query's rules, as the launchers read it:
    // what they would not take ("1.000" where the mark is a comma) is no
    // number here either.
    if (args.size() > 1 && args[0] == "-")
        return ConvertOne(categoryName, {words->value, words->from, words->to}, mark,
                          ValueSource::InputWhenDash);
    const auto value = ReadQueryValue(words->value, mark.Text());
    return ConvertOne(categoryName,
                      {value ? std::string_view(*value) : std::string_view(), words->from, words->to}, mark,
                      value ? ValueSource::Text : ValueSource::Unreadable);
}

} // namespace unitora::cli
