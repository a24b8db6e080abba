#pragma once
// --batch: one conversion a line of standard input,
// CATEGORY<TAB>IN<TAB>OUT<TAB>TEXT, one result or error line each.
#include "conversion/number_text.h"

namespace unitora::cli {

int RunBatch(DecimalMark mark);

} // namespace unitora::cli
