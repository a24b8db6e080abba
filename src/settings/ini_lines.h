#pragma once
// The lines of a settings file: sections, entries and their names, and how a
// key is found in them and set. The text is the file's contents in memory as
// UTF-8 (DecodeIniContents gives it for a UTF-16 file); the stored texts
// found and set here are still encoded (ini_value.h).
//
// File syntax
//   [Section]        a section; the name is the text between "[" and the first
//                    "]", blanks around it ignored; a line that begins with
//                    "[" is never an entry
//   Key=Value        an entry; the key is the text before the first "=", the
//                    stored value the text after it, blanks (space, tab) around
//                    both ignored when reading
//   ; text, # text   comments; they, blank lines, entries outside any section
//                    and every line we do not write are kept as they are
// Section and key names match without regard to ASCII letter case. Only the
// first section of a name counts, and in it the first entry of a key. Lines
// end in LF, CR LF or a lone CR; the lines a write adds end as the file's
// first line does. A leading UTF-8 byte order mark is skipped and kept.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace unitora {

// The blanks that reading removes around names and stored values.
constexpr bool IsIniBlank(char c) { return c == ' ' || c == '\t'; }

// Whether two section or key names match: without regard to ASCII case.
bool SameIniName(std::string_view a, std::string_view b);

// A key of the program's: the section it is in and its name.
struct IniKeyName {
    std::string_view section, key;
};

// The stored text of the key (after "=", blanks around it removed, still
// encoded), or nullopt when the section or the key is absent.
std::optional<std::string> FindIniValue(std::string_view contents, std::string_view section,
                                        std::string_view key);
// The same for several keys in one pass: for each key, what FindIniValue
// gives.
std::vector<std::optional<std::string>> FindIniValues(std::string_view contents,
                                                      std::span<const IniKeyName> keys);
// Sets the key's stored text to `stored` (already encoded) in `contents`: the
// entry's text after its "=" is replaced, or the key is added after the last
// entry of its section, or the section with the key at the end. The names
// must be ones that ValidIniName accepts (asserted).
void SetIniStored(std::string& contents, std::string_view section, std::string_view key,
                  std::string_view stored);

enum class IniName { Section, Key };
// Whether `name` can be written as a section or key name and read back:
// not empty, no blank at either end, no CR, LF or NUL; a section name holds
// no "]"; a key holds no "=" and does not begin with ";", "#" or "[". Usable
// in a static_assert on the program's constant names.
constexpr bool ValidIniName(std::string_view name, IniName kind) {
    if (name.empty() || IsIniBlank(name.front()) || IsIniBlank(name.back())) return false;
    if (name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
    if (kind == IniName::Section) return name.find(']') == std::string_view::npos;
    return name.find('=') == std::string_view::npos && name.front() != ';' && name.front() != '#' &&
           name.front() != '[';
}

// A constant key name of the program's, checked when the program is
// compiled: a name the syntax cannot hold is no constant expression.
consteval std::string_view IniKey(std::string_view name) {
    if (!ValidIniName(name, IniName::Key)) throw "a key name the settings file cannot hold";
    return name;
}

} // namespace unitora
