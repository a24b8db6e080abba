#pragma once
// What the desktop's search shows for a query: each reading of the text
// converted, written as the window writes a result. No Qt and no D-Bus here,
// so that one answer can be timed and tested alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/number_text.h"
#include "conversion/query.h"

namespace unitora::search {

struct Answer {
    QueryReading reading;   // what the text was read as (exact: both units named)
    std::string id;         // names the reading and the query; see AnswerFromId
    std::string number;     // the result as the output box shows it: "3.106855961"
    std::string text;       // the result with its unit: "3.106855961 mi"
    std::string query;      // the text as typed
    std::string subtext;    // shown under the result: the query, and which definition
                            // a unit follows where people know more than one
                            // ("1 acre in m² (US survey acre)")
    double relevance = 0.0; // 0..1, higher first: exact readings above suggestions
};

// The answers to a query, best first; none for a text that does not read as
// a conversion (empty, too long, malformed UTF-8, no unit, an unknown unit,
// a value or result that overflows or is infinite). Results are written with
// `mark` as their point, and the value may use it as well as ".".
std::vector<Answer> AnswerQuery(std::string_view query, DecimalMark mark);

// The answer an id names, computed again: an id is all a launcher hands back
// when it asks for a result's details or runs it, and this process may have
// been started afresh in between. Nothing for an id this program did not make.
std::optional<Answer> AnswerFromId(std::string_view id, DecimalMark mark);

// The reading written out as a query the window reads back as that same
// reading ("5 km in mi"), for `unitora --query`; empty when none does.
std::string WindowQuery(const QueryReading& reading);

} // namespace unitora::search
