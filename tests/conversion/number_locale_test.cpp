// The value of a query in a point and a comma locale, over generated number
// forms: whole parts, one or two marks of either kind, groups of one to
// four digits, signs and exponents. A person may mean a point or a comma as
// the decimal separator or as a thousands separator; the reading is the
// value every such meaning agrees on, or there is none, never another.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/unit_tables.h"
#include "conversion/query.h"

namespace unitora {
namespace {

bool AllDigits(const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; }

// The value of `text` (no sign, no exponent) written with `decimal` as its
// decimal separator and `group` as its thousands separator: groups of three
// after a first group of one to three digits that does not start with 0.
std::optional<long double> Interpret(const std::string& text, char decimal, char group) {
    const std::size_t at = text.find(decimal);
    if (at != std::string::npos && text.find(decimal, at + 1) != std::string::npos) return std::nullopt;
    const std::string whole = text.substr(0, at);
    const std::string fraction = at == std::string::npos ? "" : text.substr(at + 1);
    if (!AllDigits(fraction) || (at != std::string::npos && fraction.empty())) return std::nullopt;
    std::string digits;
    if (whole.find(group) != std::string::npos) {
        std::size_t from = 0;
        bool first = true;
        for (;;) {
            const std::size_t end = whole.find(group, from);
            const std::string part =
                whole.substr(from, end == std::string::npos ? std::string::npos : end - from);
            if (!AllDigits(part) || part.empty()) return std::nullopt;
            if (first ? (part.size() > 3 || part[0] == '0') : part.size() != 3) return std::nullopt;
            digits += part;
            first = false;
            if (end == std::string::npos) break;
            from = end + 1;
        }
    } else {
        if (!AllDigits(whole)) return std::nullopt;
        digits = whole;
    }
    if (digits.empty() && fraction.empty()) return std::nullopt;
    return std::strtold((digits + "." + fraction).c_str(), nullptr);
}

// What a person typing `text` in a locale may mean. Where the mark is the
// point: the point as the decimal separator, the comma as the thousands
// one. Where it is the comma: that, the other way round, and the point as
// the decimal separator the program reads everywhere.
std::set<long double> Meanings(const std::string& text, char mark) {
    std::set<long double> meanings;
    const char other = mark == '.' ? ',' : '.';
    if (const auto v = Interpret(text, mark, other)) meanings.insert(*v);
    if (mark != '.' && text.find(',') == std::string::npos)
        if (const auto v = Interpret(text, '.', ',')) meanings.insert(*v);
    return meanings;
}

std::vector<std::string> NumberForms() {
    const std::vector<std::string> wholes = {"", "0", "1", "12", "123", "1234"};
    const std::vector<std::string> groups = {"5", "50", "500", "5000", "000", "250"};
    std::vector<std::string> forms;
    for (const std::string& whole : wholes) {
        forms.push_back(whole);
        for (const char a : {'.', ','}) {
            for (const std::string& g : groups) {
                forms.push_back(whole + a + g);
                for (const char b : {'.', ','})
                    for (const std::string& h : {std::string("5"), std::string("000"), std::string("25")})
                        forms.push_back(whole + a + g + b + h);
            }
        }
    }
    return forms;
}

TEST(QueryNumbers, EveryFormInBothLocalesReadsAsMeantOrNotAtAll) {
    int read = 0, none = 0;
    for (const char mark : {'.', ','}) {
        for (const std::string& form : NumberForms()) {
            for (const std::string sign : {"", "-"}) {
                for (const std::string exponent : {"", "e3", "E-2"}) {
                    const std::string number = sign + form + exponent;
                    const std::string query = number + " m in km";
                    SCOPED_TRACE("[" + query + "] mark [" + std::string(1, mark) + "]");
                    const auto readings = ReadQuery(query, {std::string_view(&mark, 1)});
                    const std::set<long double> meanings = Meanings(form, mark);
                    if (readings.empty()) {
                        ++none;
                        continue;
                    }
                    ++read;
                    ASSERT_EQ(readings.size(), 1u);
                    ASSERT_EQ(meanings.size(), 1u)
                        << "read as " << readings[0].value << " where the text means " << meanings.size()
                        << " values";
                    long double meant = *meanings.begin();
                    if (!exponent.empty()) meant *= std::pow(10.0L, exponent == "e3" ? 3 : -2);
                    if (!sign.empty()) meant = -meant;
                    const long double value = std::strtold(readings[0].value.c_str(), nullptr);
                    EXPECT_LE(std::fabs(value - meant), 1e-15L * std::fabs(meant))
                        << "read as " << readings[0].value;
                }
            }
        }
    }
    // Plain forms do read: "1.5" and "1,5" in a comma locale, "1.5" in a point one.
    EXPECT_GT(read, 200);
    EXPECT_GT(none, 200);
}

struct LocaleRow {
    const char* text;
    char mark;
    const char* value; // nullptr: no reading
};

TEST(QueryNumbers, ThousandsAndDecimalsInEachLocale) {
    const LocaleRow rows[] = {
        {"1.000 m in km", ',', nullptr},    {"10.000 km in mi", ',', nullptr},
        {"2.000 kcal in kJ", ',', nullptr}, {"1.000.000 m in km", ',', nullptr},
        {"1.234,5 m in km", ',', nullptr},  {"1,000.5 m in km", ',', nullptr},
        {"1.5 km in mi", ',', "1.5"},       {"1,5 km in mi", ',', "1.5"},
        {"10,000 km in mi", ',', "10.000"}, {"1.0000 m in km", ',', "1.0000"},
        {"1.000 m in km", '.', "1.000"},    {"10,000 km in mi", '.', nullptr},
        {"1,000.5 m in km", '.', nullptr},  {"1.000,5 m in km", '.', nullptr},
        {"1,5 km in mi", '.', nullptr},     {".5 km in m", ',', ".5"},
        {",5 km in m", ',', ".5"},          {"1e3 m in km", ',', "1e3"},
    };
    for (const LocaleRow& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " mark " + row.mark);
        const auto readings = ReadQuery(row.text, {std::string_view(&row.mark, 1)});
        if (row.value == nullptr) {
            EXPECT_TRUE(readings.empty()) << readings.front().value;
        } else {
            ASSERT_EQ(readings.size(), 1u);
            EXPECT_EQ(readings[0].value, row.value);
        }
    }
}

} // namespace
} // namespace unitora
