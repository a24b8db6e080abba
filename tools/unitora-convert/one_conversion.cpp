#include "unitora-convert/one_conversion.h"

#include <system_error>

#include "unitora-convert/exit_status.h"
#include "unitora-convert/messages.h"
#include "unitora-convert/resolve.h"

namespace unitora::cli {

void ConvertLine(Output& out, Conversion conversion, std::string_view text, DecimalMark mark) {
    char result[ConvertTextCapacity];
    const ConvertTextResult written = ConvertTextTo(conversion, text, mark, result);
    if (written.ec == Overflow) {
        out.Append("error: ");
        out.Append(OverflowMessage);
        out.Append(".");
    } else {
        out.Append(std::string_view(result, static_cast<std::size_t>(written.ptr - result)));
    }
    out.EndLine();
}

int ConvertOne(std::string_view categoryName, const std::vector<std::string_view>& args, DecimalMark mark,
               ValueSource source) {
    const Resolved r = Resolve(categoryName, args[1], args[2]);
    if (!r.error.empty()) return UsageError(r.error);
    return ConvertResolved(r.conversion, args[0], mark, source);
}

int ConvertResolved(Conversion conversion, std::string_view value, DecimalMark mark, ValueSource source) {
    if (source == ValueSource::Unreadable) {
        Output out;
        out.Line(InvalidNumberText);
        return Finish(out, ExitInvalid);
    }
    if (value == "-" && source == ValueSource::InputWhenDash) {
        Output out;
        const bool readOk =
            ForEachInputLine(out, [&](std::string_view line) { ConvertLine(out, conversion, line, mark); });
        return FinishReading(out, readOk);
    }
    const ConvertOutcome result = ConvertText(conversion, value, mark);
    if (result.ec == Overflow) return OverflowError();
    Output out;
    out.Line(result.text);
    return Finish(out, result.text == InvalidNumberText ? ExitInvalid : ExitNumber);
}

} // namespace unitora::cli
