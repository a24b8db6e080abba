#include "unitora-convert/batch.h"

#include <string>
#include <string_view>

#include "conversion/convert.h"
#include "unitora-convert/messages.h"
#include "unitora-convert/one_conversion.h"
#include "unitora-convert/resolve.h"
#include "unitora-convert/standard_io.h"
#include "unitora-convert/unit_lookup.h"

namespace unitora::cli {
namespace {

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

} // namespace

int RunBatch(DecimalMark mark) {
    Output out;
    const bool readOk =
        ForEachInputLine(out, [&out, mark](std::string_view line) { ConvertBatchLine(line, mark, out); });
    return FinishReading(out, readOk);
}

} // namespace unitora::cli
