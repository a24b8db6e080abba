// unitora-convert: the converter's core from the command line, for scripts
// and for checking the core from outside. It prints exactly the text the
// window's output box would show.
//
// main reads the arguments and picks the mode: --help or --version, --list
// (listing.h), --batch (batch.h), VALUE FROM TO (one_conversion.h), or the
// words as one query (query_mode.h).
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string_view>

#include "catalogue/unit_tables.h"
#include "conversion/number_text.h"
#include "conversion/query.h"
#include "unitora-convert/arguments.h"
#include "unitora-convert/batch.h"
#include "unitora-convert/exit_status.h"
#include "unitora-convert/listing.h"
#include "unitora-convert/messages.h"
#include "unitora-convert/one_conversion.h"
#include "unitora-convert/query_form.h"
#include "unitora-convert/query_mode.h"
#include "unitora-convert/standard_io.h"
#include "unitora-convert/unit_lookup.h"
#include "unitora-convert/usage_text.h"

namespace {

using namespace unitora;
using namespace unitora::cli;

int Main(int argc, char** argv) {
    const Arguments args = ReadArguments(argc, argv);
    if (!args.error.empty()) return UsageError(args.error);
    const std::vector<std::string_view>& positional = args.positional;
    if (args.help) return PrintText(HelpText);
    if (args.version) return PrintText(VersionText);
    BufferOutput();
    if (args.markGiven && !IsUsableDecimalMark(args.givenMark)) {
        return UsageError(
            "--decimal-mark needs exactly one character, printable and not a digit, a sign, "
            "E, e or a blank; not " +
            Quoted(args.givenMark));
    }
    const DecimalMark mark = args.markGiven ? DecimalMark(args.givenMark) : SystemDecimalMark();
    if (args.list) {
        if (args.batch || positional.size() > 1) return UsageError("--list takes at most one category");
        if (positional.size() == 1 && !args.categoryName.empty())
            return UsageError("--list takes one category, not two");
        const std::string_view name = positional.empty() ? args.categoryName : positional.front();
        if (name.empty()) return PrintList(std::nullopt);
        const auto category = FindCategory(name);
        if (!category) return UsageError(UnknownCategoryMessage(name));
        return PrintList(category);
    }
    if (args.batch) {
        if (!positional.empty() || !args.categoryName.empty())
            return UsageError("--batch reads its conversions from standard input");
        return RunBatch(mark);
    }
    if (positional.empty()) return UsageError("expected VALUE FROM TO");
    if (positional.size() == 3 && !HoldsValueWithUnit(positional[0], mark.Text())) {
        if (IsQuerySeparator(positional[2]) && FindUnits(positional[2]).empty())
            return MissingTargetError(positional[2]);
        return ConvertOne(args.categoryName, positional, mark, ValueSource::InputWhenDash);
    }
    return ConvertQuery(args.categoryName, positional, mark);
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
