#pragma once
// What unitora-convert says on standard error and in its error lines: input
// quoted so that it cannot hide or garble a message, and the messages about
// names that do not resolve, with "did you mean" suggestions.
#include <string>
#include <string_view>

namespace unitora::cli {

// Text from the input made safe for a message: control bytes, invisible and
// reordering characters and malformed UTF-8 are written as escapes (\t, \n,
// \r, \xHH, \u{HHHH}), a backslash as \\; the rest as it stands.
std::string Escaped(std::string_view text);

// A field quoted for a message; a very long one is cut (at a character
// boundary) so that one bad line cannot flood the output.
std::string Quoted(std::string_view text);

// `category` is the unit's category when known, else that of the other unit
// (whose names are suggested first), else -1. `known` says which.
std::string UnknownUnitMessage(std::string_view name, int category, bool known = true);
std::string UnknownCategoryMessage(std::string_view name);

// Writes a usage error and the hint to --help on standard error; returns
// ExitTrouble.
int UsageError(const std::string& message);

// Writes the usage error for a query that ends at `separator` ("5 km in"):
// the unit to convert to is missing.
int MissingTargetError(std::string_view separator);

// Writes the overflow message on standard error; returns ExitOverflow.
int OverflowError();

} // namespace unitora::cli
