#include "unitora-convert/messages.h"

#include <cstdio>
#include <vector>

#include "catalogue/characters.h"
#include "catalogue/unit_tables.h"
#include "conversion/number_text.h"
#include "conversion/text_characters.h"
#include "unitora-convert/exit_status.h"
#include "unitora-convert/unit_lookup.h"

namespace unitora::cli {
namespace {

bool IsInteger(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Suggestions(const std::vector<std::string>& close) {
    std::vector<std::string> shown;
    for (const auto& name : close) shown.push_back(Escaped(name));
    return JoinChoices(shown);
}

} // namespace

std::string Escaped(std::string_view text) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        const Utf8Char d = DecodeUtf8(text.substr(i));
        if (d.length == 0 || (IsControlOrFormat(d.code) && d.code < 0x100)) {
            if (byte == '\t')
                out += "\\t";
            else if (byte == '\n')
                out += "\\n";
            else if (byte == '\r')
                out += "\\r";
            else
                out.append("\\x").append(1, Hex[byte >> 4]).append(1, Hex[byte & 15]);
            ++i;
            continue;
        }
        if (IsControlOrFormat(d.code)) {
            char code[16];
            std::snprintf(code, sizeof code, "\\u{%04X}", static_cast<unsigned>(d.code));
            out += code;
        } else {
            out.append(text.substr(i, d.length));
        }
        i += d.length;
    }
    return out;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t Shown = 40;
    std::size_t cut = text.size();
    if (cut > Shown) {
        cut = Shown;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    std::string quoted(1, '\'');
    quoted.append(Escaped(text.substr(0, cut))).append(cut < text.size() ? "...'" : "'");
    return quoted;
}

std::string UnknownUnitMessage(std::string_view name, int category, bool known) {
    if (IsInteger(name)) {
        if (!known || category < 0)
            return "unit " + Quoted(name) + " is an index: give its category with --category";
        return "unit index " + Quoted(name) + " is outside " + std::string(CategoryName(category)) +
               " (0 to " + std::to_string(UnitTable(category).size() - 1) + ", or -1 for none)";
    }
    std::string message = "unknown unit " + Quoted(name);
    if (known && category >= 0) message += " in " + std::string(CategoryName(category));
    const auto close = CloseUnitNames(name, category);
    if (!close.empty())
        message += "; did you mean " + Suggestions(close) + "?";
    else
        message += "; see --list";
    return message;
}

std::string UnknownCategoryMessage(std::string_view name) {
    std::string message = "unknown category " + Quoted(name);
    const auto close = CloseCategoryNames(name);
    if (!close.empty())
        message += "; did you mean " + Suggestions(close) + "?";
    else
        message += " (a name such as Length, or 0-12)";
    return message;
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "unitora-convert: %s\n", message.c_str());
    std::fprintf(stderr, "Try 'unitora-convert --help'.\n");
    return ExitTrouble;
}

int MissingTargetError(std::string_view separator) {
    return UsageError("a unit to convert to is missing after " + Quoted(separator) + ", as in '5 km in mi'");
}

int OverflowError() {
    std::fprintf(stderr, "%.*s.\n", static_cast<int>(OverflowMessage.size()), OverflowMessage.data());
    return ExitOverflow;
}

} // namespace unitora::cli
