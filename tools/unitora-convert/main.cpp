// unitora-convert: the converter's core from the command line, for scripts
// and for checking the core from outside. It prints exactly the text the
// window's output box would show.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "convert.h"
#include "unit_lookup.h"
#include "unit_tables.h"

#ifndef UNITORA_VERSION
#define UNITORA_VERSION "unknown"
#endif

namespace {

using namespace unitora;
using namespace unitora::cli;

constexpr int ExitNumber = 0;
constexpr int ExitInvalid = 1;
constexpr int ExitUsage = 2;
constexpr int ExitOverflow = 3;

constexpr std::string_view OverflowMessage = "Floating point overflow.";

const char* const HelpText =
    "Usage: unitora-convert [--category NAME] [--decimal-mark C] VALUE FROM TO\n"
    "       unitora-convert --batch [--decimal-mark C]\n"
    "       unitora-convert --list\n"
    "\n"
    "Converts VALUE from unit FROM to unit TO and prints the result as the\n"
    "Unitora window shows it (ten significant digits, \"INF\", or\n"
    "\"invalid number\"). Unit names are those of --list, in any letter case;\n"
    "meter2, meter3 and Reaumur may be typed for meter², meter³ and Réaumur.\n"
    "The category is found from the unit names unless --category is given\n"
    "(a name or 0-12); with --category a unit may also be given by its index.\n"
    "VALUE is read as the window reads it: \".\" is its decimal point.\n"
    "\n"
    "Options:\n"
    "  --category NAME     the category of FROM and TO\n"
    "  --decimal-mark C    the decimal mark of results (default: the locale's)\n"
    "  --list              print the categories and their units with indexes\n"
    "  --batch             convert lines CATEGORY<TAB>IN<TAB>OUT<TAB>TEXT from\n"
    "                      standard input, one output line for each: the\n"
    "                      result (empty when there is none), or \"error: \"\n"
    "                      and the reason. IN and OUT are names or indexes\n"
    "                      (-1: no selection); TEXT is the rest of the line.\n"
    "  --help              show this help\n"
    "  --version           show the version\n"
    "  --                  end of options (for values starting with \"--\")\n"
    "\n"
    "Exit status: 0 a number (or no output), 1 \"invalid number\",\n"
    "2 usage error, 3 floating point overflow.\n";

int UsageError(const std::string& message) {
    std::fprintf(stderr, "unitora-convert: %s\n", message.c_str());
    std::fprintf(stderr, "Try 'unitora-convert --help'.\n");
    return ExitUsage;
}

// A field quoted for a message; a very long one is cut (at a character
// boundary) so that one bad line cannot flood the output.
std::string Quoted(std::string_view text) {
    constexpr std::size_t Shown = 40;
    std::size_t cut = text.size();
    if (cut > Shown) {
        cut = Shown;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    std::string quoted;
    quoted.reserve(cut + 5);
    quoted.append(1, '\'').append(text.substr(0, cut)).append(cut < text.size() ? "...'" : "'");
    return quoted;
}

bool IsInteger(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string UnknownUnitMessage(std::string_view name, int category) {
    if (IsInteger(name)) {
        if (category < 0) return "unit " + Quoted(name) + " is an index: give its category with --category";
        return "unit index " + Quoted(name) + " is outside " + std::string(CategoryName(category)) + " (0 to " +
               std::to_string(UnitTable(category).size() - 1) + ", or -1 for none)";
    }
    std::string message = "unknown unit " + Quoted(name);
    if (category >= 0) message += " in " + std::string(CategoryName(category));
    const auto close = CloseUnitNames(name, category);
    if (!close.empty()) message += "; did you mean " + JoinChoices(close) + "?";
    else message += "; see --list";
    return message;
}

std::string UnknownCategoryMessage(std::string_view name) {
    std::string message = "unknown category " + Quoted(name);
    const auto close = CloseCategoryNames(name);
    if (!close.empty()) message += "; did you mean " + JoinChoices(close) + "?";
    else message += " (a name such as Length, or 0-12)";
    return message;
}

// ---------------------------------------------------------------------------
// Output through one large buffer; written at once when full, at the end,
// and after every line only when a person is watching.

class Output {
public:
    explicit Output(int fd) : fd_(fd), interactive_(isatty(fd) == 1) { buffer_.reserve(Capacity); }
    ~Output() { Flush(); }

    void Append(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= Capacity - 4096) Flush();
    }
    void EndLine() {
        buffer_ += '\n';
        if (interactive_ || buffer_.size() >= Capacity - 4096) Flush();
    }
    bool Flush() {
        std::size_t done = 0;
        while (done < buffer_.size()) {
            const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                failed_ = true;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        buffer_.clear();
        return !failed_;
    }
    bool Failed() const { return failed_; }

private:
    static constexpr std::size_t Capacity = 1 << 16;
    int fd_;
    bool interactive_;
    bool failed_ = false;
    std::string buffer_;
};

// ---------------------------------------------------------------------------

void ConvertBatchLine(std::string_view line, Output& out) {
    std::string_view fields[3];
    for (auto& field : fields) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            out.Append("error: expected CATEGORY<TAB>IN<TAB>OUT<TAB>TEXT");
            out.EndLine();
            return;
        }
        field = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    const auto category = FindCategory(fields[0]);
    if (!category) {
        out.Append("error: " + UnknownCategoryMessage(fields[0]));
        out.EndLine();
        return;
    }
    int indexes[2];
    for (int side = 0; side < 2; ++side) {
        const auto index = FindUnitIn(*category, fields[side + 1]);
        if (!index) {
            out.Append("error: " + UnknownUnitMessage(fields[side + 1], *category));
            out.EndLine();
            return;
        }
        indexes[side] = *index;
    }
    char result[ConvertTextCapacity];
    try {
        const std::size_t length = ConvertTextTo(*category, line, indexes[0], indexes[1], result);
        out.Append(std::string_view(result, length));
    } catch (const FloatingPointOverflow&) {
        out.Append("error: ");
        out.Append(OverflowMessage);
    }
    out.EndLine();
}

int RunBatch() {
    Output out(STDOUT_FILENO);
    std::vector<char> buffer(1 << 16);
    std::size_t begin = 0, end = 0;
    for (;;) {
        if (end == buffer.size()) {
            if (begin > 0) {
                std::memmove(buffer.data(), buffer.data() + begin, end - begin);
                end -= begin;
                begin = 0;
            } else {
                buffer.resize(buffer.size() * 2);  // one very long line
            }
        }
        const ssize_t n = ::read(STDIN_FILENO, buffer.data() + end, buffer.size() - end);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.Flush();
            std::fprintf(stderr, "unitora-convert: cannot read standard input: %s\n", std::strerror(errno));
            return ExitUsage;
        }
        if (n == 0) break;
        std::size_t scanFrom = end;
        end += static_cast<std::size_t>(n);
        for (;;) {
            const void* newline = std::memchr(buffer.data() + scanFrom, '\n', end - scanFrom);
            if (newline == nullptr) break;
            const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(newline) - buffer.data());
            ConvertBatchLine(std::string_view(buffer.data() + begin, stop - begin), out);
            begin = scanFrom = stop + 1;
        }
        if (out.Failed()) break;
    }
    if (begin < end && !out.Failed()) ConvertBatchLine(std::string_view(buffer.data() + begin, end - begin), out);
    if (!out.Flush()) {
        std::fprintf(stderr, "unitora-convert: cannot write standard output: %s\n", std::strerror(errno));
        return ExitUsage;
    }
    return 0;
}

int PrintList() {
    std::string text;
    for (int c = 0; c < CategoryCount; ++c) {
        text += std::to_string(c) + " " + std::string(CategoryName(c)) + "\n";
        const auto table = UnitTable(c);
        for (std::size_t i = 0; i < table.size(); ++i) {
            text += "  " + std::to_string(i) + " " + std::string(table[i].Name) + "\n";
        }
    }
    std::fputs(text.c_str(), stdout);
    return 0;
}

int ConvertOne(std::string_view categoryName, const std::vector<std::string_view>& args) {
    const std::string_view value = args[0], from = args[1], to = args[2];
    int category = -1;
    int indexes[2] = {-1, -1};
    if (!categoryName.empty()) {
        const auto found = FindCategory(categoryName);
        if (!found) return UsageError(UnknownCategoryMessage(categoryName));
        category = *found;
        const std::string_view names[2] = {from, to};
        for (int side = 0; side < 2; ++side) {
            const auto index = FindUnitIn(category, names[side]);
            if (!index) return UsageError(UnknownUnitMessage(names[side], category));
            indexes[side] = *index;
        }
    } else {
        const auto in = FindUnit(from);
        if (!in) return UsageError(UnknownUnitMessage(from, -1));
        const auto out = FindUnit(to);
        if (!out) return UsageError(UnknownUnitMessage(to, -1));
        if (in->category != out->category) {
            return UsageError(Quoted(from) + " (" + std::string(CategoryName(in->category)) + ") and " +
                              Quoted(to) + " (" + std::string(CategoryName(out->category)) +
                              ") are not in one category");
        }
        category = in->category;
        indexes[0] = in->index;
        indexes[1] = out->index;
    }
    std::string result;
    try {
        result = ConvertText(category, value, indexes[0], indexes[1]);
    } catch (const FloatingPointOverflow&) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(OverflowMessage.size()), OverflowMessage.data());
        return ExitOverflow;
    }
    std::printf("%s\n", result.c_str());
    return result == InvalidNumberText ? ExitInvalid : ExitNumber;
}

} // namespace

int main(int argc, char** argv) {
    bool list = false, batch = false, help = false, version = false;
    std::string_view categoryName, mark;
    bool markGiven = false;
    std::vector<std::string_view> positional;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto takeValue = [&](std::string_view option, std::string_view& target) -> bool {
            if (arg.size() > option.size() && arg.substr(0, option.size()) == option &&
                arg[option.size()] == '=') {
                target = arg.substr(option.size() + 1);
                return true;
            }
            if (arg != option) return false;
            if (i + 1 >= argc) {
                target = {};
                throw std::string(std::string(option) + " needs a value");
            }
            target = argv[++i];
            return true;
        };
        try {
            if (arg == "--") {
                for (++i; i < argc; ++i) positional.emplace_back(argv[i]);
                break;
            } else if (arg == "--list") {
                list = true;
            } else if (arg == "--batch") {
                batch = true;
            } else if (arg == "--help" || arg == "-h") {
                help = true;
            } else if (arg == "--version") {
                version = true;
            } else if (takeValue("--category", categoryName)) {
                if (categoryName.empty()) return UsageError("--category needs a name");
            } else if (takeValue("--decimal-mark", mark)) {
                markGiven = true;
            } else if (arg.size() > 2 && arg.substr(0, 2) == "--") {
                return UsageError("unknown option " + Quoted(arg));
            } else {
                positional.push_back(arg);  // values such as -5 or -e2 included
            }
        } catch (const std::string& message) {
            return UsageError(message);
        }
    }

    if (help) {
        std::fputs(HelpText, stdout);
        return 0;
    }
    if (version) {
        std::printf("unitora-convert %s\n", UNITORA_VERSION);
        return 0;
    }
    if (markGiven) {
        if (NameLength(mark) != 1) return UsageError("--decimal-mark needs exactly one character");
        SetDecimalMark(mark);
    } else {
        SetDecimalMark(SystemDecimalMark());
    }
    if (list) {
        if (batch || !positional.empty()) return UsageError("--list takes no other arguments");
        return PrintList();
    }
    if (batch) {
        if (!positional.empty() || !categoryName.empty()) return UsageError("--batch reads its conversions from standard input");
        return RunBatch();
    }
    if (positional.size() != 3) return UsageError("expected VALUE FROM TO");
    return ConvertOne(categoryName, positional);
}
