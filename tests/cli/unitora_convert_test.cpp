// The command-line converter seen from outside: the real binary is run with
// arguments and standard input, and its output and exit status are checked.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/convert.h"
#include "support/temporary_folder.h"
#include "catalogue/unit_tables.h"

extern char** environ;

namespace unitora {
namespace {

// The mark the converter writes in the C locale, where Run starts it.
constexpr DecimalMark Point;

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
    long maxResidentKb = 0; // the child's peak resident memory
};

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("unitora-cli");
        dir_ = folder_->Path();
        ASSERT_FALSE(dir_.empty()) << "no temporary folder";
    }
    void TearDown() override { folder_.reset(); }

    // Runs the converter with `input` as standard input, in the C locale
    // (decimal mark ".") unless the test passes --decimal-mark.
    // With `outputPath`, standard output goes to that file instead.
    RunResult Run(const std::vector<std::string>& args, const std::string& input = {},
                  std::vector<std::string> environment = {"LC_ALL=C"}, const char* outputPath = nullptr) {
        const std::filesystem::path inputFile = dir_ / "stdin";
        std::ofstream(inputFile, std::ios::binary) << input;
        return RunWithInputFile(args, inputFile, std::move(environment), outputPath);
    }

    RunResult RunWithInputFile(const std::vector<std::string>& args, const std::filesystem::path& inputFile,
                               std::vector<std::string> environment = {"LC_ALL=C"},
                               const char* outputPath = nullptr) {
        std::vector<char*> argv;
        std::string program = program_;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (auto& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);

        // A sanitizer build's options reach the child too.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
        std::vector<char*> envp;
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);

        int outPipe[2], errPipe[2];
        EXPECT_EQ(pipe(outPipe), 0);
        EXPECT_EQ(pipe(errPipe), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, inputFile.c_str(), O_RDONLY, 0);
        if (outputPath != nullptr)
            posix_spawn_file_actions_addopen(&actions, 1, outputPath, O_WRONLY, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
        posix_spawn_file_actions_addclose(&actions, outPipe[0]);
        posix_spawn_file_actions_addclose(&actions, errPipe[0]);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(outPipe[1]);
        close(errPipe[1]);
        RunResult result;
        EXPECT_EQ(spawned, 0) << program;
        if (spawned != 0) {
            close(outPipe[0]);
            close(errPipe[0]);
            return result;
        }
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        std::string* sinks[2] = {&result.out, &result.err};
        int open = 2;
        while (open > 0) {
            if (poll(fds, 2, -1) < 0) break;
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || fds[i].revents == 0) continue;
                char buffer[65536];
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                } else {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                }
            }
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.maxResidentKb = usage.ru_maxrss;
        return result;
    }

    // The environment of a locale whose decimal mark is a comma, compiled
    // into this test's folder so that no installed locale is needed; empty
    // where localedef cannot build it.
    std::vector<std::string> CommaLocale() {
        const auto source = dir_ / "comma.src";
        std::ofstream(source) << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"\"\n"
                                 "grouping -1\nEND LC_NUMERIC\n";
        const std::string command = "localedef -c -i '" + source.string() + "' -f UTF-8 '" +
                                    (dir_ / "xx_XX.UTF-8").string() + "' >/dev/null 2>&1";
        (void)std::system(command.c_str());
        if (!std::filesystem::exists(dir_ / "xx_XX.UTF-8" / "LC_NUMERIC")) return {};
        return {"LOCPATH=" + dir_.string(), "LC_ALL=xx_XX.UTF-8"};
    }

    std::optional<testing::TemporaryFolder> folder_;
    std::filesystem::path dir_;
    std::string program_ = UNITORA_CONVERT_PATH;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            lines.push_back(text.substr(begin));
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string errContains;
};

TEST_F(Cli, ResultsAndExitStatus) {
    const Case cases[] = {
        {{"1", "kilometer", "centimeter"}, 0, "100000\n", ""},
        {{"0", "Fahrenheit", "celsius"}, 0, "-17.77777778\n", ""},
        {{"1", "meter2", "barn"}, 0, "1E28\n", ""},
        {{"1", "METER³", "liter"}, 0, "1000\n", ""},
        {{"100", "celsius", "Reaumur"}, 0, "80\n", ""},
        {{"-5", "Réaumur", "celsius"}, 0, "-6.25\n", ""},
        {{"--category", "Length", "1", "0", "1"}, 0, "1000\n", ""},
        {{"--category=10", "0", "kelvin", "celsius"}, 0, "-273.15\n", ""},
        {{"--decimal-mark", ",", "0.5", "meter", "meter"}, 0, "0,5\n", ""},
        {{"1e5120", "meter", "foot"}, 0, "INF\n", ""},
        {{"", "meter", "foot"}, 0, "\n", ""},
        {{"12x", "meter", "meter"}, 1, "invalid number\n", ""},
        {{"0,5", "meter", "meter"}, 1, "invalid number\n", ""},
        {{"1e4933", "meter", "meter"}, 3, "", "Floating point overflow.\n"},
        {{"1e4932", "kilometer", "centimeter"}, 3, "", "Floating point overflow."},
        {{"1", "metr", "foot"}, 2, "", "did you mean meter,"},
        {{"1", "metre", "foot"}, 0, "3.280839895\n", ""},
        {{"1", "meter", "kilogram"}, 2, "", "not in one category"},
        {{"--category", "Temp", "1", "celsius", "kelvin"}, 2, "", "Temperature"},
        {{"--category", "Mass", "1", "meter", "gram"}, 2, "", "unknown unit 'meter' in Mass"},
        {{"--decimal-mark", "ab", "1", "meter", "meter"}, 2, "", "one character"},
        {{"1", "meter"}, 0, "3.280839895 ft\n39.37007874 in\n1.093613298 yd\n0.001 km\n100 cm\n", ""},
        {{"1"}, 2, "", "a unit is missing after the value"},
        // A value with one unit whose every target is infinite has nothing to offer.
        {{"1e5120", "km"}, 3, "", "Floating point overflow.\n"},
        {{"--frobnicate"}, 2, "", "unknown option"},
        // An option's value missing at the end of the line is a usage error.
        {{"1", "meter", "meter", "--category"}, 2, "", "--category needs a value"},
        {{"--decimal-mark"}, 2, "", "--decimal-mark needs a value"},
        // "oz" is of two categories, so neither one's names come first.
        {{"1", "oz", "qurt"}, 2, "", "did you mean quart, fur, cuft, qt or RT?"},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const auto& arg : c.args) label += "[" + arg + "] ";
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << label << r.err;
        EXPECT_EQ(r.out, c.out) << label;
        if (c.errContains.empty()) {
            EXPECT_EQ(r.err, "") << label;
        } else {
            EXPECT_NE(r.err.find(c.errContains), std::string::npos) << label << r.err;
        }
    }
}

TEST_F(Cli, HelpNamesEveryOption) {
    const RunResult r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--category", "--decimal-mark", "--list", "--batch", "--version"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

TEST_F(Cli, ListShowsEveryCategoryAndUnitWithIndexes) {
    const RunResult r = Run({"--list"});
    ASSERT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(TotalUnitCount() + CategoryCount));
    std::size_t at = 0;
    for (int c = 0; c < CategoryCount; ++c) {
        EXPECT_EQ(lines[at++], std::to_string(c) + " " + std::string(CategoryName(c)));
        const auto table = UnitTable(c);
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(lines[at++], "  " + std::to_string(i) + " " + std::string(table[i].Name));
        }
    }
}

TEST_F(Cli, BatchGivesOneLineForEveryLineAndNeverStops) {
    // Malformed lines, overflow and unusual texts among good ones; each output
    // line must equal what the library gives for the same page state.
    std::mt19937 random(17);
    // clang-format off
    const std::vector<std::string> texts = {
        "1", "12x", "", " ", "  12", "1e4933", "-0", "1e5120", "98.6", ".5", "5.", "1e-4940",
        "0.000099999999996", "12345678901", "1,5", "-e2", std::string(3000, '9'),
        std::string("1\0" "5", 3), "\xC3\xA9", "1e5x", "3\t4"};
    // clang-format on
    std::string input;
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        const int kind = static_cast<int>(random() % 20);
        if (kind == 0) {
            input += "not a conversion\n";
            expected.push_back("error:");
            continue;
        }
        if (kind == 1) {
            input += "Lenght\t0\t1\t5\n";
            expected.push_back("error:");
            continue;
        }
        if (kind == 2) {
            input += "0\t24\t1\t5\n"; // beyond the table
            expected.push_back("error:");
            continue;
        }
        if (kind == 3) {
            input += "\n";
            expected.push_back("error:");
            continue;
        }
        const int category = static_cast<int>(random() % CategoryCount);
        const int size = static_cast<int>(UnitTable(category).size());
        const int in = static_cast<int>(random() % static_cast<unsigned>(size + 1)) - 1;
        const int out = static_cast<int>(random() % static_cast<unsigned>(size + 1)) - 1;
        const std::string& text = texts[random() % texts.size()];
        // Categories and units by number or by name, in mixed letter case.
        std::string categoryField = kind % 2 ? std::to_string(category) : std::string(CategoryName(category));
        if (kind % 3 == 0)
            for (char& ch : categoryField)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const std::string inField = (kind % 5 == 0 && in >= 0)
                                        ? std::string(UnitTable(category)[static_cast<std::size_t>(in)].Name)
                                        : std::to_string(in);
        input += categoryField + "\t" + inField + "\t" + std::to_string(out) + "\t" + text + "\n";
        const ConvertOutcome converted = ConvertText({category, in, out}, text, Point);
        expected.push_back(converted.ec == Overflow ? "error: Floating point overflow." : converted.text);
    }
    input += "0\t0\t1\t2"; // no newline at the end
    expected.push_back("2000");

    const RunResult r = Run({"--batch", "--decimal-mark", "."}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (expected[i] == "error:") {
            EXPECT_EQ(lines[i].rfind("error: ", 0), 0u) << "line " << i + 1 << ": " << lines[i];
        } else {
            EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
        }
    }
}

TEST_F(Cli, DecimalMarkComesFromTheLocaleUnlessGiven) {
    const std::vector<std::string> comma = CommaLocale();
    if (comma.empty()) GTEST_SKIP() << "no localedef";
    EXPECT_EQ(Run({"0.5", "meter", "meter"}, {}, comma).out, "0,5\n");
    EXPECT_EQ(Run({"0,5", "meter", "meter"}, {}, comma).out, "invalid number\n");
    EXPECT_EQ(Run({"--batch"}, "0\t1\t0\t1\n", comma).out, "0,001\n");
    EXPECT_EQ(Run({"--decimal-mark", ".", "0.5", "meter", "meter"}, {}, comma).out, "0.5\n");
    EXPECT_EQ(Run({"0.5", "meter", "meter"}).out, "0.5\n");
}

TEST_F(Cli, BatchReadsVeryLongLines) {
    const std::string longText(100000, '7');
    const RunResult r =
        Run({"--batch"}, "0\t1\t1\t" + longText + "\n0\t1\t1\t0." + std::string(100000, '0') + "1\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "error: Floating point overflow.\n0\n");
}

TEST_F(Cli, VersionLinesAsGnuToolsWriteThem) {
    const RunResult r = Run({"--version"});
    EXPECT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "unitora-convert (Unitora) 1.31");
    EXPECT_NE(r.out.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NO WARRANTY"), std::string::npos) << r.out;
}

TEST_F(Cli, EveryModeReportsAFailedWrite) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // clang-format off
    const std::vector<std::vector<std::string>> modes = {
        {"5", "kilometer", "mile"}, {"--list"}, {"--list", "Length"}, {"--help"}, {"--version"},
        {"--batch"}, {"-", "km", "mi"}, {"12x", "meter", "meter"}};
    // clang-format on
    for (const auto& args : modes) {
        const RunResult r = Run(args, "0\t0\t1\t5\n5\n", {"LC_ALL=C"}, "/dev/full");
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("cannot write standard output"), std::string::npos) << args[0] << ": " << r.err;
    }
}

TEST_F(Cli, DecimalMarkIsOnePrintableCharacterThatCannotBeMistaken) {
    for (const std::string mark : {",", "'", "_", "\xC2\xB7" /* · */, "\xD9\xAB" /* Arabic ٫ */}) {
        const RunResult r = Run({"--decimal-mark", mark, "0.5", "meter", "meter"});
        EXPECT_EQ(r.status, 0) << mark << r.err;
        EXPECT_EQ(r.out, "0" + mark + "5\n");
    }
    // clang-format off
    for (const std::string mark : {"\n", "5", "0", "+", "-", "E", "e", " ", "\t", "\r", "\x7F", "\x1B",
                                   "\xC2\x85" /* NEL */, "\xC2\xA0" /* no-break space */, "\xE2\x80\xAE",
                                   "\xFF", "\xC3", "\xC0\xAE" /* overlong . */, ",,", ""}) {
        // clang-format on
        const RunResult r = Run({"--decimal-mark", mark, "0.5", "meter", "meter"});
        EXPECT_EQ(r.status, 2) << "[" << mark << "]";
        EXPECT_EQ(r.out, "") << "[" << mark << "]";
    }
    // A newline as the mark used to double the batch's line count.
    EXPECT_EQ(Run({"--batch", "--decimal-mark", "\n"}, "0\t1\t1\t0.5\n").out, "");
}

TEST_F(Cli, ListShowsOneCategoryWhenAsked) {
    std::string expected = "0 Length\n";
    const auto table = UnitTable(Length);
    for (std::size_t i = 0; i < table.size(); ++i)
        expected += "  " + std::to_string(i) + " " + std::string(table[i].Name) + "\n";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--list", "--category", "Length"},
                                                 {"--list", "Length"},
                                                 {"--list", "0"},
                                                 {"--category=length", "--list"}}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, 0) << args[1];
        EXPECT_EQ(r.out, expected) << args[1];
    }
    const RunResult unknown = Run({"--list", "Lenght"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("Length"), std::string::npos) << unknown.err;
}

TEST_F(Cli, CarriageReturnBeforeTheLineEndBelongsToTheLineEnd) {
    const RunResult r = Run({"--batch"}, "0\t0\t1\t5\r\n0\tkm\tm\t2.5\r\n0\t0\t1\t1\r");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "5000\n2500\n1000\n");
    EXPECT_EQ(Run({"-", "km", "m"}, "5\r\n7\r\n").out, "5000\n7000\n");
    // Inside the line a CR is still a character of the text.
    EXPECT_EQ(Run({"--batch"}, "0\t0\t1\t5\r5\n").out, "invalid number\n");
}

TEST_F(Cli, MessagesShowControlBytesEscaped) {
    const RunResult batch = Run({"--batch"},
                                "Len\x1b[2Jgth\t0\t1\t5\n0\t\x07\xC2\x9B"
                                "31m\t1\t5\n");
    EXPECT_EQ(batch.status, 0);
    const auto lines = Lines(batch.out);
    ASSERT_EQ(lines.size(), 2u) << batch.out;
    EXPECT_NE(lines[0].find("'Len\\x1B[2Jgth'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("'\\x07\\xC2\\x9B31m'"), std::string::npos) << lines[1];
    const RunResult one = Run({"1", "meter", "fo\x1b]0;title\x07o\\t"});
    EXPECT_EQ(one.status, 2);
    EXPECT_NE(one.err.find("'fo\\x1B]0;title\\x07o\\\\t'"), std::string::npos) << one.err;
    for (const std::string* text : {&batch.out, &one.err}) {
        for (char c : *text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    }
}

TEST_F(Cli, SymbolsPluralsAndCategoriesSettledByTheOtherUnit) {
    const Case cases[] = {
        {{"1", "km", "mi"}, 0, "0.6213711922\n", ""},
        {{"100", "°C", "°F"}, 0, "212\n", ""},
        {{"0", "K", "degC"}, 0, "-273.15\n", ""},
        {{"1", "miles per hour", "km/h"}, 0, "1.609344\n", ""},
        {{"3", "feet", "inches"}, 0, "36\n", ""},
        {{"1", "oz", "g"}, 0, "28.34952312\n", ""},
        {{"1", "oz", "mL"}, 0, "29.57352956\n", ""},
        {{"--category", "Volume", "1", "oz", "oz"}, 0, "1\n", ""},
        {{"1", "oz", "oz"}, 2, "", "Volume (ounce (fluid) to ounce (fluid)) or Mass (ounce to ounce)"},
        {{"1", "Mm", "km"}, 2, "", "unknown unit 'Mm'"},
        {{"5", "km", "milee"}, 2, "", "did you mean mile, mil, mi or mile²?"},
        {{"1", "kg", "km"}, 2, "", "not in one category"},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const auto& arg : c.args) label += "[" + arg + "] ";
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << label << r.err;
        EXPECT_EQ(r.out, c.out) << label;
        if (!c.errContains.empty()) {
            EXPECT_NE(r.err.find(c.errContains), std::string::npos) << label << r.err;
        }
    }
    EXPECT_EQ(Run({"--batch"}, "Length\tkm\tmi\t1\nTemperature\tC\tF\t100\n").out, "0.6213711922\n212\n");
}

// The words as one query, in one argument or several; what does not read
// gets the messages of VALUE FROM TO. Results are those of the same
// conversion in the core.
TEST_F(Cli, QueriesInOneArgumentOrSeveral) {
    const auto unit = [](int category, std::string_view name) {
        const auto table = UnitTable(category);
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].Name == name) return static_cast<int>(i);
        return -2;
    };
    const std::string kmToMi =
        ConvertText({Length, unit(Length, "kilometer"), unit(Length, "mile")}, "5", Point).text + "\n";
    const std::string fToC =
        ConvertText({Temperature, unit(Temperature, "Fahrenheit"), unit(Temperature, "Celsius")}, "100",
                    Point)
            .text +
        "\n";
    const std::string kmSuggestions =
        "3.106855961 mi\n16404.19948 ft\n196850.3937 in\n5468.066492 yd\n5000 m\n";
    const std::string inToCm =
        ConvertText({Length, unit(Length, "inch"), unit(Length, "centimeter")}, "12", Point).text + "\n";
    const std::string ozToMl =
        ConvertText({Volume, unit(Volume, "ounce (fluid)"), unit(Volume, "milliliter")}, "1", Point).text +
        "\n";
    struct QueryCase {
        std::vector<std::string> args;
        int status;
        std::string out;
        const char* errContains;
    };
    const QueryCase cases[] = {
        {{"5", "km", "in", "mi"}, 0, kmToMi, ""},
        {{"5km", "mi"}, 0, kmToMi, ""},
        {{"5km", "in", "mi"}, 0, kmToMi, ""},
        {{"5 km", "in", "mi"}, 0, kmToMi, ""},
        {{"5 km in mi"}, 0, kmToMi, ""},
        {{"5", "kilometres", "to", "miles"}, 0, kmToMi, ""},
        {{"5", "KM", "→", "MI"}, 0, kmToMi, ""},
        {{"100 °F in °C"}, 0, fToC, ""},
        {{"100F", "C"}, 0, fToC, ""},
        {{"12", "in", "in", "cm"}, 0, inToCm, ""},
        {{"1", "oz", "in", "mL"}, 0, ozToMl, ""},
        {{"--category", "Volume", "1 oz in mL"}, 0, ozToMl, ""},
        {{"--decimal-mark", ",", "5,0 km in mi"}, 0, "3,106855961\n", ""},
        {{"--", "-40", "degC", "to", "degF"}, 0, "-40\n", ""},
        // Three words starting with a number keep their old meaning.
        {{"5", "in", "mi"},
         0,
         ConvertText({Length, unit(Length, "inch"), unit(Length, "mile")}, "5", Point).text + "\n",
         ""},
        {{"0,5", "km", "mi"}, 1, "invalid number\n", ""},
        {{"1", "oz", "oz"}, 2, "", "fit more than one category"},
        // What does not read is answered as VALUE FROM TO would be.
        {{"5,5", "km", "in", "mi"}, 1, "invalid number\n", ""},
        {{"abc", "km", "in", "mi"}, 1, "invalid number\n", ""},
        {{"5", "kmm", "in", "mi"}, 2, "", "unknown unit 'kmm'; did you mean km,"},
        {{"5", "km", "to", "milee"}, 2, "", "did you mean mile, mil, mi"},
        {{"5km", "kg"}, 2, "", "are not in one category"},
        {{"5", "KN", "in", "KN"}, 2, "", "fit more than one category"},
        {{"--category", "Mass", "5 km in mi"}, 2, "", "unknown unit 'km' in Mass"},
        {{"--category", "Lenght", "5 km in mi"}, 2, "", "unknown category 'Lenght'"},
        {{"1e4933", "km", "in", "mi"}, 3, "", "Floating point overflow."},
        // A value with one unit: the launchers' suggestions, one a line.
        {{"5", "km"}, 0, kmSuggestions, ""},
        {{"5km"}, 0, kmSuggestions, ""},
        {{"5 fl oz"}, 0, "0.1478676478 L\n147.8676478 mL\n147.8676478 cm³\n0.0390625 gal\n0.15625 qt\n", ""},
        {{"5 sq ft"}, 0, "0.4645152 m²\n4645.152 cm²\n0.5555555556 yd²\n720 in²\n", ""},
        // One argument is always a query: a troy pound, as the launchers read it.
        {{"1 lb t"}, 0, "0.3732417 kg\n0.8228570952 lb\n373.2417 g\n13.16571352 oz\n", ""},
        {{"1", "lb", "t"},
         0,
         ConvertText({Mass, unit(Mass, "pound"), unit(Mass, "ton (metric)")}, "1", Point).text + "\n",
         ""},
        {{"5 km to"}, 2, "", "a unit to convert to is missing after 'to'"},
        {{"5", "km", "→"}, 2, "", "a unit to convert to is missing after '→'"},
        {{"5 km = mi"}, 0, kmToMi, ""},
        {{"5", "km", "=", "mi"}, 0, kmToMi, ""},
        {{"5 km ⇒ xyz"}, 2, "", "unknown unit 'xyz'"},
        {{"- km in mi"}, 1, "invalid number\n", ""},
        {{".e5 km in m"}, 0, "0\n", ""},
        {{"--decimal-mark", ",", ",e5 km in m"}, 0, "0\n", ""},
        {{"5 km in"},
         0,
         ConvertText({Length, unit(Length, "kilometer"), unit(Length, "inch")}, "5", Point).text + "\n",
         ""},
        {{"in", "mi"}, 2, "", "VALUE FROM TO"},
    };
    for (const QueryCase& c : cases) {
        std::string label;
        for (const auto& arg : c.args) label += "[" + arg + "] ";
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << label << r.err;
        EXPECT_EQ(r.out, c.out) << label;
        EXPECT_NE(r.err.find(c.errContains), std::string::npos) << label << r.err;
        if (*c.errContains == '\0') {
            EXPECT_EQ(r.err, "") << label;
        }
    }
    // Where the decimal mark is a comma, the query's value rules hold on
    // every path: a point before three digits may group thousands.
    const std::vector<std::string> comma = CommaLocale();
    ASSERT_FALSE(comma.empty()) << "no localedef";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"1.000 m in km"}, {"1.000", "m", "in", "km"}, {"10.000km", "in", "mi"}}) {
        const RunResult r = Run(args, "", comma);
        EXPECT_EQ(r.out, "invalid number\n") << args[0];
        EXPECT_EQ(r.status, 1) << args[0];
    }
    EXPECT_EQ(Run({"1,5 km in m"}, "", comma).out, "1500\n");
    EXPECT_EQ(Run({"1.5 km in m"}, "", comma).out, "1500\n");
    // A value stream reads through a query's units as well.
    EXPECT_EQ(Run({"-", "km", "in", "mi"}, "5\n").out, kmToMi);
}

TEST_F(Cli, DashReadsValuesOneALine) {
    std::string input, expected;
    for (int i = 1; i <= 5; ++i) {
        input += std::to_string(i) + "\n";
        expected += ConvertText({Length, 0, 7}, std::to_string(i), Point).text + "\n";
    }
    input += "12x\n\n1e4933\n1e4932\n3";
    expected += "invalid number\n\nerror: Floating point overflow.\nerror: Floating point overflow.\n" +
                ConvertText({Length, 0, 7}, "3", Point).text + "\n";
    const RunResult r = Run({"-", "km", "mi"}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(Run({"-", "km", "nowhere"}, "1\n").status, 2);
}

TEST_F(Cli, AnswersEachLineBeforeWaitingForTheNext) {
    // A program that writes a line and waits for its answer must get it
    // while the converter's output is a pipe.
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::string program = UNITORA_CONVERT_PATH, batch = "--batch";
    char* argv[] = {program.data(), batch.data(), nullptr};
    std::string locale = "LC_ALL=C";
    std::vector<char*> envp = {locale.data()};
    std::vector<std::string> sanitizer;
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) sanitizer.push_back(std::string(name) + "=" + value);
    for (auto& entry : sanitizer) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    for (const auto& [line, answer] : {std::pair<std::string, std::string>{"0\t0\t1\t5\n", "5000\n"},
                                       {"Length\tkm\tcm\t1\n", "100000\n"}}) {
        ASSERT_EQ(write(toChild[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        std::string got;
        while (got.size() < answer.size()) {
            pollfd fd{fromChild[0], POLLIN, 0};
            ASSERT_GT(poll(&fd, 1, 20000), 0) << "no answer to " << line;
            char buffer[256];
            const ssize_t n = read(fromChild[0], buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            got.append(buffer, static_cast<std::size_t>(n));
        }
        EXPECT_EQ(got, answer);
    }
    close(toChild[1]);
    close(fromChild[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(Cli, LineBeyondTheLimitGivesOneErrorAndMemoryStaysBounded) {
    constexpr std::size_t Limit = std::size_t{16} << 20;
    // A line of exactly the limit still converts; one byte more is refused
    // without being held, and the next line is read as usual.
    const std::filesystem::path input = dir_ / "long";
    {
        std::ofstream file(input, std::ios::binary);
        const std::string head = "0\t1\t1\t";
        file << head << std::string(Limit - head.size() - 1, '0') << "1\n";
        file << head << std::string(Limit - head.size(), '0') << "1\r\n";
        // A CR right after the limit is inside the line, not its end.
        file << head << std::string(Limit - head.size() - 1, '0') << "1\r1\n";
        file << "0\t0\t1\t2\n";
        // Then 96 MB without a line break, as from /dev/zero, and a last line.
        const std::string zeros(1 << 20, '\0');
        for (int i = 0; i < 96; ++i) file << zeros;
        file << "\n0\t0\t1\t3";
    }
    const RunResult r = RunWithInputFile({"--batch"}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string tooLong = "error: line longer than 16777216 bytes";
    EXPECT_EQ(r.out, "1\n" + tooLong + "\n" + tooLong + "\n2000\n" + tooLong + "\n3000\n");
    // About one buffer of the limit, whatever the input (holding the 96 MB
    // would take more; a sanitizer build adds its own shadow memory).
    EXPECT_LT(r.maxResidentKb, 96 * 1024) << "peak resident memory in KB";
    std::filesystem::remove(input);
}

// A sanitizer build keeps terabytes of address space reserved, so it cannot
// run under a limit of its virtual memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool AddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitizer = false;
#endif

// A read that fails is an error with its reason and status 2, after the
// answers already given; it never passes for the end of the input, and
// running out of memory for a line is such a failure.
TEST_F(Cli, AFailedReadIsReportedNeverTakenForTheEndOfInput) {
    const std::string readError = "unitora-convert: cannot read standard input: ";
    for (const auto& args : {std::vector<std::string>{"--batch"}, std::vector<std::string>{"-", "km", "m"}}) {
        const RunResult r = RunWithInputFile(args, dir_); // a folder as standard input
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_NE(r.err.find(readError + std::strerror(EISDIR)), std::string::npos) << r.err;
    }
    if (AddressSanitizer) GTEST_SKIP() << "no limit of virtual memory under AddressSanitizer";
    // The middle line, within the line limit, needs more memory than the
    // process may have (it starts with a few MB); the lines around it need
    // next to none.
    const std::filesystem::path input = dir_ / "large-line";
    {
        std::ofstream file(input, std::ios::binary);
        file << "0\t0\t1\t1\n0\t0\t1\t" << std::string(std::size_t{15} << 20, '1') << "\n0\t0\t1\t2\n";
    }
    program_ = "/bin/sh";
    for (const auto& args : {std::vector<std::string>{"--batch"}, std::vector<std::string>{"-", "km", "m"}}) {
        std::vector<std::string> shell = {"-c", "ulimit -v 16000 && exec \"$0\" \"$@\"",
                                          UNITORA_CONVERT_PATH};
        shell.insert(shell.end(), args.begin(), args.end());
        const RunResult r = RunWithInputFile(shell, input);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, args[0] == "-" ? "invalid number\n" : "1000\n") << args[0];
        EXPECT_NE(r.err.find(readError + std::strerror(ENOMEM)), std::string::npos)
            << args[0] << ": " << r.err;
    }
    std::filesystem::remove(input);
}

TEST_F(Cli, EveryExampleOfTheManualPageRuns) {
    // Each "$ command" line of EXAMPLES with the lines after it as its
    // output, after the page's escapes are undone.
    std::ifstream page(UNITORA_CONVERT_MAN_PAGE);
    ASSERT_TRUE(page) << UNITORA_CONVERT_MAN_PAGE;
    const auto plain = [](std::string line) {
        // clang-format off
        const std::pair<const char*, const char*> escapes[] = {
            {"\\(aq", "'"}, {"\\(rs", "\\"}, {"\\(dq", "\""}, {"\\-", "-"}, {"\\(de", "\xC2\xB0"},
            {"\\(mc", "\xC2\xB5"}, {"\\(S2", "\xC2\xB2"}, {"\\e", "\\"}, {"\\&", ""}};
        // clang-format on
        for (const auto& [from, to] : escapes) {
            for (std::size_t at = line.find(from); at != std::string::npos;
                 at = line.find(from, at + std::strlen(to)))
                line.replace(at, std::strlen(from), to);
        }
        return line;
    };
    std::vector<std::pair<std::string, std::string>> examples;
    bool inExamples = false, inText = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH", 0) == 0) inExamples = line == ".SH EXAMPLES";
        if (!inExamples) continue;
        if (line == ".nf")
            inText = true;
        else if (line == ".fi")
            inText = false;
        else if (inText && line.rfind("$ ", 0) == 0)
            examples.emplace_back(plain(line.substr(2)), "");
        else if (inText && !examples.empty())
            examples.back().second += plain(line) + "\n";
    }
    ASSERT_GE(examples.size(), 5u);
    const std::string folder = std::filesystem::path(UNITORA_CONVERT_PATH).parent_path().string();
    program_ = "/bin/sh";
    for (const auto& [command, output] : examples) {
        const RunResult r = Run({"-c", command}, {}, {"LC_ALL=C.UTF-8", "PATH=" + folder + ":/usr/bin:/bin"});
        EXPECT_EQ(r.out + r.err, output) << command;
    }
}

} // namespace
} // namespace unitora
