#pragma once
// The settings file: a small INI reader and writer with private-profile
// semantics.
//
// The lines, sections and keys are read and changed by the rules of
// ini_lines.h, each value stored as ini_value.h says. A leading UTF-8 byte
// order mark is skipped and kept; a file with a UTF-16 byte order mark is
// read, and written back, as UTF-16 (see ini_encoding.h).
//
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

#include "settings/ini_lines.h"
#include "settings/ini_value.h"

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

// Sets the key to `value`, encoded (EncodeIniValue), in `contents` as UTF-8
// text (SetIniStored). The names must be ones that ValidIniName accepts
// (asserted).
void ApplyIniValue(std::string& contents, std::string_view section, std::string_view key,
                   std::string_view value);

} // namespace unitora
