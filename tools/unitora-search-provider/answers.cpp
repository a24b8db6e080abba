#include "unitora-search-provider/answers.h"

#include <charconv>
#include <cstddef>
#include <system_error>
#include <utility>

#include "catalogue/unit_tables.h"
#include "conversion/convert.h"
#include "conversion/number_text.h"
#include "conversion/query.h"

namespace unitora::search {

namespace {

// An id is "CATEGORY;IN;OUT;VALUE;KIND;QUERY": the reading's indexes, its
// number text (digits, point, sign and exponent only, so never a ";"), "x"
// for an exact reading or "s" for a suggestion, and the query as typed.
constexpr char Separator = ';';
constexpr double ExactRelevance = 1.0;
constexpr double SuggestionRelevance = 0.8;
constexpr double RankStep = 0.01;

std::string MakeId(const QueryReading& reading, std::string_view query) {
    std::string id;
    id.reserve(reading.value.size() + query.size() + 16);
    id += std::to_string(reading.category);
    id += Separator;
    id += std::to_string(reading.unitIn);
    id += Separator;
    id += std::to_string(reading.unitOut);
    id += Separator;
    id += reading.value;
    id += Separator;
    id += reading.exact ? 'x' : 's';
    id += Separator;
    id += query;
    return id;
}

// The next field of an id, which is consumed up to and past its separator.
std::optional<std::string_view> NextField(std::string_view& rest) {
    const std::size_t end = rest.find(Separator);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return field;
}

std::optional<int> ReadIndex(std::optional<std::string_view> field) {
    if (!field || field->empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(field->data(), field->data() + field->size(), value);
    if (ec != std::errc{} || end != field->data() + field->size()) return std::nullopt;
    return value;
}

bool IsUnitOf(int category, int unit) {
    return unit >= 0 && static_cast<std::size_t>(unit) < UnitTable(category).size();
}

// The answer for one reading, or nothing when it has no result to show.
std::optional<Answer> Written(const QueryReading& reading, std::string_view query, int rank,
                              DecimalMark mark) {
    if (!IsUnitOf(reading.category, reading.unitIn) || !IsUnitOf(reading.category, reading.unitOut))
        return std::nullopt;
    char buffer[ConvertTextCapacity];
    const ConvertTextResult written =
        ConvertTextTo({reading.category, reading.unitIn, reading.unitOut}, reading.value, mark, buffer);
    const std::string_view symbol = UnitSymbol(reading.category, reading.unitOut);
    // Only a finite result is a conversion to offer: not an overflow, a text
    // that does not read, nor an infinite value ("1e5120" reads as one).
    if (written.ec != std::errc{} || !written.finite || symbol.empty()) return std::nullopt;
    const std::string_view number(buffer, static_cast<std::size_t>(written.ptr - buffer));

    Answer answer;
    answer.reading = reading;
    answer.id = MakeId(reading, query);
    answer.number = number;
    answer.text.reserve(number.size() + 1 + symbol.size());
    answer.text.append(number).append(1, ' ').append(symbol);
    answer.query = query;
    answer.subtext = query;
    std::string_view shown;
    for (const int unit : {reading.unitIn, reading.unitOut}) {
        const std::string_view brief = NoteOf(reading.category, unit).brief;
        if (brief.empty() || brief == shown) continue;
        answer.subtext.append(shown.empty() ? " (" : "; ").append(brief);
        shown = brief;
    }
    if (!shown.empty()) answer.subtext += ')';
    answer.relevance = (reading.exact ? ExactRelevance : SuggestionRelevance) - RankStep * rank;
    return answer;
}

bool ReadsAs(std::string_view text, const QueryReading& reading) {
    const std::vector<QueryReading> readings = ReadQuery(text);
    if (readings.empty()) return false;
    const QueryReading& first = readings.front();
    return first.exact && first.category == reading.category && first.unitIn == reading.unitIn &&
           first.unitOut == reading.unitOut;
}

} // namespace

std::vector<Answer> AnswerQuery(std::string_view query, DecimalMark mark) {
    std::vector<Answer> answers;
    const std::vector<QueryReading> readings = ReadQuery(query, QueryOptions{mark.Text()});
    answers.reserve(readings.size());
    for (const QueryReading& reading : readings) {
        if (auto answer = Written(reading, query, static_cast<int>(answers.size()), mark))
            answers.push_back(std::move(*answer));
    }
    return answers;
}

std::optional<Answer> AnswerFromId(std::string_view id, DecimalMark mark) {
    std::string_view rest = id;
    QueryReading reading;
    const auto category = ReadIndex(NextField(rest));
    const auto unitIn = ReadIndex(NextField(rest));
    const auto unitOut = ReadIndex(NextField(rest));
    const auto value = NextField(rest);
    const auto kind = NextField(rest);
    if (!category || !unitIn || !unitOut || !value || !kind || (*kind != "x" && *kind != "s"))
        return std::nullopt;
    reading.category = *category;
    reading.unitIn = *unitIn;
    reading.unitOut = *unitOut;
    reading.value = *value;
    reading.exact = *kind == "x";
    // Written() converts the value as the window would, so a number text the
    // program does not read gives no answer.
    return Written(reading, rest, 0, mark);
}

std::string WindowQuery(const QueryReading& reading) {
    if (!IsUnitOf(reading.category, reading.unitIn) || !IsUnitOf(reading.category, reading.unitOut))
        return {};
    // Symbols read best; a unit's list name where a symbol would be read
    // as another unit.
    const auto units = UnitTable(reading.category);
    const std::string_view symbolIn = UnitSymbol(reading.category, reading.unitIn);
    const std::string_view symbolOut = UnitSymbol(reading.category, reading.unitOut);
    for (const auto& [in, out] : {std::pair{symbolIn, symbolOut},
                                  std::pair{units[reading.unitIn].Name, units[reading.unitOut].Name}}) {
        std::string text = reading.value;
        text.append(1, ' ').append(in).append(" in ").append(out);
        if (ReadsAs(text, reading)) return text;
    }
    return {};
}

} // namespace unitora::search
