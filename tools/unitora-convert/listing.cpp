#include "unitora-convert/listing.h"

#include <string>

#include "catalogue/unit_tables.h"
#include "unitora-convert/exit_status.h"
#include "unitora-convert/standard_io.h"

namespace unitora::cli {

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

} // namespace unitora::cli
