#include "unitora-convert/usage_text.h"

#include "version.h"

namespace unitora::cli {

extern const char* const HelpText =
    "Usage: unitora-convert [--category NAME] [--decimal-mark C] VALUE FROM TO\n"
    "       unitora-convert [--category NAME] [--decimal-mark C] - FROM TO\n"
    "       unitora-convert [--category NAME] [--decimal-mark C] QUERY...\n"
    "       unitora-convert --batch [--decimal-mark C]\n"
    "       unitora-convert --list [CATEGORY]\n"
    "\n"
    "Converts VALUE from unit FROM to unit TO and prints the result as the\n"
    "Unitora window shows it (ten significant digits, \"INF\", or\n"
    "\"invalid number\"). A unit is given by its name as --list shows it, in\n"
    "any letter case (meter2, meter3 and Reaumur may be typed for meter²,\n"
    "meter³ and Réaumur), by a spelled-out name such as \"feet\" or \"miles per\n"
    "hour\", or by its symbol: km, mL, lb, °C or degC, K. Symbols take any\n"
    "letter case (KM, kwh) except where case tells them apart (mm, Mm; c, C).\n"
    "The category is found from the units unless --category is given (a name\n"
    "or 0-12); with --category a unit may also be given by its index.\n"
    "VALUE is read as the window reads it: \".\" is its decimal point. A VALUE\n"
    "of - reads values from standard input, one a line, and writes one result\n"
    "line for each, as --batch does.\n"
    "\n"
    "A QUERY is the conversion as a person types it, in one word or several:\n"
    "\"5 km in mi\", \"5km mi\", \"5 kilometres to miles\", \"100 °F -> °C\",\n"
    "\"12 in in cm\". Between the units may stand in, to, into, an arrow (→, ->,\n"
    "=>, >) or nothing; the value may also take the decimal mark of results.\n"
    "When the words read two ways, the reading whose units share a category\n"
    "counts, then the longer first unit (\"1 lb t\" is a troy pound).\n"
    "\n"
    "Options:\n"
    "  --category NAME     the category of FROM and TO (or of --list)\n"
    "  --decimal-mark C    the decimal mark of results (default: the locale's);\n"
    "                      one printable character, not a digit, sign, E, e\n"
    "                      or blank\n"
    "  --list [CATEGORY]   print the categories and their units with indexes\n"
    "  --batch             convert lines CATEGORY<TAB>IN<TAB>OUT<TAB>TEXT from\n"
    "                      standard input, one output line for each: the\n"
    "                      result (empty when there is none), or \"error: \"\n"
    "                      and the reason. IN and OUT are names, symbols or\n"
    "                      indexes (-1: no selection); TEXT is the rest of the\n"
    "                      line. Lines end in LF or CR LF and hold at most\n"
    "                      16777216 bytes.\n"
    "  --help              show this help\n"
    "  --version           show the version\n"
    "  --                  end of options (for values starting with \"--\")\n"
    "\n"
    "Exit status: 0 a number (or no output), 1 \"invalid number\",\n"
    "2 usage error or failure to read or write, 3 floating point overflow.\n";

extern const char* const VersionText = "unitora-convert (Unitora) " UNITORA_VERSION
                                       "\n"
                                       "Copyright (C) 2026 the Unitora developers.\n"
                                       "There is NO WARRANTY, to the extent permitted by law.\n";

} // namespace unitora::cli
