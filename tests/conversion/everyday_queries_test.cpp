// Queries people type, in a locale whose decimal mark is the point and in
// one whose mark is the comma, each stored with the value another converter
// (GNU units) gives for what it means, or with none where the text means no
// one value there ("1.000 m" where the comma is the mark: one or a
// thousand). Every reading must be that value within 1e-4; almost every
// everyday query must read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "conversion/convert.h"
#include "conversion/query.h"

namespace unitora {
namespace {

TEST(EverydayQueries, NoWrongNumberInEitherLocale) {
    std::ifstream file(EVERYDAY_QUERIES_FILE);
    ASSERT_TRUE(file) << EVERYDAY_QUERIES_FILE;
    int everyday = 0, everydayRight = 0, rows = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        std::string mark, kind, query, meant;
        ASSERT_TRUE(std::getline(fields, mark, '\t') && std::getline(fields, kind, '\t') &&
                    std::getline(fields, query, '\t'))
            << line;
        std::getline(fields, meant);
        ++rows;
        SCOPED_TRACE("[" + query + "] mark [" + mark + "]");
        const auto readings = ReadQuery(query, {mark});
        const bool read = !readings.empty() && readings.front().exact;
        if (kind == "everyday") ++everyday;
        if (!read) continue;
        const QueryReading& r = readings.front();
        const ConvertOutcome result = ConvertText({r.category, r.unitIn, r.unitOut}, r.value, DecimalMark{});
        ASSERT_FALSE(meant.empty()) << "read as " << result.text << " where no one value is meant";
        const long double expected = std::strtold(meant.c_str(), nullptr);
        const long double got = std::strtold(result.text.c_str(), nullptr);
        const bool right =
            expected == 0.0L ? std::fabs(got) < 1e-12L : std::fabs(got / expected - 1.0L) <= 1e-4L;
        EXPECT_TRUE(right) << "read as " << result.text << ", meant " << meant;
        if (right && kind == "everyday") ++everydayRight;
    }
    EXPECT_GE(rows, 600);
    EXPECT_GE(everydayRight * 100, everyday * 97)
        << everydayRight << " of " << everyday << " everyday queries";
}

} // namespace
} // namespace unitora
