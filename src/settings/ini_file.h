#pragma once
// The settings file: a small INI reader and writer with private-profile
// semantics.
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
// first line does. A leading UTF-8 byte order mark is skipped and kept; a
// file with a UTF-16 byte order mark is read, and written back, as UTF-16
// (see ini_encoding.h).
//
// How a value is stored (the value V as the program holds it; examples show
// the bytes after "=")
//   1. V with no CR, LF or NUL, no blank at either end, and not both beginning
//      and ending with '"' is stored as it is:  12.5   a=b   [x]  (or nothing)
//   2. V with a blank at either end, or beginning and ending with '"', is
//      stored inside one pair of double quotes:  " 12"   ""q""
//      Reading removes one pair of quotes that surround the stored text, so a
//      file edited by hand with ValueIn="5" reads 5.
//   3. V holding CR, LF or NUL, or whose form 1 would begin with a backslash
//      and a quote, is stored escaped: a backslash and a quote, then V with
//      "\" -> "\\", LF -> "\n", CR -> "\r", NUL -> "\0", then a closing
//      quote. V = a<LF>b is stored as  \"a\nb"
//      The stored text then holds no line break, and no ordinary value is
//      stored in this form, so each form reads back exactly the value that was
//      written. A stored text that merely looks escaped but holds an unknown
//      escape reads by rules 1 and 2.
// A read returns at most MaxValueCharacters UTF-8 characters (an invalid
// byte counts as one character); a character is never split.
//
// Each operation is one access to the file; the object keeps only the path.
// A read takes the whole file into memory once and looks the key up there;
// Contents() gives the file once for many reads, and IniText::Read finds
// many keys in one pass over it, as the window's state is loaded. Memory is
// bounded by the file's size (twice it for a UTF-16 file), as for a write,
// which holds the whole file too.
// A write (WriteEntries) reads the whole file, changes one line for each key
// (or adds the key after the last entry of its section, or the section with
// the key at the end of the file), writes the result to a new file in the
// same folder and renames it over the old one, so the file on disk is always
// either the old or the new one in full. A symbolic link at the path is
// followed, so the link survives.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace unitora {

// What a write gives: no error when the file holds what was written, else
// "Unable to write to <file name>" (the file as it was given, without its
// folder); then the file keeps its old contents and no temporary file is
// left behind.
struct [[nodiscard]] WriteResult {
    std::optional<std::string> error;
    bool Ok() const { return !error; }
};

class IniText;
class IniValues;

// A key of the program's: the section it is in and its name.
struct IniKeyName {
    std::string_view section, key;
};

class IniFile {
public:
    static constexpr std::size_t MaxValueCharacters = 1023;

    // Remembers the path; touches no file.
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    // The file's contents, read once; empty when the file is absent or
    // cannot be read.
    IniText Contents() const;

    // The default when the file, the section or the key is absent or the file
    // cannot be read. Never throws for the file's contents.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // The stored text converted by ParseIniInteger; the default when it is
    // empty or not an integer.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Writes several keys, in order, in one access: one new file, one rename.
    // Creates the folder, the file, the sections and the keys as needed. The
    // section and key names are the program's own and must be ones the
    // syntax can hold (ValidIniName; asserted).
    // The result is the file that writing them one by one would give, but a
    // failure leaves every key as it was. Each write is on disk when it
    // returns: the new file's data is synced before the rename, so that after
    // a crash the file is its old or its new self, and the folder after it.
    struct Entry {
        std::string section, key, value;
        bool operator==(const Entry&) const = default;
    };
    WriteResult WriteEntries(std::span<const Entry> entries);

private:
    WriteResult WriteFailure() const;

    std::filesystem::path path_;
};

// The reads of IniFile over a file's contents held in memory: the same
// search, values, defaults and limits, without touching any file.
class IniText {
public:
    explicit IniText(std::string_view contents);
    // The same, taking over the bytes instead of copying them.
    static IniText Adopt(std::string contents);
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Several keys found in one pass over the contents, to be read from the
    // result as from this text.
    IniValues Read(std::span<const IniKeyName> keys) const;

private:
    std::string contents_;
};

// The stored texts of a set of keys, found together; each read gives what
// IniText's read of the same key gives. Only the keys it was made for can be
// read (asserted).
class IniValues {
public:
    IniValues(std::span<const IniKeyName> keys, std::vector<std::optional<std::string>> stored);
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

private:
    struct Found {
        std::string section, key;
        std::optional<std::string> stored;
    };
    std::vector<Found> found_;
};

// `contents` with the entries written in order, as IniFile::WriteEntries
// writes them into the file, in the encoding the contents came in.
std::string WithIniEntries(std::string contents, std::span<const IniFile::Entry> entries);

// The integer text rule: "0x"/"0X" before at least one more character reads
// as "$"; leading spaces (not tabs) are skipped; "$" and 1 to 8 significant
// hexadecimal digits give the 32 bits as two's complement; otherwise an
// optional sign and decimal digits within the 32-bit signed range. Anything
// else, a trailing blank or an empty text included, gives nullopt.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// The text operations behind IniFile, on the file's contents in memory as
// UTF-8 text (DecodeIniContents gives it for a UTF-16 file).

// The stored text of the key (after "=", blanks around it removed, still
// encoded), or nullopt when the section or the key is absent.
std::optional<std::string> FindIniValue(std::string_view contents, std::string_view section,
                                        std::string_view key);
// The same for several keys in one pass: for each key, what FindIniValue
// gives.
std::vector<std::optional<std::string>> FindIniValues(std::string_view contents,
                                                      std::span<const IniKeyName> keys);
// Sets the key to `value` (encoded) in `contents`. The names must be ones
// that ValidIniName accepts (asserted).
void ApplyIniValue(std::string& contents, std::string_view section, std::string_view key,
                   std::string_view value);

std::string EncodeIniValue(std::string_view value);
std::string DecodeIniValue(std::string_view stored);

// The byte length of the first `count` characters of UTF-8 text.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t count);

enum class IniName { Section, Key };
// Whether `name` can be written as a section or key name and read back:
// not empty, no blank at either end, no CR, LF or NUL; a section name holds
// no "]"; a key holds no "=" and does not begin with ";", "#" or "[". Usable
// in a static_assert on the program's constant names.
constexpr bool ValidIniName(std::string_view name, IniName kind) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (name.empty() || blank(name.front()) || blank(name.back())) return false;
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
