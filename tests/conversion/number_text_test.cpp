#include "conversion/number_text.h"
#include "conversion/decimal_digits.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace unitora {
namespace {

constexpr long double Inf = std::numeric_limits<long double>::infinity();

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// ---------------------------------------------------------------------------
// Syntax: which texts read, and where a rejected one breaks.

struct SyntaxRow {
    std::string text;
    int errorPosition; // 0: accepted
};

class Syntax : public ::testing::TestWithParam<SyntaxRow> {};

TEST_P(Syntax, ErrorPosition) {
    const SyntaxRow& row = GetParam();
    EXPECT_EQ(ParseNumber(row.text).ErrorPosition, row.errorPosition) << '"' << row.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Accepted, Syntax,
                         ::testing::Values(SyntaxRow{"12", 0}, SyntaxRow{"   12", 0}, SyntaxRow{"+5", 0},
                                           SyntaxRow{"-5", 0}, SyntaxRow{".5", 0}, SyntaxRow{"5.e2", 0},
                                           SyntaxRow{"1.E5", 0}, SyntaxRow{"E5", 0}, SyntaxRow{"-e2", 0},
                                           SyntaxRow{".e1", 0}, SyntaxRow{"1E+05", 0}, SyntaxRow{"1e-05", 0},
                                           SyntaxRow{"-0", 0}, SyntaxRow{" -.5e-0", 0}, SyntaxRow{"007", 0},
                                           SyntaxRow{"1.25", 0}));

INSTANTIATE_TEST_SUITE_P(
    Rejected, Syntax,
    ::testing::Values(SyntaxRow{"", 1}, SyntaxRow{" ", 2}, SyntaxRow{"   ", 4}, SyntaxRow{"12 ", 3},
                      SyntaxRow{"12x", 3}, SyntaxRow{"1e", 3}, SyntaxRow{"1e+", 4}, SyntaxRow{"e", 2},
                      SyntaxRow{"E", 2}, SyntaxRow{"5.", 3}, SyntaxRow{".", 2}, SyntaxRow{"+", 2},
                      SyntaxRow{"-", 2}, SyntaxRow{" -", 3}, SyntaxRow{"1.2.3", 4}, SyntaxRow{"1,5", 2},
                      SyntaxRow{"--5", 2}, SyntaxRow{"+-5", 2}, SyntaxRow{"- 5", 2}, SyntaxRow{"1e5x", 4},
                      SyntaxRow{"1e+x", 4}, SyntaxRow{"1ex", 3}, SyntaxRow{"\t12", 1}, SyntaxRow{"12\t", 3},
                      SyntaxRow{"1e5e5", 4}, SyntaxRow{"1E5.", 4}, SyntaxRow{"x", 1}, SyntaxRow{"5.x", 3},
                      SyntaxRow{std::string("1\0"
                                            "2",
                                            3),
                                2},
                      SyntaxRow{"\xC2\xB2", 1}, SyntaxRow{"1\xFF", 2}, SyntaxRow{"-.", 3},
                      SyntaxRow{"1e-", 4}));

// ---------------------------------------------------------------------------
// The value: N <- N*10 + d in extended precision, then staged powers of ten.
// The expected values below are the algorithm's own steps written out; each
// row is one where a correctly rounded reader (strtold) gives another value,
// so these rows would catch a reader that is merely accurate.

long double Staged(long double n, std::initializer_list<long double> powers, bool divide) {
    for (long double p : powers) n = divide ? n / p : n * p;
    return n;
}

TEST(ParseValue, StagedScalingNotCorrectRounding) {
    struct Row {
        const char* text;
        long double expected;
    };
    volatile long double one = 1.0L, three = 3.0L; // keep the steps at run time
    const Row rows[] = {
        {"1e-4930", Staged(one, {1e2L, 1e320L, 1e4608L}, true)},
        {"3e-40", Staged(three, {1e8L, 1e32L}, true)},
        {"7e-29", Staged(7.0L * one, {1e29L}, true)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const ParsedNumber parsed = ParseNumber(row.text);
        ASSERT_EQ(parsed.ErrorPosition, 0);
        EXPECT_EQ(parsed.Value, row.expected);
        EXPECT_NE(parsed.Value, std::strtold(row.text, nullptr));
    }
}

TEST(ParseValue, DigitsBeyondNineteenRoundAtEveryStep) {
    // The first 19 digits are exact; each further digit is N*10 (rounded)
    // plus d (rounded).
    volatile long double n = 1947845036106320615.0L;
    const long double expected = (n * 10 + 5) * 10 + 4;
    const ParsedNumber parsed = ParseNumber("194784503610632061554");
    ASSERT_EQ(parsed.ErrorPosition, 0);
    EXPECT_EQ(parsed.Value, expected);
    EXPECT_NE(parsed.Value, std::strtold("194784503610632061554", nullptr));
    // The fraction's digits join the same integer.
    EXPECT_EQ(ParseNumber("19478450361063206.1554").Value, expected / 1e4L);
}

TEST(ParseValue, UpToNineteenDigitsAndSmallScalesAreCorrectlyRounded) {
    // With an exact N and |k| <= 27 there is one rounding, so the result is
    // the correctly rounded one that strtold gives.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 19);
        std::string text;
        for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
        const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
        int fractionDigits = 0;
        if (point < digits) {
            text.insert(static_cast<std::size_t>(point), ".");
            fractionDigits = digits - point;
        }
        const int scale = static_cast<int>(random() % 55) - 27;
        text += "e" + std::to_string(scale + fractionDigits);
        const ParsedNumber parsed = ParseNumber(text);
        ASSERT_EQ(parsed.ErrorPosition, 0) << text;
        ASSERT_EQ(parsed.Value, std::strtold(text.c_str(), nullptr)) << text;
    }
}

TEST(ParseValue, SignsZerosAndBlanks) {
    EXPECT_EQ(ParseNumber("   12").Value, 12.0L);
    EXPECT_EQ(ParseNumber("+5").Value, 5.0L);
    EXPECT_EQ(ParseNumber(".5").Value, 0.5L);
    EXPECT_EQ(ParseNumber("5.e2").Value, 500.0L);
    EXPECT_EQ(ParseNumber("1E+05").Value, 100000.0L);
    EXPECT_EQ(ParseNumber("1e-05").Value, 1e-5L);
    for (const char* zero : {"E5", "-e2", ".e1", "0", "-0", "0e5119",
                             "."
                             "000"}) {
        const ParsedNumber parsed = ParseNumber(zero);
        ASSERT_EQ(parsed.ErrorPosition, 0) << zero;
        EXPECT_EQ(parsed.Value, 0.0L) << zero;
    }
    EXPECT_TRUE(std::signbit(ParseNumber("-0").Value));
    EXPECT_TRUE(std::signbit(ParseNumber("-e2").Value));
}

TEST(ParseValue, InfinityZeroAndOverflowAtTheScaleLimits) {
    struct Row {
        std::string text;
        enum { Overflow, Infinite, NegInfinite, Zero, Finite } outcome;
    };
    const Row rows[] = {
        {"1e4932", Row::Finite},
        {"1.1897314953572317e4932", Row::Finite},
        {"1.1897314953572318e4932", Row::Overflow},
        {"1e4933", Row::Overflow},
        {"1e5119", Row::Overflow},
        {"-1e4933", Row::Overflow},
        {"1e4933x", Row::Overflow},
        {"1e4933 ", Row::Overflow},
        {"1e5120", Row::Infinite},
        {"0e5120", Row::Infinite},
        {"-0e5120", Row::NegInfinite},
        {"-1e6000", Row::NegInfinite},
        {"1e99999999999999999999999999999", Row::Infinite},
        {"0." + Repeat('0', 30) + "1e99999999999999999999999999999", Row::Infinite},
        {"1" + Repeat('0', 5000) + "e-5000", Row::Overflow},
        {Repeat('9', 5000), Row::Overflow},
        {"." + Repeat('9', 5000), Row::Overflow},
        {Repeat('9', 5000) + "x", Row::Overflow},
        {"." + Repeat('9', 5000) + "x", Row::Overflow},
        {Repeat('9', 4932), Row::Finite},
        {"." + Repeat('0', 5000), Row::Zero},
        {"1e-4940", Row::Finite},
        {"1e-5119", Row::Zero},
        {"1e-5120", Row::Zero},
        {"9e-99999999999999999999999999", Row::Zero},
        {"1" + Repeat('0', 4000) + "e-99999999999999999999999", Row::Zero},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 40));
        if (row.outcome == Row::Overflow) {
            EXPECT_EQ(ParseNumber(row.text).ec, Overflow);
            continue;
        }
        const ParsedNumber parsed = ParseNumber(row.text);
        ASSERT_EQ(parsed.ErrorPosition, 0);
        switch (row.outcome) {
        case Row::Infinite: EXPECT_EQ(parsed.Value, Inf); break;
        case Row::NegInfinite: EXPECT_EQ(parsed.Value, -Inf); break;
        case Row::Zero: EXPECT_EQ(parsed.Value, 0.0L); break;
        default: EXPECT_TRUE(std::isfinite(parsed.Value)); EXPECT_NE(parsed.Value, 0.0L);
        }
    }
}

TEST(ParseValue, OverflowCarriesItsMessage) {
    const ParsedNumber parsed = ParseNumber("1e4933");
    EXPECT_EQ(parsed.ec, Overflow);
    EXPECT_EQ(parsed.ErrorPosition, 0);
    EXPECT_EQ(OverflowMessage, "Floating point overflow");
}

TEST(ParseValue, RejectionBeforeTheExponentsDigitsDoesNotScale) {
    // The reader stops at the missing digit; nothing is multiplied.
    EXPECT_EQ(ParseNumber(Repeat('9', 4000) + "e+").ErrorPosition, 4003);
    EXPECT_EQ(ParseNumber(Repeat('9', 4000) + "ex").ErrorPosition, 4002);
    // After a rejecting character the digits are not read at all.
    EXPECT_EQ(ParseNumber("x" + Repeat('9', 5000)).ErrorPosition, 1);
    EXPECT_EQ(ParseNumber("1.2." + Repeat('9', 5000)).ErrorPosition, 4);
}

TEST(ParseValue, HugeTextsReadInOnePass) {
    const std::string zeros(100000, '0');
    EXPECT_EQ(ParseNumber(zeros).Value, 0.0L);
    EXPECT_EQ(ParseNumber("0." + zeros + "1").Value, 0.0L);
    // All mantissa digits form one integer, zeros after the point included.
    EXPECT_EQ(ParseNumber("1." + zeros).ec, Overflow);
    EXPECT_EQ(ParseNumber(zeros + "1e-5119").Value, 0.0L);
    EXPECT_EQ(ParseNumber(zeros + "1e-4900").Value, ParseNumber("1e-4900").Value);
    EXPECT_EQ(ParseNumber(std::string(100000, ' ')).ErrorPosition, 100001);
    std::string noise(100000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 131 % 256);
    EXPECT_GT(ParseNumber(noise).ErrorPosition, 0);
}

// ---------------------------------------------------------------------------
// FormatResult.

// Results written with the point; the marks themselves are checked below.
constexpr DecimalMark Point;

struct FormatRow {
    long double value;
    const char* text;
};

TEST(Format, TypicalAndBoundaryValues) {
    volatile long double one = 1.0L; // the quotients are taken at run time
    const FormatRow rows[] = {
        {100000.0L, "100000"},
        {1e10L, "1E10"},
        {9999999999.0L, "9999999999"},
        {9999999999.5L, "1E10"},
        {1234567890.5L, "1234567891"},
        {12345678901.0L, "1.23456789E10"},
        {12345678905.0L, "1.234567891E10"},
        {123456.7890123L, "123456.789"},
        {99999.999995L, "100000"},
        {0.0001L, "0.0001"},
        {0.00025L, "0.00025"},
        {0.00001L, "1E-5"},
        {0.000099999999996L, "0.0001"},
        {one / 3, "0.3333333333"},
        {2 * one / 3, "0.6666666667"},
        {-2 * one / 3, "-0.6666666667"},
        {100 * one / 3, "33.33333333"},
        {1e28L, "1E28"},
        {6.0221e23L, "6.0221E23"},
        {1.5e-7L, "1.5E-7"},
        {-1e-10L, "-1E-10"},
        {-0.5L, "-0.5"},
        {-0.0L, "0"},
        {0.0L, "0"},
        {1e4932L, "1E4932"},
        {1e-4940L, "0"},
        {Inf, "INF"},
        {-Inf, "INF"},
    };
    for (const FormatRow& row : rows) EXPECT_EQ(FormatResult(row.value, Point), row.text) << row.text;
}

TEST(Format, LimitsOfTheRange) {
    const FormatRow rows[] = {
        {LDBL_MAX, "1.189731495E4932"},
        {-LDBL_MAX, "-1.189731495E4932"},
        {LDBL_MIN, "3.362103143E-4932"},
        {std::nextafter(LDBL_MIN, 0.0L), "0"}, // largest denormal
        {-std::numeric_limits<long double>::denorm_min(), "0"},
        {-1.2345678912345e-4900L, "-1.234567891E-4900"}, // 18 characters
        {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
    };
    for (const FormatRow& row : rows) EXPECT_EQ(FormatResult(row.value, Point), row.text) << row.text;
    EXPECT_EQ(FormatResult(-1.2345678912345e-4900L, Point).size(), 18u);
}

TEST(Format, FixedAndScientificBoundaries) {
    const FormatRow rows[] = {
        {1.0L, "1"},
        {10.0L, "10"},
        {1000000000.0L, "1000000000"},
        {0.001L, "0.001"},
        {0.00099999999996L, "0.001"},
        {0.000123456789012L, "0.000123456789"},
        {0.00009999999994L, "9.999999994E-5"},
        {9999999999.4L, "9999999999"},
        {99999999995.0L, "1E11"},
        {1.05L, "1.05"},
        {-123.0L, "-123"},
        {1e-100L, "1E-100"},
        {4.5e100L, "4.5E100"},
        {9.9999999996e-7L, "1E-6"},
    };
    for (const FormatRow& row : rows) EXPECT_EQ(FormatResult(row.value, Point), row.text) << row.text;
}

TEST(Format, TwoRoundingsInTurn) {
    // 18 digits first: 0.12345678904999999999 is 0.123456789050000000 ...
    EXPECT_EQ(FormatResult(0.12345678904999999999L, Point), "0.1234567891");
    // ... and an exactly representable 19-digit tie: 1234567890 49999999|5
    // rounds to ...50000000 at 18 digits, so the ten digits round up, while
    // ...49999998|5 stays below the half.
    const long double tieUp = static_cast<long double>(UINT64_C(1234567890499999995));
    const long double tieDown = static_cast<long double>(UINT64_C(1234567890499999985));
    ASSERT_EQ(static_cast<std::uint64_t>(tieUp), UINT64_C(1234567890499999995));
    ASSERT_EQ(static_cast<std::uint64_t>(tieDown), UINT64_C(1234567890499999985));
    EXPECT_EQ(FormatResult(tieUp, Point), "1.234567891E18");
    EXPECT_EQ(FormatResult(tieDown, Point), "1.23456789E18");
    // Below the tie the 18th digit is not reached.
    EXPECT_EQ(FormatResult(static_cast<long double>(UINT64_C(1234567890499999994)), Point), "1.23456789E18");
    // The same tie below 10^18, where the 18 digits are the integer part
    // itself, exactly: ...49999999|.5 rounds to even, up to ...50000000.
    EXPECT_EQ(FormatResult(123456789049999999.5L, Point), "1.234567891E17");
}

TEST(Format, CommaAndMultiByteMarks) {
    const DecimalMark comma(",");
    EXPECT_EQ(FormatResult(12345678901.0L, comma), "1,23456789E10");
    EXPECT_EQ(FormatResult(1.0L / 3, comma), "0,3333333333");
    EXPECT_EQ(FormatResult(-0.5L, comma), "-0,5");
    EXPECT_EQ(FormatResult(1.5e-7L, comma), "1,5E-7");
    EXPECT_EQ(FormatResult(100000.0L, comma), "100000");
    EXPECT_EQ(FormatResult(1e28L, comma), "1E28");
    // Input keeps the point whatever the mark.
    EXPECT_EQ(ParseNumber("1,5").ErrorPosition, 2);
    EXPECT_EQ(ParseNumber("0.5").Value, 0.5L);

    const DecimalMark arabic(
        "\xD9\xAB"
        "x"); // ARABIC DECIMAL SEPARATOR, then junk
    EXPECT_EQ(arabic.Text(), "\xD9\xAB");
    EXPECT_EQ(FormatResult(-0.5L, arabic),
              "-0\xD9\xAB"
              "5");
    EXPECT_EQ(DecimalMark("").Text(), ".");
    EXPECT_EQ(DecimalMark().Text(), ".");
    EXPECT_EQ(DecimalMark("\xE2\x80").Text(),
              "\xE2\x80"); // truncated sequence: kept as given, never read past
    // The widest mark in the longest text still fits the writer's buffer.
    const DecimalMark wide("\xF0\x9D\x9F\x8E");
    EXPECT_EQ(wide.Text().size(), 4u);
    EXPECT_EQ(FormatResult(-1.2345678912345e-4900L, wide),
              "-1\xF0\x9D\x9F\x8E"
              "234567891E-4900");
}

// A mark must stand out in a number and read back: one well-formed,
// printable character, not a digit, sign, exponent letter or blank.
TEST(DecimalMarkRule, OnePrintableCharacterThatANumberDoesNotUse) {
    const struct {
        std::string_view mark;
        bool usable;
    } rows[] = {
        {".", true},
        {",", true},
        {"\xD9\xAB", true}, // ARABIC DECIMAL SEPARATOR
        {"\xC2\xB7", true},
        {"'", true},
        {"", false},
        {",,", false},
        {"ab", false},
        {"\xD9\xABx", false}, // one character and more
        {"0", false},
        {"9", false},
        {"+", false},
        {"-", false},
        {"e", false},
        {"E", false},
        {" ", false},
        {"\t", false},
        {"\xC2\xA0", false}, // no-break space
        {"\xE2\x80\xAF", false},
        {"\xE3\x80\x80", false}, // narrow no-break, ideographic space
        {"\n", false},
        {"\x1F", false}, // the last control before the space
        {"\x7F", false},
        {"\xC2\x85", false}, // controls
        {"\xC2\xAD", false},
        {"\xE2\x80\x8B", false},
        {"\xEF\xBB\xBF", false}, // soft hyphen, ZWSP, BOM
        {"\xE2\x80\x8E", false},
        {"\xE2\x80", false},
        {"\xFF", false},     // LRM, cut, not UTF-8
        {"\xC0\xAE", false}, // overlong "."
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsUsableDecimalMark(row.mark), row.usable) << "[" << row.mark << "]";
}

// The system's mark comes from the locale named by the environment. The test
// compiles small locales of its own (only LC_NUMERIC) into a temporary
// folder, so it needs no installed locale but localedef and a charmap.
class SystemMark : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("unitora-locale");
        dir_ = folder_->Path();
        ASSERT_FALSE(dir_.empty()) << "no temporary folder";
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        folder_.reset();
    }

    // A locale "name" whose decimal point is `point` (a <Uxxxx> symbol).
    bool MakeLocale(const std::string& name, const std::string& point) {
        const auto source = dir_ / (name + ".src");
        std::ofstream(source) << "LC_NUMERIC\ndecimal_point \"" << point
                              << "\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n";
        const std::string command = "localedef -c -i '" + source.string() + "' -f UTF-8 '" +
                                    (dir_ / name).string() + "' >/dev/null 2>&1";
        (void)std::system(command.c_str()); // exits 1 for the categories left out
        return std::filesystem::exists(dir_ / name / "LC_NUMERIC");
    }

    void UseLocale(const char* name) {
        setenv("LOCPATH", dir_.c_str(), 1);
        unsetenv("LC_ALL");
        unsetenv("LANG");
        setenv("LC_NUMERIC", name, 1);
    }

    std::optional<testing::TemporaryFolder> folder_;
    std::filesystem::path dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SystemMark, FollowsTheLocalesDecimalPoint) {
    if (!MakeLocale("xx_XX.UTF-8", "<U002C>") || !MakeLocale("yy_YY.UTF-8", "<U066B>")) {
        GTEST_SKIP() << "localedef cannot build locales here";
    }
    const std::string before = setlocale(LC_NUMERIC, nullptr);
    UseLocale("xx_XX.UTF-8");
    EXPECT_EQ(SystemDecimalMark().Text(), ",");
    UseLocale("yy_YY.UTF-8");
    EXPECT_EQ(SystemDecimalMark().Text(), "\xD9\xAB"); // one character of two bytes
    UseLocale("C");
    EXPECT_EQ(SystemDecimalMark().Text(), ".");
    UseLocale("no_SUCH.UTF-8");
    EXPECT_EQ(SystemDecimalMark().Text(), ".");
    // The process's own numeric locale is left as it was.
    EXPECT_EQ(setlocale(LC_NUMERIC, nullptr), before);
    UseLocale("xx_XX.UTF-8");
    ASSERT_NE(setlocale(LC_NUMERIC, ""), nullptr);
    UseLocale("C");
    EXPECT_EQ(SystemDecimalMark().Text(), ".");
    EXPECT_STREQ(nl_langinfo(RADIXCHAR), ",");
    setlocale(LC_NUMERIC, before.c_str());
}

// The exact digits behind a rounding tie come from the C library, which
// writes the numeric locale's decimal point; the window runs in the user's
// locale, whose point may take two bytes.
TEST_F(SystemMark, ExactDigitsReadPastAnyDecimalPoint) {
    if (!MakeLocale("yy_YY.UTF-8", "<U066B>")) GTEST_SKIP() << "localedef cannot build locales here";
    const std::string before = setlocale(LC_NUMERIC, nullptr);
    UseLocale("yy_YY.UTF-8");
    ASSERT_NE(setlocale(LC_NUMERIC, ""), nullptr);
    const detail::Digits18 digits = detail::Digits18Reference(1.25e-300L);
    setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(std::string(digits.digit, 18), "125000000000000000");
    EXPECT_EQ(digits.e, -299);
}

// ---------------------------------------------------------------------------
// Round trip: every text FormatResult writes (INF aside) reads back and
// formats to itself.

void ExpectRoundTrip(long double value) {
    const std::string text = FormatResult(value, Point);
    if (text == "INF") return;
    const ParsedNumber parsed = ParseNumber(text);
    ASSERT_EQ(parsed.ec, std::errc{}) << text;
    ASSERT_EQ(parsed.ErrorPosition, 0) << text;
    ASSERT_EQ(FormatResult(parsed.Value, Point), text) << "from " << text;
}

long double FromBits(std::uint64_t significand, int exponent, bool negative) {
    significand |= UINT64_C(1) << 63; // normal values carry the integer bit
    long double value = std::ldexp(static_cast<long double>(significand), exponent - 63);
    return negative ? -value : value;
}

TEST(RoundTrip, RandomBitPatternsOverTheWholeRange) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const int exponent = static_cast<int>(random() % 32767) - 16382; // -16382 .. 16384
        const long double value = FromBits(random(), exponent, random() & 1);
        // The ten-digit text of the very smallest normal values reads back as
        // a denormal, which is shown as 0; that sliver is checked apart below.
        if (std::fabs(value) < 3.3621031435e-4932L) continue;
        ExpectRoundTrip(value);
    }
}

TEST(RoundTrip, RandomDecimalTexts) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        if (random() % 2) text += '-';
        const int digits = 1 + static_cast<int>(random() % 25);
        for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
        if (random() % 2) text.insert(text.size() - random() % static_cast<unsigned>(digits), ".");
        if (text.back() == '.') text += '0';
        text += "e" + std::to_string(static_cast<int>(random() % 9900) - 4950);
        const ParsedNumber parsed = ParseNumber(text);
        if (parsed.ec == Overflow) continue;
        ASSERT_EQ(parsed.ErrorPosition, 0) << text;
        if (std::fabs(parsed.Value) < 3.3621031435e-4932L) continue;
        ExpectRoundTrip(parsed.Value);
    }
}

TEST(RoundTrip, TheSmallestNormalsReadBackAsDenormals) {
    // Their ten-digit text lies below the normal range: read, it is a
    // denormal, and a denormal is written as 0.
    const std::string text = FormatResult(LDBL_MIN, Point);
    ASSERT_EQ(text, "3.362103143E-4932");
    const long double back = ParseNumber(text).Value;
    EXPECT_LT(back, LDBL_MIN);
    EXPECT_GT(back, 0.0L);
    EXPECT_EQ(FormatResult(back, Point), "0");
    // Just above that sliver the round trip holds again.
    ExpectRoundTrip(3.3621031435e-4932L);
}

} // namespace
} // namespace unitora
