#pragma once
// What --help and --version print.

namespace unitora::cli {

extern const char* const HelpText;
extern const char* const VersionText;

} // namespace unitora::cli
