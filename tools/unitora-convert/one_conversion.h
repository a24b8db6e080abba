#pragma once
// VALUE FROM TO: one conversion, its result on standard output as the
// window's output box shows it; or, with the value "-", every line of
// standard input converted the same way (the value stream).
#include <string_view>
#include <vector>

#include "conversion/convert.h"
#include "conversion/number_text.h"
#include "unitora-convert/standard_io.h"

namespace unitora::cli {

// Where the value comes from: the text given, or standard input when the
// VALUE argument is "-" on its own; Unreadable when the query's rules would
// not take it ("invalid number").
enum class ValueSource { Text, InputWhenDash, Unreadable };

// args are VALUE, FROM and TO; an empty category name leaves the category to
// the units.
int ConvertOne(std::string_view categoryName, const std::vector<std::string_view>& args, DecimalMark mark,
               ValueSource source);

// The conversion once its units are known.
int ConvertResolved(Conversion conversion, std::string_view value, DecimalMark mark, ValueSource source);

// One result line of the value stream or the batch: the text, or the
// overflow error.
void ConvertLine(Output& out, Conversion conversion, std::string_view text, DecimalMark mark);

} // namespace unitora::cli
