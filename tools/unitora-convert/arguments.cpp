#include "unitora-convert/arguments.h"

#include <optional>

#include "unitora-convert/messages.h"

namespace unitora::cli {

Arguments ReadArguments(int argc, char** argv) {
    Arguments a;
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
            for (++i; i < argc; ++i) a.positional.emplace_back(argv[i]);
            break;
        } else if (arg == "--list") {
            a.list = true;
        } else if (arg == "--batch") {
            a.batch = true;
        } else if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else if (arg == "--version") {
            a.version = true;
        } else if (const auto category = value("--category")) {
            if (!missing.empty()) return {.error = missing};
            a.categoryName = *category;
            if (a.categoryName.empty()) return {.error = "--category needs a name"};
        } else if (const auto given = value("--decimal-mark")) {
            if (!missing.empty()) return {.error = missing};
            a.givenMark = *given;
            a.markGiven = true;
        } else if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            return {.error = "unknown option " + Quoted(arg)};
        } else {
            a.positional.push_back(arg); // values such as -5, -e2 or - included
        }
    }
    return a;
}

} // namespace unitora::cli
