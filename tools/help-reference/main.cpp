// Writes the help's reference page of categories and units, and the help
// project that lists it, straight from the unit tables and the conversion
// core, so the help can never disagree with what the converter does.
//
//   help-reference TEMPLATE.qhp.in OUTPUT-FOLDER
//
// writes OUTPUT-FOLDER/units.html and OUTPUT-FOLDER/unitora.qhp, the latter
// being TEMPLATE with @UNIT_SECTIONS@ and @UNIT_KEYWORDS@ filled in.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "catalogue/characters.h"
#include "conversion/convert.h"
#include "conversion/number_text.h"
#include "catalogue/unit_tables.h"
#include "conversion/unit_names.h"

namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Anchor(int category) {
    std::string anchor;
    for (char c : unitora::CategoryName(category)) anchor += unitora::LowerAscii(c);
    return anchor;
}

// The first unit of the category worth one base unit, or -1 (Temperature).
int BaseUnit(int category) {
    const auto table = unitora::UnitTable(category);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Factor == 1.0L) return static_cast<int>(i);
    return -1;
}

// What the converter's result box shows for `text` in unit `from` converted
// to unit `to`; the help writes "." as the point.
std::string Shown(int category, const char* text, int from, int to) {
    const unitora::ConvertOutcome shown =
        unitora::ConvertText({category, from, to}, text, unitora::DecimalMark{});
    if (shown.ec == unitora::Overflow) return std::string(unitora::OverflowMessage);
    return shown.text;
}

// A unit's symbols as the page lists them: "km", "°C, ℃, degC, deg C, C".
std::string Symbols(const unitora::TUnitEntry& entry) {
    std::string list;
    unitora::ForEachSymbol(entry, [&](std::string_view symbol) {
        if (!list.empty()) list += ", ";
        list += Escaped(symbol);
    });
    return list;
}

std::string UnitsPage() {
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>Categories and units</title>\n"
            "<link rel=\"stylesheet\" type=\"text/css\" href=\"unitora.css\">\n"
            "</head>\n<body>\n<h1>Categories and units</h1>\n";
    page << "<p>Unitora converts between " << unitora::TotalUnitCount() << " units in "
         << unitora::CategoryCount
         << " categories. Each category lists its units in the order below; the number "
            "in the first column is the unit's place in the list, counting from 0, as the "
            "<a href=\"settings.html#contents\">settings file</a> stores it. The symbols "
            "are those a <a href=\"queries.html#units\">one-line query</a> and "
            "<tt>unitora-convert</tt> read, the first being the one results are "
            "written with.</p>\n";
    page << "<p>The figures are what the converter itself shows for one base unit of "
            "the category, rounded to ten significant digits and written with a point as "
            "the decimal separator.</p>\n";

    page << "<table class=\"grid\" border=\"1\" cellspacing=\"0\">\n"
            "<tr><th>Category</th><th>Units</th><th>Base unit</th></tr>\n";
    for (int c = 0; c < unitora::CategoryCount; ++c) {
        const auto table = unitora::UnitTable(c);
        const int base = BaseUnit(c);
        page << "<tr><td><a href=\"#" << Anchor(c) << "\">" << Escaped(unitora::CategoryName(c))
             << "</a></td><td class=\"number\">" << table.size() << "</td><td>"
             << (base >= 0 ? Escaped(table[static_cast<std::size_t>(base)].Name)
                           : std::string("none: converted by formulas"))
             << "</td></tr>\n";
    }
    page << "<tr><th>Total</th><th class=\"number\">" << unitora::TotalUnitCount()
         << "</th><th></th></tr>\n</table>\n";

    for (int c = 0; c < unitora::CategoryCount; ++c) {
        const auto table = unitora::UnitTable(c);
        const std::string name = Escaped(unitora::CategoryName(c));
        const int base = BaseUnit(c);
        page << "\n<h2><a name=\"" << Anchor(c) << "\"></a>" << name << " (" << table.size()
             << " units)</h2>\n";
        if (base >= 0) {
            const std::string baseName = Escaped(table[static_cast<std::size_t>(base)].Name);
            page << "<p>How much of each unit makes one " << baseName << ".</p>\n"
                 << "<table class=\"grid\" border=\"1\" cellspacing=\"0\">\n"
                 << "<tr><th>No.</th><th>Unit</th><th>Symbols</th><th>1 " << baseName << " =</th></tr>\n";
            for (std::size_t i = 0; i < table.size(); ++i) {
                const int unit = static_cast<int>(i);
                page << "<tr><td class=\"number\"><a name=\"" << Anchor(c) << '-' << i << "\"></a>" << i
                     << "</td><td>" << Escaped(table[i].Name) << "</td><td>" << Symbols(table[i])
                     << "</td><td class=\"number\">" << Escaped(Shown(c, "1", base, unit)) << "</td></tr>\n";
            }
        } else {
            page << "<p>Temperatures convert by formulas through degrees Celsius rather "
                    "than by ratios. Two landmarks in every unit:</p>\n"
                 << "<table class=\"grid\" border=\"1\" cellspacing=\"0\">\n"
                 << "<tr><th>No.</th><th>Unit</th><th>Symbols</th><th>Water freezes</th><th>Water boils</th>"
                    "</tr>\n";
            const int celsius = 0; // the first row of the table
            for (std::size_t i = 0; i < table.size(); ++i) {
                const int unit = static_cast<int>(i);
                page << "<tr><td class=\"number\"><a name=\"" << Anchor(c) << '-' << i << "\"></a>" << i
                     << "</td><td>" << Escaped(table[i].Name) << "</td><td>" << Symbols(table[i])
                     << "</td><td class=\"number\">" << Escaped(Shown(c, "0", celsius, unit))
                     << "</td><td class=\"number\">" << Escaped(Shown(c, "100", celsius, unit))
                     << "</td></tr>\n";
            }
        }
        page << "</table>\n";
        for (std::size_t i = 0; i < table.size(); ++i) {
            const unitora::UnitNote note = unitora::NoteOf(c, static_cast<int>(i));
            if (!note.detail.empty())
                page << "<p class=\"note\"><b>" << Escaped(table[i].Name) << ":</b> " << Escaped(note.detail)
                     << "</p>\n";
        }
    }
    page << "</body>\n</html>\n";
    return page.str();
}

std::string UnitSections() {
    std::ostringstream out;
    for (int c = 0; c < unitora::CategoryCount; ++c)
        out << "          <section title=\"" << Escaped(unitora::CategoryName(c)) << "\" ref=\"units.html#"
            << Anchor(c) << "\"/>\n";
    return out.str();
}

std::string UnitKeywords() {
    std::ostringstream out;
    for (int c = 0; c < unitora::CategoryCount; ++c) {
        out << "      <keyword name=\"" << Escaped(unitora::CategoryName(c)) << "\" ref=\"units.html#"
            << Anchor(c) << "\"/>\n";
        const auto table = unitora::UnitTable(c);
        for (std::size_t i = 0; i < table.size(); ++i)
            out << "      <keyword name=\"" << Escaped(table[i].Name) << "\" ref=\"units.html#" << Anchor(c)
                << '-' << i << "\"/>\n";
    }
    return out.str();
}

bool Replace(std::string& text, std::string_view placeholder, const std::string& with) {
    const auto at = text.find(placeholder);
    if (at == std::string::npos) return false;
    text.replace(at, placeholder.size(), with);
    return true;
}

bool Write(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "help-reference: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: help-reference TEMPLATE.qhp.in OUTPUT-FOLDER\n";
        return 2;
    }
    std::ifstream templateFile(argv[1], std::ios::binary);
    if (!templateFile) {
        std::cerr << "help-reference: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::ostringstream project;
    project << templateFile.rdbuf();
    std::string qhp = project.str();

    if (!Replace(qhp, "@UNIT_SECTIONS@", UnitSections()) ||
        !Replace(qhp, "@UNIT_KEYWORDS@", UnitKeywords())) {
        std::cerr << "help-reference: " << argv[1] << " lacks a placeholder\n";
        return 1;
    }
    const std::string folder = argv[2];
    if (!Write(folder + "/units.html", UnitsPage()) || !Write(folder + "/unitora.qhp", qhp)) return 1;
    return 0;
}
