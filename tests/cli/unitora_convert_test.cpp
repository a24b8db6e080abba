// The command-line converter seen from outside: the real binary is run with
// arguments and standard input, and its output and exit status are checked.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "convert.h"
#include "unit_tables.h"

extern char** environ;

namespace unitora {
namespace {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/unitora-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs the converter with `input` as standard input, in the C locale
    // (decimal mark ".") unless the test passes --decimal-mark.
    RunResult Run(const std::vector<std::string>& args, const std::string& input = {},
                  std::vector<std::string> environment = {"LC_ALL=C"}) {
        const std::filesystem::path inputFile = dir_ / "stdin";
        std::ofstream(inputFile, std::ios::binary) << input;

        std::vector<char*> argv;
        std::string program = UNITORA_CONVERT_PATH;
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
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    std::filesystem::path dir_;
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
        {{"1", "metre", "foot"}, 2, "", "meter"},
        {{"1", "meter", "kilogram"}, 2, "", "not in one category"},
        {{"--category", "Temp", "1", "celsius", "kelvin"}, 2, "", "Temperature"},
        {{"--category", "Mass", "1", "meter", "gram"}, 2, "", "unknown unit 'meter' in Mass"},
        {{"--decimal-mark", "ab", "1", "meter", "meter"}, 2, "", "one character"},
        {{"1", "meter"}, 2, "", "VALUE FROM TO"},
        {{"--frobnicate"}, 2, "", "unknown option"},
        {{"--version"}, 0, "unitora-convert 1.31\n", ""},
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
    const std::vector<std::string> texts = {
        "1", "12x", "", " ", "  12", "1e4933", "-0", "1e5120", "98.6", ".5", "5.", "1e-4940",
        "0.000099999999996", "12345678901", "1,5", "-e2", std::string(3000, '9'),
        std::string("1\0" "5", 3), "\xC3\xA9", "1e5x", "3\t4"};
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
            input += "0\t24\t1\t5\n";  // beyond the table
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
        if (kind % 3 == 0) for (char& ch : categoryField) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const std::string inField = (kind % 5 == 0 && in >= 0) ? std::string(UnitTable(category)[static_cast<std::size_t>(in)].Name) : std::to_string(in);
        input += categoryField + "\t" + inField + "\t" + std::to_string(out) + "\t" + text + "\n";
        try {
            expected.push_back(ConvertText(category, text, in, out));
        } catch (const FloatingPointOverflow&) {
            expected.push_back("error: Floating point overflow.");
        }
    }
    input += "0\t0\t1\t2";  // no newline at the end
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
    // A locale with a comma, compiled into this test's folder.
    const auto source = dir_ / "comma.src";
    std::ofstream(source) << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"\"\n"
                             "grouping -1\nEND LC_NUMERIC\n";
    const std::string command = "localedef -c -i '" + source.string() + "' -f UTF-8 '" +
                                (dir_ / "xx_XX.UTF-8").string() + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
    if (!std::filesystem::exists(dir_ / "xx_XX.UTF-8" / "LC_NUMERIC")) GTEST_SKIP() << "no localedef";

    const std::vector<std::string> comma = {"LOCPATH=" + dir_.string(), "LC_ALL=xx_XX.UTF-8"};
    EXPECT_EQ(Run({"0.5", "meter", "meter"}, {}, comma).out, "0,5\n");
    EXPECT_EQ(Run({"0,5", "meter", "meter"}, {}, comma).out, "invalid number\n");
    EXPECT_EQ(Run({"--batch"}, "0\t1\t0\t1\n", comma).out, "0,001\n");
    EXPECT_EQ(Run({"--decimal-mark", ".", "0.5", "meter", "meter"}, {}, comma).out, "0.5\n");
    EXPECT_EQ(Run({"0.5", "meter", "meter"}).out, "0.5\n");
}

TEST_F(Cli, BatchReadsVeryLongLines) {
    const std::string longText(100000, '7');
    const RunResult r = Run({"--batch"}, "0\t1\t1\t" + longText + "\n0\t1\t1\t0." + std::string(100000, '0') + "1\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "error: Floating point overflow.\n0\n");
}

} // namespace
} // namespace unitora
