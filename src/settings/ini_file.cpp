#include "settings/ini_file.h"

#include "settings/atomic_file.h"
#include "settings/ini_encoding.h"

#include <cassert>
#include <optional>

namespace unitora {

namespace fs = std::filesystem;
using detail::ReadResult;
using detail::FolderOf;
using detail::ReadWholeFile;
using detail::ReplaceFile;
using detail::WriteTarget;

namespace {

// What a read returns for the stored text (or its absence).
std::string ReadValue(const std::optional<std::string>& stored, std::string_view defaultValue) {
    std::string value = stored ? DecodeIniValue(*stored) : std::string(defaultValue);
    value.resize(Utf8PrefixLength(value, IniFile::MaxValueCharacters));
    return value;
}

} // namespace

IniFile::IniFile(fs::path path) : path_(std::move(path)) {}

IniText IniFile::Contents() const {
    // One read of the whole file: a missing or unreadable file reads as an
    // empty one, so that every key gives its default.
    std::string contents;
    if (ReadWholeFile(path_, contents) != ReadResult::Ok) contents.clear();
    return IniText::Adopt(std::move(contents));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    return Contents().ReadString(section, key, defaultValue);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    return Contents().ReadInteger(section, key, defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return Contents().ReadBool(section, key, defaultValue);
}

WriteResult IniFile::WriteEntries(std::span<const Entry> entries) {
    const std::optional<fs::path> target = WriteTarget(path_);
    if (!target) return WriteFailure();
    std::error_code error;
    fs::create_directories(FolderOf(*target), error);
    if (error) return WriteFailure();

    // Lines the program does not own survive only if the old contents are
    // known: a file that exists but cannot be read is not replaced.
    std::string contents;
    if (ReadWholeFile(*target, contents) == ReadResult::Failed) return WriteFailure();
    contents = WithIniEntries(std::move(contents), entries);
    if (!ReplaceFile(*target, contents)) return WriteFailure();
    return {};
}

WriteResult IniFile::WriteFailure() const {
    // The message names the file as it was given, without its folder.
    return {"Unable to write to " + (path_.filename().empty() ? path_.string() : path_.filename().string())};
}

// ---- IniText -----------------------------------------------------------

IniText::IniText(std::string_view contents) : contents_(DecodeIniContents(contents)) {}

IniText IniText::Adopt(std::string contents) {
    IniText text{std::string_view()};
    if (DetectIniEncoding(contents) == IniEncoding::Bytes)
        text.contents_ = std::move(contents);
    else
        text.contents_ = DecodeIniContents(contents);
    return text;
}

IniValues IniText::Read(std::span<const IniKeyName> keys) const {
    return IniValues(keys, FindIniValues(contents_, keys));
}

std::string IniText::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const IniKeyName name{section, key};
    return Read({&name, 1}).ReadString(section, key, defaultValue);
}

std::int32_t IniText::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    const IniKeyName name{section, key};
    return Read({&name, 1}).ReadInteger(section, key, defaultValue);
}

bool IniText::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    const IniKeyName name{section, key};
    return Read({&name, 1}).ReadBool(section, key, defaultValue);
}

// ---- IniValues ---------------------------------------------------------

IniValues::IniValues(std::span<const IniKeyName> keys, std::vector<std::optional<std::string>> stored) {
    assert(keys.size() == stored.size());
    found_.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        found_.push_back({std::string(keys[i].section), std::string(keys[i].key), std::move(stored[i])});
}

std::string IniValues::ReadString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
    for (const Found& f : found_)
        if (SameIniName(f.section, section) && SameIniName(f.key, key))
            return ReadValue(f.stored, defaultValue);
    assert(!"a key that was not looked for");
    return ReadValue(std::nullopt, defaultValue);
}

std::int32_t IniValues::ReadInteger(std::string_view section, std::string_view key,
                                    std::int32_t defaultValue) const {
    return ParseIniInteger(ReadString(section, key, "")).value_or(defaultValue);
}

bool IniValues::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::string WithIniEntries(std::string contents, std::span<const IniFile::Entry> entries) {
    const IniEncoding encoding = DetectIniEncoding(contents);
    if (encoding != IniEncoding::Bytes) contents = DecodeIniContents(contents);
    for (const IniFile::Entry& entry : entries)
        ApplyIniValue(contents, entry.section, entry.key, entry.value);
    if (encoding != IniEncoding::Bytes) return EncodeIniContents(contents, encoding);
    return contents;
}

void ApplyIniValue(std::string& contents, std::string_view section, std::string_view key,
                   std::string_view value) {
    SetIniStored(contents, section, key, EncodeIniValue(value));
}

} // namespace unitora
