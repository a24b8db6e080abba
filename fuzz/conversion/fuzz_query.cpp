// Any bytes as a query, with any of a few decimal marks: the reader gives
// readings that name real units of one category with a value ParseNumber
// reads, at most QuerySuggestionCount of them, the same each time, none for
// malformed UTF-8 or an over-long text; and the conversion of each never
// says "invalid number".
//
// Input layout: byte 0 picks the decimal mark; the rest is the query.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "catalogue/characters.h"
#include "catalogue/unit_tables.h"
#include "conversion/convert.h"
#include "conversion/number_text.h"
#include "conversion/query.h"

namespace {

using namespace unitora;

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "fuzz_query: %s: [%.*s]\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

bool WellFormedUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = DecodeUtf8(text).length;
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

bool Same(const QueryReading& a, const QueryReading& b) {
    return a.category == b.category && a.unitIn == b.unitIn && a.unitOut == b.unitOut && a.value == b.value &&
           a.exact == b.exact;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const char* const marks[] = {".", ",", "\xD9\xAB", ""};
    const QueryOptions options{marks[data[0] % 4]};
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto readings = ReadQuery(text, options);
    if (readings.empty()) return 0;
    if (text.size() > MaxQueryLength) Fail("a reading of an over-long text", text);
    if (!WellFormedUtf8(text)) Fail("a reading of malformed UTF-8", text);
    if (readings.size() > QuerySuggestionCount) Fail("more readings than suggestions", text);
    if (readings.front().exact && readings.size() != 1) Fail("an exact reading with others", text);

    const auto again = ReadQuery(text, options);
    if (again.size() != readings.size()) Fail("a second reading differs", text);
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const QueryReading& r = readings[i];
        if (!Same(r, again[i])) Fail("a second reading differs", text);
        if (r.exact != readings.front().exact) Fail("exact and suggested readings mixed", text);
        if (r.category != readings.front().category || r.unitIn != readings.front().unitIn)
            Fail("suggestions for different units", text);
        const auto table = UnitTable(r.category);
        if (table.empty()) Fail("a reading outside the categories", text);
        if (r.unitIn < 0 || static_cast<std::size_t>(r.unitIn) >= table.size())
            Fail("unit in out of range", text);
        if (r.unitOut < 0 || static_cast<std::size_t>(r.unitOut) >= table.size())
            Fail("unit out out of range", text);
        if (!r.exact && r.unitOut == r.unitIn) Fail("a unit suggested as its own target", text);
        if (ParseNumber(r.value).ErrorPosition != 0) Fail("a value ParseNumber does not read", text);
        if (UnitSymbol(r.category, r.unitOut).empty()) Fail("a target without a symbol", text);
        const ConvertOutcome converted =
            ConvertText({r.category, r.unitIn, r.unitOut}, r.value, DecimalMark{});
        if (converted.ec != Overflow && converted.text == InvalidNumberText)
            Fail("a reading that does not convert", text);
    }
    return 0;
}
