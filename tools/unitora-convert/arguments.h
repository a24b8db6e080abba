#pragma once
// The command line read into options and positional words: --list, --batch,
// --help (-h), --version, --category NAME and --decimal-mark C (each also as
// --option=VALUE), "--" ending the options. Any other word, "-5", "-e2" and
// "-" included, is positional. Which mode the words ask for is main's to
// decide.
#include <string>
#include <string_view>
#include <vector>

namespace unitora::cli {

struct Arguments {
    bool list = false, batch = false, help = false, version = false;
    std::string_view categoryName = {};
    std::string_view givenMark = {};
    bool markGiven = false;
    std::vector<std::string_view> positional = {};
    // The usage error of the first word that does not read (an unknown
    // option, an option without its value); the rest is then not read.
    std::string error;
};

Arguments ReadArguments(int argc, char** argv);

} // namespace unitora::cli
