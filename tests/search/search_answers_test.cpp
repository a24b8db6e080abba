// The answers the desktop's search shows, taken in-process: each result is
// the window's own conversion with the unit's symbol, ids give back the
// answer they name, exact readings rank first, and text that does not read
// gives nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/unit_tables.h"
#include "conversion/convert.h"
#include "conversion/number_text.h"
#include "conversion/query.h"
#include "unitora-search-provider/answers.h"

namespace unitora::search {
namespace {

// Answers written with the point; a comma is checked on its own.
constexpr DecimalMark Point;

const std::vector<std::string> ReadableQueries = {
    "5 km in mi",  "5 km",       "100 °F in °C",          "-40 degC to degF", "1.5e3 m in ft",
    "12 in in cm", "3 kg to lb", "5 kilometres to miles", "0 K in °C",        "1 hp in kW",
};

// What the window's output box shows for a reading, with the unit's symbol.
std::string WindowText(const QueryReading& r) {
    return ConvertText({r.category, r.unitIn, r.unitOut}, r.value, Point).text + " " +
           std::string(UnitSymbol(r.category, r.unitOut));
}

TEST(SearchAnswers, EveryAnswerIsTheWindowsResultWithItsUnit) {
    for (const std::string& query : ReadableQueries) {
        SCOPED_TRACE(query);
        const auto answers = AnswerQuery(query, Point);
        ASSERT_FALSE(answers.empty());
        ASSERT_LE(answers.size(), QuerySuggestionCount);
        const auto readings = ReadQuery(query);
        ASSERT_EQ(answers.size(), readings.size());
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const QueryReading& r = answers[i].reading;
            EXPECT_EQ(r.category, readings[i].category);
            EXPECT_EQ(r.unitOut, readings[i].unitOut);
            EXPECT_EQ(answers[i].text, WindowText(r));
            EXPECT_EQ(answers[i].text,
                      answers[i].number + " " + std::string(UnitSymbol(r.category, r.unitOut)));
            EXPECT_EQ(answers[i].query, query);
        }
    }
}

// Under the result: the query, and which definition a unit follows where
// more than one is in use.
TEST(SearchAnswers, TheSubtextSaysWhichAcreAndWhichHorsepower) {
    const std::pair<const char*, const char*> rows[] = {
        {"5 km in mi", "5 km in mi"},
        {"1 acre in m²", "1 acre in m² (US survey acre)"},
        {"300 bhp in kW", "300 bhp in kW (mechanical horsepower)"},
        {"1 TR in BTU/h", "1 TR in BTU/h (12000 BTU/hour; International Table BTU)"},
    };
    for (const auto& [query, subtext] : rows) {
        const auto answers = AnswerQuery(query, Point);
        ASSERT_EQ(answers.size(), 1u) << query;
        EXPECT_EQ(answers[0].subtext, subtext);
        const auto again = AnswerFromId(answers[0].id, Point);
        ASSERT_TRUE(again.has_value()) << query;
        EXPECT_EQ(again->subtext, subtext);
    }
    EXPECT_EQ(AnswerQuery("300 bhp in kW", Point)[0].number, "223.7099615");
}

TEST(SearchAnswers, ExactReadingsRankAboveSuggestionsAndOrderHolds) {
    for (const std::string& query : ReadableQueries) {
        SCOPED_TRACE(query);
        const auto answers = AnswerQuery(query, Point);
        for (std::size_t i = 0; i < answers.size(); ++i) {
            EXPECT_GT(answers[i].relevance, 0.0);
            EXPECT_LE(answers[i].relevance, 1.0);
            if (i == 0) continue;
            EXPECT_LT(answers[i].relevance, answers[i - 1].relevance);
            if (answers[i].reading.exact) {
                EXPECT_TRUE(answers[i - 1].reading.exact);
            }
        }
    }
    // A value with one unit is all suggestions; a named target is exact and
    // outranks every suggestion.
    const auto suggestions = AnswerQuery("5 km", Point);
    const auto exact = AnswerQuery("5 km in mi", Point);
    ASSERT_FALSE(suggestions.empty());
    ASSERT_FALSE(exact.empty());
    EXPECT_TRUE(exact.front().reading.exact);
    for (const Answer& s : suggestions) {
        EXPECT_FALSE(s.reading.exact);
        EXPECT_LT(s.relevance, exact.front().relevance);
    }
}

TEST(SearchAnswers, AnIdGivesBackTheAnswerItNames) {
    for (const std::string& query : ReadableQueries) {
        for (const Answer& answer : AnswerQuery(query, Point)) {
            SCOPED_TRACE(answer.id);
            const auto again = AnswerFromId(answer.id, Point);
            ASSERT_TRUE(again.has_value());
            EXPECT_EQ(again->id, answer.id);
            EXPECT_EQ(again->text, answer.text);
            EXPECT_EQ(again->number, answer.number);
            EXPECT_EQ(again->query, answer.query);
            EXPECT_EQ(again->reading.exact, answer.reading.exact);
        }
    }
}

TEST(SearchAnswers, TextThatDoesNotReadGivesNothing) {
    std::string terms;
    for (int i = 0; i < 250; ++i) terms += "1 km ";
    const std::vector<std::string> unreadable = {"",
                                                 "   ",
                                                 "\t\n",
                                                 std::string(10000, '5'),
                                                 terms,
                                                 "5 \xFF km in mi",
                                                 "5 km in \xC3",
                                                 "\xE2\x82",
                                                 "km in mi",
                                                 "5 parsecs of joy",
                                                 "5,5 km in mi",
                                                 "1e99999 km in mi",
                                                 "5 km in kg",
                                                 std::string("5 km\0 in mi", 11)};
    for (const std::string& query : unreadable) {
        EXPECT_TRUE(AnswerQuery(query, Point).empty())
            << "[" << query.substr(0, 30) << "] of " << query.size();
    }
}

// "1e5120" reads as infinity, which the window shows as "INF": no number to
// offer, whether asked as a conversion, as a value with one unit or by id.
TEST(SearchAnswers, AnInfiniteResultGivesNothing) {
    ASSERT_EQ(ConvertText({Length, 0, 1}, "1e5120", Point).text, "INF");
    for (const std::string query : {"1e5120 km in m", "1e5120 km", "-1e5120 mi to km"})
        EXPECT_TRUE(AnswerQuery(query, Point).empty()) << query;
    EXPECT_FALSE(AnswerFromId("0;0;1;1e5120;x;", Point).has_value());
    EXPECT_FALSE(AnswerFromId("0;0;1;1e5120;s;", Point).has_value());
    EXPECT_TRUE(AnswerFromId("0;0;1;1e50;x;", Point).has_value());
}

TEST(SearchAnswers, ForgedIdsNameNothing) {
    const std::string good = AnswerQuery("5 km in mi", Point).at(0).id;
    const std::vector<std::string> forged = {"",
                                             ";",
                                             "x",
                                             "0;0;7",
                                             "0;0;7;5",
                                             "0;0;7;5;x",
                                             "0;0;7;5;q;",
                                             "99;0;0;1;x;",
                                             "-1;0;0;1;x;",
                                             "0;99;0;1;x;",
                                             "0;0;-1;5;x;",
                                             "0;0;7;abc;x;",
                                             "0;0;7;1e99999;x;",
                                             "0; 0;7;5;x;",
                                             "0x0;0;7;5;x;",
                                             good.substr(0, good.find(';'))};
    for (const std::string& id : forged) EXPECT_FALSE(AnswerFromId(id, Point).has_value()) << id;
}

TEST(SearchAnswers, TheLocalesMarkIsWrittenAndReadAsWellAsThePoint) {
    const std::string pointText = AnswerQuery("5.5 km in mi", Point).at(0).text;
    const DecimalMark mark(",");
    const auto comma = AnswerQuery("5,5 km in mi", mark);
    const auto point = AnswerQuery("5.5 km in mi", mark);
    ASSERT_FALSE(comma.empty());
    ASSERT_FALSE(point.empty());
    EXPECT_EQ(comma.front().text, point.front().text);
    EXPECT_NE(comma.front().number.find(','), std::string::npos);
    std::string expected = pointText;
    expected[expected.find('.')] = ',';
    EXPECT_EQ(comma.front().text, expected);
    // An id keeps the value with its point, so it means the same in any
    // locale; its answer is written with the mark it is asked with.
    EXPECT_EQ(comma.front().reading.value, "5.5");
    EXPECT_NE(comma.front().id.find(";5.5;"), std::string::npos);
    EXPECT_EQ(AnswerFromId(comma.front().id, mark)->text, expected);
    EXPECT_EQ(AnswerFromId(comma.front().id, Point)->text, pointText);
}

// The window is opened with a query that reads back as the very reading
// shown, for every pair of units of every category.
TEST(SearchAnswers, EveryReadingIsWrittenAsAQueryThatReadsBackTheSame) {
    for (int c = 0; c < CategoryCount; ++c) {
        const int count = static_cast<int>(UnitTable(c).size());
        for (int in = 0; in < count; ++in) {
            for (int out = 0; out < count; ++out) {
                const QueryReading reading{c, in, out, "-2.5", true};
                const std::string text = WindowQuery(reading);
                SCOPED_TRACE(std::string(CategoryName(c)) + " " + std::to_string(in) + " " +
                             std::to_string(out) + ": " + text);
                ASSERT_FALSE(text.empty());
                const auto back = ReadQuery(text);
                ASSERT_FALSE(back.empty());
                EXPECT_EQ(back.front().category, c);
                EXPECT_EQ(back.front().unitIn, in);
                EXPECT_EQ(back.front().unitOut, out);
                EXPECT_EQ(back.front().value, reading.value);
            }
        }
    }
    EXPECT_TRUE(WindowQuery(QueryReading{0, 0, 99, "1", true}).empty());
    EXPECT_TRUE(WindowQuery(QueryReading{13, 0, 0, "1", true}).empty());
}

} // namespace
} // namespace unitora::search
