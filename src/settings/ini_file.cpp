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

// Finds a key in contents that may arrive in pieces: it keeps no line, only
// the value of the key it finds, and stops as soon as the answer is known. Outside the wanted section
// a line costs a look at its first non-blank character and a memchr for its
// end, so a pass is linear in the size of the file whatever the file holds.
//
// A line is classified by its first non-blank character: none (a blank
// line), "[" (a section header if a "]" follows on the line, else a line that
// is no entry), ";" or "#" (a comment), anything else (an entry if it has an
// "="). A line ends at LF, CR LF or a lone CR.
class Scanner {
public:
    Scanner(std::string_view section, std::string_view key) : section_(section), key_(key) {}

    // Feeds the next piece; the first piece holds at least the first three
    // bytes of the contents unless the contents are shorter. Returns false once
    // the answer is known.
    bool Feed(std::string_view piece) {
        std::size_t i = 0;
        if (offset_ == 0 && piece.starts_with(ByteOrderMark)) i = ByteOrderMark.size();
        nextLf_ = nextCr_ = Unknown;
        while (i < piece.size() && !done_) i = Step(piece, i);
        offset_ += piece.size();
        return !done_;
    }

    Location Finish() {
        if (!done_) {
            if (phase_ == Phase::Value) {
                FinishValue();
            } else {
                if (phase_ == Phase::Header) entry_ = inSection_; // no "]" came
                if (entry_) loc_.insertAt = offset_;
            }
        }
        return std::move(loc_);
    }

private:
    enum class Phase { LineStart, AfterCr, Header, Key, Value, SkipLine };
    enum class Match { Leading, Name, Trailing, Failed };

    static constexpr bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

    // Consumes one or more bytes of piece from i; returns the next index.
    std::size_t Step(std::string_view piece, std::size_t i) {
        const char c = piece[i];
        switch (phase_) {
        case Phase::LineStart:
            if (IsBlank(c)) {
                while (i < piece.size() && IsBlank(piece[i])) ++i;
                return i;
            }
            if (IsLineEnd(c)) return EndLine(piece, i);
            return BeginContent(c, i);
        case Phase::AfterCr:
            // The LF of a CR LF belongs to the line that the CR ended.
            phase_ = Phase::LineStart;
            if (c != '\n') return i;
            if (lastEntry_) loc_.insertAt = offset_ + i + 1;
            return i + 1;
        case Phase::Header:
            if (IsLineEnd(c)) { // no "]": not a header
                entry_ = inSection_;
                return EndLine(piece, i);
            }
            if (c == ']') {
                if (inSection_) { // the section ends without the key
                    done_ = true;
                    return i + 1;
                }
                if (match_ != Match::Failed && matched_ == section_.size()) {
                    inSection_ = true;
                    loc_.sectionFound = true;
                    entry_ = true; // keys go after the header at least
                }
                phase_ = Phase::SkipLine;
                return i + 1;
            }
            MatchName(c, section_, match_ == Match::Leading);
            if (match_ == Match::Failed) {
                // Only the "]" or the end of the line matters now.
                const std::size_t end = LineEnd(piece, i + 1);
                const void* close = std::memchr(piece.data() + i + 1, ']', end - i - 1);
                return close ? static_cast<std::size_t>(static_cast<const char*>(close) - piece.data()) : end;
            }
            return i + 1;
        case Phase::Key:
            if (IsLineEnd(c)) return EndLine(piece, i);
            if (c == '=') {
                if (match_ != Match::Failed && matched_ == key_.size()) {
                    phase_ = Phase::Value;
                    loc_.valueBegin = offset_ + i + 1;
                } else {
                    phase_ = Phase::SkipLine;
                }
                return i + 1;
            }
            MatchName(c, key_, false);
            if (match_ == Match::Failed) phase_ = Phase::SkipLine;
            return i + 1;
        case Phase::Value: {
            const std::size_t end = LineEnd(piece, i);
            loc_.stored.append(piece.substr(i, end - i));
            if (end == piece.size()) return end;
            FinishValue();
            return end + 1;
        }
        case Phase::SkipLine: {
            const std::size_t end = LineEnd(piece, i);
            if (end == piece.size()) return end;
            return EndLine(piece, end);
        }
        }
        return i + 1;
    }

    // Where the line that goes on at `from` ends in the piece: its first CR
    // or LF, or the end of the piece. The next CR and the next LF found are
    // kept, so that each byte is searched once whichever the file uses.
    std::size_t LineEnd(std::string_view piece, std::size_t from) {
        const auto next = [&](char c, std::size_t& found) {
            if (found != Unknown && found >= from) return found;
            const void* at = std::memchr(piece.data() + from, c, piece.size() - from);
            found = at ? static_cast<std::size_t>(static_cast<const char*>(at) - piece.data()) : piece.size();
            return found;
        };
        return std::min(next('\n', nextLf_), next('\r', nextCr_));
    }

    std::size_t BeginContent(char c, std::size_t i) {
        matched_ = 0;
        if (c == '[') {
            phase_ = Phase::Header;
            match_ = Match::Leading;
            return i + 1;
        }
        if (c == ';' || c == '#' || !inSection_) {
            phase_ = Phase::SkipLine;
            return i;
        }
        entry_ = true;
        phase_ = Phase::Key;
        match_ = Match::Name; // leading blanks are already behind
        return i;
    }

    // Compares a name with blanks around it, one character at a time, without
    // regard to ASCII letter case.
    void MatchName(char c, std::string_view name, bool leading) {
        if (match_ == Match::Failed) return;
        if (leading && IsBlank(c)) return;
        if (match_ == Match::Leading) match_ = Match::Name;
        if (match_ == Match::Name && matched_ < name.size() && LowerAscii(c) == LowerAscii(name[matched_])) {
            ++matched_;
        } else if (matched_ == name.size() && IsBlank(c)) {
            match_ = Match::Trailing;
        } else {
            match_ = Match::Failed;
        }
    }

    // Ends the line at the CR or LF at piece[i]; returns the index where
    // the next line begins (after the LF of a CR LF, which the next piece may
    // bring).
    std::size_t EndLine(std::string_view piece, std::size_t i) {
        if (entry_) loc_.insertAt = offset_ + i + 1;
        lastEntry_ = entry_;
        entry_ = false;
        phase_ = piece[i] == '\r' ? Phase::AfterCr : Phase::LineStart;
        return i + 1;
    }

    // The value is complete: its line's end or the end of the contents came.
    void FinishValue() {
        std::string& value = loc_.stored;
        loc_.valueEnd = loc_.valueBegin + value.size();
        value = std::string(Trim(value));
        loc_.keyFound = true;
        done_ = true;
    }

    std::string_view section_, key_;
    std::size_t offset_ = 0;
    Phase phase_ = Phase::LineStart;
    Match match_ = Match::Leading;
    std::size_t matched_ = 0;
    bool inSection_ = false;
    bool entry_ = false;     // the current line ends the section's entries so far
    bool lastEntry_ = false; // entry_ of the line that the last line end ended
    bool done_ = false;
    static constexpr std::size_t Unknown = std::string_view::npos;
    std::size_t nextLf_ = Unknown, nextCr_ = Unknown; // in the current piece
    Location loc_;
};

Location Locate(std::string_view text, std::string_view section, std::string_view key) {
    Scanner scanner(section, key);
    scanner.Feed(text);
    return scanner.Finish();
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

std::string SetIniValue(std::string_view contents, std::string_view section, std::string_view key,
                        std::string_view value) {
    std::string out(contents);
    ApplyIniValue(out, section, key, value);
    return out;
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

WriteResult IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const Entry entry{std::string(section), std::string(key), std::string(value)};
    return WriteEntries(std::span<const Entry>(&entry, 1));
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

WriteResult IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

WriteResult IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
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

std::string IniText::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    return ReadValue(FindIniValue(contents_, section, key), defaultValue);
}

std::int32_t IniText::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    return ParseIniInteger(ReadString(section, key, "")).value_or(defaultValue);
}

bool IniText::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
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
