#include "settings/ini_file.h"

#include "settings/atomic_file.h"
#include "settings/ini_encoding.h"
#include "catalogue/characters.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>

namespace unitora {

namespace fs = std::filesystem;
using detail::ReadResult;
using detail::FolderOf;
using detail::ReadWholeFile;
using detail::ReplaceFile;
using detail::WriteTarget;

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view EscapeMark = "\\\"";

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Where a key is, or where it would go. Offsets are into the whole contents.
struct Location {
    bool sectionFound = false;
    bool keyFound = false;
    std::size_t valueBegin = 0; // just after the "="
    std::size_t valueEnd = 0;   // end of the line's text (before its line end)
    std::string stored;         // the value, blanks around it removed
    std::size_t insertAt = 0;   // just after the section's last entry line
};

// The lines of the contents, one after another. A line ends at LF, CR LF or
// a lone CR; a leading UTF-8 byte order mark is no part of the first line.
// Each line is found with memchr, and the next CR and the next LF found are
// kept, so that each byte is searched once whichever line end the file uses:
// a pass is linear in the size of the contents whatever they hold.
class IniLines {
public:
    explicit IniLines(std::string_view contents)
        : contents_(contents), next_(contents.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0) {}

    // Moves to the next line; false after the last one.
    bool Next() {
        if (next_ >= contents_.size()) return false;
        std::size_t begin = next_;
        while (begin < contents_.size() && IsBlank(contents_[begin])) ++begin;
        const std::size_t end = std::min(Find('\n', nextLf_, begin), Find('\r', nextCr_, begin));
        text_ = contents_.substr(begin, end - begin);
        textBegin_ = begin;
        next_ = end;
        if (next_ < contents_.size()) next_ += contents_.compare(next_, 2, "\r\n") == 0 ? 2 : 1;
        return true;
    }

    // The line without its line end and without the blanks it begins with.
    std::string_view Text() const { return text_; }
    // Where Text() begins in the contents.
    std::size_t TextBegin() const { return textBegin_; }
    // Where the next line begins: after this line's end, or the contents' end.
    std::size_t NextBegin() const { return next_; }

private:
    std::size_t Find(char c, std::size_t& found, std::size_t from) const {
        if (found != Unknown && found >= from) return found;
        const void* at = std::memchr(contents_.data() + from, c, contents_.size() - from);
        found =
            at ? static_cast<std::size_t>(static_cast<const char*>(at) - contents_.data()) : contents_.size();
        return found;
    }

    static constexpr std::size_t Unknown = std::string_view::npos;
    std::string_view contents_;
    std::size_t next_;
    std::string_view text_;
    std::size_t textBegin_ = 0;
    std::size_t nextLf_ = Unknown, nextCr_ = Unknown;
};

// A line is told by its first non-blank character: none (a blank line), "["
// (a section header if a "]" follows on the line, else a line that is no
// entry), ";" or "#" (a comment), anything else (an entry, which has a key
// if it has an "=").
bool IsComment(std::string_view text) { return text.starts_with(';') || text.starts_with('#'); }

// The name of a header line, blanks around it removed; nullopt for a line
// that is no header.
std::optional<std::string_view> HeaderName(std::string_view text) {
    if (!text.starts_with('[')) return std::nullopt;
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(text.substr(1, close - 1));
}

// Names match without regard to ASCII letter case.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// An entry line's key and stored text (blanks around both removed), for a
// line that has an "=".
struct EntryLine {
    std::size_t equals;
    std::string_view key, stored;
};

std::optional<EntryLine> EntryOf(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return EntryLine{equals, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

Location Locate(std::string_view contents, std::string_view section, std::string_view key) {
    Location loc;
    IniLines lines(contents);
    bool inSection = false;
    while (lines.Next()) {
        const std::string_view text = lines.Text();
        if (text.empty() || IsComment(text)) continue;
        if (text.front() == '[') {
            const std::optional<std::string_view> name = HeaderName(text);
            if (name && inSection) break; // the section ends without the key
            if (name && SameName(*name, section)) inSection = loc.sectionFound = true;
            // Keys go after the header at least, and after a line of the
            // section that only looks like one.
            if (inSection) loc.insertAt = lines.NextBegin();
            continue;
        }
        if (!inSection) continue;
        loc.insertAt = lines.NextBegin();
        const std::optional<EntryLine> entry = EntryOf(text);
        if (entry && SameName(entry->key, key)) {
            loc.keyFound = true;
            loc.valueBegin = lines.TextBegin() + entry->equals + 1;
            loc.valueEnd = lines.TextBegin() + text.size();
            loc.stored = std::string(entry->stored);
            break;
        }
    }
    return loc;
}

// The line end used for added lines: the file's own (that of its first
// line), LF for a new file.
std::string_view LineEndOf(std::string_view contents) {
    const std::size_t end = contents.find_first_of("\r\n");
    if (end == std::string_view::npos || contents[end] == '\n') return "\n";
    return contents.substr(end + 1).starts_with('\n') ? "\r\n" : "\r";
}

// What completes an unterminated last line before something is added after
// it; a CR at the end is the start of a CR LF unless the file's lines end in
// CR alone.
std::string_view Terminator(std::string_view before, std::string_view lineEnd) {
    if (before.empty() || before == ByteOrderMark || before.back() == '\n') return {};
    if (before.back() == '\r') return lineEnd == "\r" ? "" : "\n";
    return lineEnd;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> DecodeEscaped(std::string_view body) {
    std::string out;
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\') {
            out += body[i];
            continue;
        }
        if (++i == body.size()) return std::nullopt;
        switch (body[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

} // namespace

// ---- text rules --------------------------------------------------------

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
    bool hex = false;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hex = true;
        text.remove_prefix(2);
    } else {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        if (!text.empty() && text.front() == '$') {
            hex = true;
            text.remove_prefix(1);
        }
    }
    if (hex) {
        if (text.empty()) return std::nullopt;
        std::uint32_t bits = 0;
        int significant = 0;
        for (char c : text) {
            const int digit = HexDigit(c);
            if (digit < 0) return std::nullopt;
            if (significant > 0 || digit != 0) {
                if (++significant > 8) return std::nullopt;
                bits = bits << 4 | static_cast<std::uint32_t>(digit);
            }
        }
        return static_cast<std::int32_t>(bits);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    constexpr std::int64_t limit = 2147483648LL; // |INT32_MIN|
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return std::nullopt;
    }
    if (!negative && magnitude == limit) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string EncodeIniValue(std::string_view value) {
    const bool needsEscape = value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    if (!needsEscape) {
        const bool quote =
            !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                               (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
        if (quote) {
            std::string quoted;
            quoted.reserve(value.size() + 2);
            quoted.append(1, '"').append(value).append(1, '"');
            return quoted;
        }
        if (!value.starts_with(EscapeMark)) return std::string(value);
    }
    std::string out(EscapeMark);
    out.reserve(value.size() + 8);
    for (char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out += c;
        }
    }
    out += '"';
    return out;
}

std::string DecodeIniValue(std::string_view stored) {
    if (stored.size() > EscapeMark.size() && stored.starts_with(EscapeMark) && stored.back() == '"') {
        if (auto decoded = DecodeEscaped(stored.substr(2, stored.size() - 3))) return std::move(*decoded);
    }
    if (stored.size() >= 2 && stored.front() == '"' && stored.back() == '"') {
        return std::string(stored.substr(1, stored.size() - 2));
    }
    return std::string(stored);
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
        const std::size_t length = DecodeUtf8(text.substr(pos)).length;
        pos += length != 0 ? length : 1; // a malformed byte counts as one character
    }
    return pos;
}

std::optional<std::string> FindIniValue(std::string_view contents, std::string_view section,
                                        std::string_view key) {
    Location loc = Locate(contents, section, key);
    if (!loc.keyFound) return std::nullopt;
    return std::move(loc.stored);
}

std::vector<std::optional<std::string>> FindIniValues(std::string_view contents,
                                                      std::span<const IniKeyName> keys) {
    // The wanted sections, each with the keys wanted in it. Only the first
    // section of a name counts: once seen, it is done.
    struct Wanted {
        std::string_view name;
        std::vector<std::size_t> keys; // indexes into `keys`
        bool seen = false;
    };
    std::vector<Wanted> sections;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto same = [&](const Wanted& w) { return SameName(w.name, keys[i].section); };
        auto it = std::find_if(sections.begin(), sections.end(), same);
        if (it == sections.end()) it = sections.insert(sections.end(), Wanted{keys[i].section, {}});
        it->keys.push_back(i);
    }

    std::vector<std::optional<std::string>> found(keys.size());
    std::size_t unseen = sections.size();
    Wanted* current = nullptr; // the section being read, if wanted
    IniLines lines(contents);
    while (lines.Next()) {
        const std::string_view text = lines.Text();
        if (text.empty() || IsComment(text)) continue;
        if (text.front() == '[') {
            const std::optional<std::string_view> name = HeaderName(text);
            if (!name) continue;
            if (unseen == 0) break; // every answer is known
            current = nullptr;
            for (Wanted& w : sections) {
                if (!w.seen && SameName(w.name, *name)) {
                    w.seen = true;
                    --unseen;
                    current = &w;
                    break;
                }
            }
            continue;
        }
        if (current == nullptr) continue;
        const std::optional<EntryLine> entry = EntryOf(text);
        if (!entry) continue;
        for (std::size_t i : current->keys)
            if (!found[i] && SameName(entry->key, keys[i].key)) found[i] = std::string(entry->stored);
    }
    return found;
}

void ApplyIniValue(std::string& contents, std::string_view section, std::string_view key,
                   std::string_view value) {
    assert(ValidIniName(section, IniName::Section) && ValidIniName(key, IniName::Key));
    const std::string encoded = EncodeIniValue(value);
    const Location loc = Locate(contents, section, key);
    const std::string_view lineEnd = LineEndOf(contents);
    if (loc.keyFound) {
        contents.replace(loc.valueBegin, loc.valueEnd - loc.valueBegin, encoded);
        return;
    }
    std::string added;
    if (loc.sectionFound) {
        added.append(Terminator(std::string_view(contents).substr(0, loc.insertAt), lineEnd));
        added.append(key).append("=").append(encoded).append(lineEnd);
        contents.insert(loc.insertAt, added);
    } else {
        added.append(Terminator(contents, lineEnd));
        added.append("[").append(section).append("]").append(lineEnd);
        added.append(key).append("=").append(encoded).append(lineEnd);
        contents.append(added);
    }
}

// ---- IniFile -----------------------------------------------------------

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
        if (SameName(f.section, section) && SameName(f.key, key)) return ReadValue(f.stored, defaultValue);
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

} // namespace unitora
