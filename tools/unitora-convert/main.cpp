// unitora-convert: the converter's core from the command line, for scripts
// and for checking the core from outside. It prints exactly the text the
// window's output box would show.
#include <poll.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/characters.h"
#include "conversion/convert.h"
#include "conversion/query.h"
#include "conversion/text_characters.h"
#include "unitora-convert/query_form.h"
#include "unitora-convert/usage_text.h"
#include "unitora-convert/unit_lookup.h"
#include "catalogue/unit_tables.h"

namespace {

using namespace unitora;
using namespace unitora::cli;

constexpr int ExitNumber = 0;
constexpr int ExitInvalid = 1;
constexpr int ExitTrouble = 2; // usage error, or reading or writing failed
constexpr int ExitOverflow = 3;

// Longest input line kept, line end excluded; a longer one is skipped with
// one error line, so that memory stays bounded whatever the input.
constexpr std::size_t MaxLineLength = std::size_t{16} << 20;

int UsageError(const std::string& message) {
    std::fprintf(stderr, "unitora-convert: %s\n", message.c_str());
    std::fprintf(stderr, "Try 'unitora-convert --help'.\n");
    return ExitTrouble;
}

// ---------------------------------------------------------------------------
// Characters

// Text from the input made safe for a message: control bytes, invisible and
// reordering characters and malformed UTF-8 are written as escapes (\t, \n,
// \r, \xHH, \u{HHHH}), a backslash as \\; the rest as it stands.
std::string Escaped(std::string_view text) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        const Utf8Char d = DecodeUtf8(text.substr(i));
        if (d.length == 0 || (IsControlOrFormat(d.code) && d.code < 0x100)) {
            if (byte == '\t')
                out += "\\t";
            else if (byte == '\n')
                out += "\\n";
            else if (byte == '\r')
                out += "\\r";
            else
                out.append("\\x").append(1, Hex[byte >> 4]).append(1, Hex[byte & 15]);
            ++i;
            continue;
        }
        if (IsControlOrFormat(d.code)) {
            char code[16];
            std::snprintf(code, sizeof code, "\\u{%04X}", static_cast<unsigned>(d.code));
            out += code;
        } else {
            out.append(text.substr(i, d.length));
        }
        i += d.length;
    }
    return out;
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
    std::string quoted(1, '\'');
    quoted.append(Escaped(text.substr(0, cut))).append(cut < text.size() ? "...'" : "'");
    return quoted;
}

// ---------------------------------------------------------------------------
// Messages about names

bool IsInteger(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Suggestions(const std::vector<std::string>& close) {
    std::vector<std::string> shown;
    for (const auto& name : close) shown.push_back(Escaped(name));
    return JoinChoices(shown);
}

// `category` is the unit's category when known, else that of the other unit
// (whose names are suggested first), else -1. `known` says which.
std::string UnknownUnitMessage(std::string_view name, int category, bool known = true) {
    if (IsInteger(name)) {
        if (!known || category < 0)
            return "unit " + Quoted(name) + " is an index: give its category with --category";
        return "unit index " + Quoted(name) + " is outside " + std::string(CategoryName(category)) +
               " (0 to " + std::to_string(UnitTable(category).size() - 1) + ", or -1 for none)";
    }
    std::string message = "unknown unit " + Quoted(name);
    if (known && category >= 0) message += " in " + std::string(CategoryName(category));
    const auto close = CloseUnitNames(name, category);
    if (!close.empty())
        message += "; did you mean " + Suggestions(close) + "?";
    else
        message += "; see --list";
    return message;
}

std::string UnknownCategoryMessage(std::string_view name) {
    std::string message = "unknown category " + Quoted(name);
    const auto close = CloseCategoryNames(name);
    if (!close.empty())
        message += "; did you mean " + Suggestions(close) + "?";
    else
        message += " (a name such as Length, or 0-12)";
    return message;
}

// ---------------------------------------------------------------------------
// Input and output through stdio. Standard output is written in 64 KiB
// blocks, line by line when a person is watching (a terminal), and before
// any read that would wait, so that a program that writes a line and waits
// for its answer gets it.

struct Output {
    void Append(std::string_view text) { fwrite_unlocked(text.data(), 1, text.size(), stdout); }
    void EndLine() { putc_unlocked('\n', stdout); }
    void Line(std::string_view text) {
        Append(text);
        EndLine();
    }
};

// The first failure to write standard output, 0 while there is none.
int g_writeError = 0;

bool OutputFailed() {
    if (g_writeError == 0 && std::ferror(stdout)) g_writeError = errno != 0 ? errno : EIO;
    return g_writeError != 0;
}

// The exit status once the output is complete: `status` when every byte
// reached standard output (closing it too, so that a failure the system
// reports only at close is seen), else a message and ExitTrouble.
int Finish(Output&, int status) {
    OutputFailed();
    errno = 0;
    if (std::fclose(stdout) != 0 && g_writeError == 0) g_writeError = errno != 0 ? errno : EIO;
    if (g_writeError == 0) return status;
    std::fprintf(stderr, "unitora-convert: cannot write standard output: %s\n", std::strerror(g_writeError));
    return ExitTrouble;
}

// Standard input for stdio, doing two things stdio does not: the answers
// held are written out before a read that would wait, and no line reaches
// stdio with more than MaxLineLength + 2 bytes (enough to tell that it is too
// long, a CR of a CR LF included), so that getline's buffer stays bounded
// whatever the input.
ssize_t ReadInput(void* cookie, char* buffer, std::size_t size) {
    std::size_t& lineBytes = *static_cast<std::size_t*>(cookie);
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (__fpending(stdout) > 0 && ::poll(&input, 1, 0) <= 0) std::fflush(stdout);
        ssize_t n;
        do n = ::read(STDIN_FILENO, buffer, size);
        while (n < 0 && errno == EINTR);
        if (n <= 0) return n;
        // Each piece of a line is kept up to the cap, the rest dropped.
        const auto end = static_cast<std::size_t>(n);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < end;) {
            const auto* newline = static_cast<const char*>(std::memchr(buffer + i, '\n', end - i));
            const std::size_t stop = newline ? static_cast<std::size_t>(newline - buffer) : end;
            const std::size_t room = lineBytes < MaxLineLength + 2 ? MaxLineLength + 2 - lineBytes : 0;
            const std::size_t take = std::min(stop - i, room);
            if (kept != i) std::memmove(buffer + kept, buffer + i, take);
            kept += take;
            lineBytes += stop - i;
            i = stop;
            if (newline) {
                buffer[kept++] = '\n';
                lineBytes = 0;
                ++i;
            }
        }
        if (kept > 0) return static_cast<ssize_t>(kept);
    }
}

// Calls handle(line) for every line of standard input, without its line end
// (LF, or CR LF); a last line without LF counts too. A line longer than
// MaxLineLength is not held: it gives one error line, and reading goes on
// after its LF. Returns false when reading fails, with errno set: only the
// end of the input ends the lines, and memory for a line that cannot be had
// is a failure like any other.
template <class Handle>
bool ForEachInputLine(Output& out, Handle&& handle) {
    std::size_t lineBytes = 0;
    std::FILE* in = fopencookie(&lineBytes, "r", cookie_io_functions_t{ReadInput, nullptr, nullptr, nullptr});
    if (in == nullptr) return false;
    static char buffer[1 << 16]; // given, since glibc ignores a size without a buffer
    std::setvbuf(in, buffer, _IOFBF, sizeof buffer);
    char* data = nullptr;
    std::size_t capacity = 0;
    int error = 0;
    while (!OutputFailed()) {
        errno = 0;
        const ssize_t length = getline(&data, &capacity, in);
        // getline fails without marking the stream when its buffer cannot
        // grow, so a failure is whatever is not the end of the input.
        if (length < 0 || (std::ferror(in) && data[length - 1] != '\n')) {
            if (std::ferror(in) || !std::feof(in)) error = errno != 0 ? errno : EIO;
            break; // a line cut short by a failure is no line
        }
        std::string_view line(data, static_cast<std::size_t>(length));
        if (line.ends_with('\n')) line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.size() > MaxLineLength)
            out.Line("error: line longer than " + std::to_string(MaxLineLength) + " bytes");
        else
            handle(line);
    }
    std::free(data);
    std::fclose(in);
    errno = error;
    return error == 0;
}

// The batch's and the value stream's ending: a read failure is reported
// after the lines already done.
int FinishReading(Output& out, bool readOk) {
    const int error = errno;
    const int status = Finish(out, ExitNumber);
    if (!readOk) {
        std::fprintf(stderr, "unitora-convert: cannot read standard input: %s\n", std::strerror(error));
        return ExitTrouble;
    }
    return status;
}

// One result line: the text, or the overflow error.
void ConvertLine(Output& out, Conversion conversion, std::string_view text, DecimalMark mark) {
    char result[ConvertTextCapacity];
    const ConvertTextResult written = ConvertTextTo(conversion, text, mark, result);
    if (written.ec == Overflow) {
        out.Append("error: ");
        out.Append(OverflowMessage);
        out.Append(".");
    } else {
        out.Append(std::string_view(result, static_cast<std::size_t>(written.ptr - result)));
    }
    out.EndLine();
}

// ---------------------------------------------------------------------------

// The conversion from unit `from` to unit `to` of `category`, or the message
// about the first unit that is not there.
std::optional<std::string> FindUnitsIn(int category, std::string_view from, std::string_view to,
                                       Conversion& conversion) {
    const auto in = FindUnitIn(category, from);
    if (!in) return UnknownUnitMessage(from, category);
    const auto out = FindUnitIn(category, to);
    if (!out) return UnknownUnitMessage(to, category);
    conversion = {category, *in, *out};
    return std::nullopt;
}

void ConvertBatchLine(std::string_view line, DecimalMark mark, Output& out) {
    std::string_view fields[3];
    for (auto& field : fields) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            out.Line("error: expected CATEGORY<TAB>IN<TAB>OUT<TAB>TEXT");
            return;
        }
        field = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    const auto category = FindCategory(fields[0]);
    if (!category) {
        out.Line("error: " + UnknownCategoryMessage(fields[0]));
        return;
    }
    Conversion conversion;
    if (const auto error = FindUnitsIn(*category, fields[1], fields[2], conversion)) {
        out.Line("error: " + *error);
        return;
    }
    ConvertLine(out, conversion, line, mark);
}

int RunBatch(DecimalMark mark) {
    Output out;
    const bool readOk =
        ForEachInputLine(out, [&out, mark](std::string_view line) { ConvertBatchLine(line, mark, out); });
    return FinishReading(out, readOk);
}

int PrintList(std::optional<int> only) {
    Output out;
    for (int c = 0; c < CategoryCount; ++c) {
        if (only && *only != c) continue;
        out.Line(std::to_string(c) + " " + std::string(CategoryName(c)));
        const auto table = UnitTable(c);
        for (std::size_t i = 0; i < table.size(); ++i) {
            out.Line("  " + std::to_string(i) + " " + std::string(table[i].Name));
        }
    }
    return Finish(out, ExitNumber);
}

int PrintText(const char* text) {
    Output out;
    out.Append(text);
    return Finish(out, ExitNumber);
}

std::string CategoryList(const std::vector<UnitRef>& units) {
    std::vector<std::string> names;
    for (const UnitRef& unit : units) names.emplace_back(CategoryName(unit.category));
    return JoinChoices(names);
}

std::string UnitChoice(const UnitRef& unit) {
    return std::string(UnitTable(unit.category)[static_cast<std::size_t>(unit.index)].Name);
}

// The category and the two units that FROM and TO name, or a usage error's
// message.
struct Resolved {
    Conversion conversion = {};
    std::string error;
};

Resolved Resolve(std::string_view categoryName, std::string_view from, std::string_view to) {
    Resolved r;
    if (!categoryName.empty()) {
        const auto found = FindCategory(categoryName);
        if (!found) return {.error = UnknownCategoryMessage(categoryName)};
        if (auto error = FindUnitsIn(*found, from, to, r.conversion)) return {.error = std::move(*error)};
        return r;
    }
    const auto ins = FindUnits(from);
    const auto outs = FindUnits(to);
    if (ins.empty() || outs.empty()) {
        // Suggest first within the other unit's category, when it has one.
        const auto& other = ins.empty() ? outs : ins;
        const int hint = other.size() == 1 ? other.front().category : -1;
        return {.error = UnknownUnitMessage(ins.empty() ? from : to, hint, false)};
    }
    std::vector<std::pair<UnitRef, UnitRef>> common;
    for (const UnitRef& in : ins)
        for (const UnitRef& out : outs)
            if (in.category == out.category) common.emplace_back(in, out);
    if (common.empty()) {
        return {.error = Quoted(from) + " (" + CategoryList(ins) + ") and " + Quoted(to) + " (" +
                         CategoryList(outs) + ") are not in one category"};
    }
    if (common.size() > 1) {
        std::vector<std::string> choices;
        for (const auto& [in, out] : common) {
            choices.push_back(std::string(CategoryName(in.category)) + " (" + UnitChoice(in) + " to " +
                              UnitChoice(out) + ")");
        }
        return {.error = Quoted(from) + " and " + Quoted(to) + " fit more than one category: " +
                         JoinChoices(choices) + "; choose one with --category"};
    }
    const auto& [in, out] = common.front();
    r.conversion = {.category = in.category, .in = in.index, .out = out.index};
    return r;
}

// Where the value comes from: the text given, or standard input when the
// VALUE argument is "-" on its own.
enum class ValueSource { Text, InputWhenDash, Unreadable };

int ConvertResolved(Conversion conversion, std::string_view value, DecimalMark mark, ValueSource source);

int ConvertOne(std::string_view categoryName, const std::vector<std::string_view>& args, DecimalMark mark,
               ValueSource source) {
    const Resolved r = Resolve(categoryName, args[1], args[2]);
    if (!r.error.empty()) return UsageError(r.error);
    return ConvertResolved(r.conversion, args[0], mark, source);
}

// A value with one unit: the conversions the launchers offer for it, one a
// line ("3.106855961 mi").
int PrintSuggestions(const std::vector<QueryReading>& readings, DecimalMark mark) {
    Output out;
    int shown = 0;
    for (const QueryReading& reading : readings) {
        char result[ConvertTextCapacity];
        const ConvertTextResult written =
            ConvertTextTo({reading.category, reading.unitIn, reading.unitOut}, reading.value, mark, result);
        if (written.ec != std::errc{} || !written.finite) continue;
        const std::string_view number(result, static_cast<std::size_t>(written.ptr - result));
        out.Append(number);
        out.Append(" ");
        out.Line(UnitSymbol(reading.category, reading.unitOut));
        ++shown;
    }
    if (shown == 0) {
        std::fprintf(stderr, "%.*s.\n", static_cast<int>(OverflowMessage.size()), OverflowMessage.data());
        return ExitOverflow;
    }
    return Finish(out, ExitNumber);
}

// The words after the value when the last is a separator with nothing
// after it, or the text itself: "5 km to" reads as "5 km", a target missing.
std::string_view WithoutTrailingSeparator(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    const std::size_t blank = text.find_last_of(" \t");
    if (blank == std::string_view::npos || !IsQuerySeparator(text.substr(blank + 1))) return text;
    return text.substr(0, blank);
}

// The words as one query, read as the launchers read it: a value with one
// unit prints the suggestions. What does not read as a query is cut the
// plain way and handed to VALUE FROM TO, whose messages say what is wrong.
int ConvertQuery(std::string_view categoryName, const std::vector<std::string_view>& args, DecimalMark mark) {
    const std::string text = JoinWords(args);
    std::optional<int> category;
    if (!categoryName.empty()) {
        category = FindCategory(categoryName);
        if (!category) return UsageError(UnknownCategoryMessage(categoryName));
    }
    const auto readings = ReadQuery(text, {mark.Text()});
    if (!readings.empty() && (!category || *category == readings.front().category)) {
        const QueryReading& reading = readings.front();
        if (!reading.exact) return PrintSuggestions(readings, mark);
        return ConvertResolved({reading.category, reading.unitIn, reading.unitOut}, reading.value, mark,
                               ValueSource::Text);
    }
    const std::string_view shorter = WithoutTrailingSeparator(text);
    if (shorter.size() < text.size()) {
        const auto alone = ReadQuery(shorter, {mark.Text()});
        if (!alone.empty() && !alone.front().exact)
            return UsageError("a unit to convert to is missing after " +
                              Quoted(text.substr(shorter.size() + 1)) + ", as in '5 km in mi'");
    }
    const auto words = PlainQueryWords(text);
    if (!words) {
        if (ParseNumber(text).ErrorPosition == 0 ||
            (!args.empty() && ParseNumber(args[0]).ErrorPosition == 0))
            return UsageError("a unit is missing after the value, as in '5 km in mi' or '5 km'");
        return UsageError("expected VALUE FROM TO, or a query such as '5 km in mi'");
    }
    // "-" reads standard input only as a whole argument of its own. Any
    // other value is read by the query's rules, as the launchers read it:
    // what they would not take ("1.000" where the mark is a comma) is no
    // number here either.
    if (args.size() > 1 && args[0] == "-")
        return ConvertOne(categoryName, {words->value, words->from, words->to}, mark,
                          ValueSource::InputWhenDash);
    const auto value = ReadQueryValue(words->value, mark.Text());
    return ConvertOne(categoryName,
                      {value ? std::string_view(*value) : std::string_view(), words->from, words->to}, mark,
                      value ? ValueSource::Text : ValueSource::Unreadable);
}

int ConvertResolved(Conversion conversion, std::string_view value, DecimalMark mark, ValueSource source) {
    if (source == ValueSource::Unreadable) {
        Output out;
        out.Line(InvalidNumberText);
        return Finish(out, ExitInvalid);
    }
    if (value == "-" && source == ValueSource::InputWhenDash) {
        Output out;
        const bool readOk =
            ForEachInputLine(out, [&](std::string_view line) { ConvertLine(out, conversion, line, mark); });
        return FinishReading(out, readOk);
    }
    const ConvertOutcome result = ConvertText(conversion, value, mark);
    if (result.ec == Overflow) {
        std::fprintf(stderr, "%.*s.\n", static_cast<int>(OverflowMessage.size()), OverflowMessage.data());
        return ExitOverflow;
    }
    Output out;
    out.Line(result.text);
    return Finish(out, result.text == InvalidNumberText ? ExitInvalid : ExitNumber);
}

int Main(int argc, char** argv) {
    bool list = false, batch = false, help = false, version = false;
    std::string_view categoryName, givenMark;
    bool markGiven = false;
    std::vector<std::string_view> positional;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // --option VALUE or --option=VALUE; nullopt when `arg` is another
        // option, an empty message when the value is missing.
        std::string missing;
        const auto value = [&](std::string_view option) -> std::optional<std::string_view> {
            if (arg.size() > option.size() && arg.substr(0, option.size()) == option &&
                arg[option.size()] == '=')
                return arg.substr(option.size() + 1);
            if (arg != option) return std::nullopt;
            if (i + 1 >= argc) {
                missing = std::string(option) + " needs a value";
                return std::string_view();
            }
            return std::string_view(argv[++i]);
        };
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
        } else if (const auto category = value("--category")) {
            if (!missing.empty()) return UsageError(missing);
            categoryName = *category;
            if (categoryName.empty()) return UsageError("--category needs a name");
        } else if (const auto given = value("--decimal-mark")) {
            if (!missing.empty()) return UsageError(missing);
            givenMark = *given;
            markGiven = true;
        } else if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            return UsageError("unknown option " + Quoted(arg));
        } else {
            positional.push_back(arg); // values such as -5, -e2 or - included
        }
    }

    if (help) return PrintText(HelpText);
    if (version) return PrintText(VersionText);
    static char outputBuffer[1 << 16];
    if (isatty(STDOUT_FILENO) != 1) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    if (markGiven && !IsUsableDecimalMark(givenMark)) {
        return UsageError(
            "--decimal-mark needs exactly one character, printable and not a digit, a sign, "
            "E, e or a blank; not " +
            Quoted(givenMark));
    }
    const DecimalMark mark = markGiven ? DecimalMark(givenMark) : SystemDecimalMark();
    if (list) {
        if (batch || positional.size() > 1) return UsageError("--list takes at most one category");
        if (positional.size() == 1 && !categoryName.empty())
            return UsageError("--list takes one category, not two");
        const std::string_view name = positional.empty() ? categoryName : positional.front();
        if (name.empty()) return PrintList(std::nullopt);
        const auto category = FindCategory(name);
        if (!category) return UsageError(UnknownCategoryMessage(name));
        return PrintList(category);
    }
    if (batch) {
        if (!positional.empty() || !categoryName.empty())
            return UsageError("--batch reads its conversions from standard input");
        return RunBatch(mark);
    }
    if (positional.empty()) return UsageError("expected VALUE FROM TO");
    if (positional.size() == 3 && !HoldsValueWithUnit(positional[0], mark.Text())) {
        if (IsQuerySeparator(positional[2]) && FindUnits(positional[2]).empty())
            return UsageError("a unit to convert to is missing after " + Quoted(positional[2]) +
                              ", as in '5 km in mi'");
        return ConvertOne(categoryName, positional, mark, ValueSource::InputWhenDash);
    }
    return ConvertQuery(categoryName, positional, mark);
}

} // namespace

int main(int argc, char** argv) {
    // Nothing may leave main as an exception: memory running out or any
    // other failure ends the program with a message and ExitTrouble.
    try {
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("unitora-convert: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unitora-convert: %s\n", e.what());
    } catch (...) {
        std::fputs("unitora-convert: unexpected failure\n", stderr);
    }
    return ExitTrouble;
}
