#include "settings/ini_lines.h"

#include "catalogue/characters.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace unitora {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
    return text;
}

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
        while (begin < contents_.size() && IsIniBlank(contents_[begin])) ++begin;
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

// Where a key is, or where it would go. Offsets are into the whole contents.
struct KeyPlace {
    bool sectionFound = false;
    bool keyFound = false;
    std::size_t valueBegin = 0; // just after the "="
    std::size_t valueEnd = 0;   // end of the line's text (before its line end)
    std::string stored;         // the value, blanks around it removed
    std::size_t insertAt = 0;   // just after the section's last entry line
};

// The one walk over the lines: for each key, where it is or would go, found
// in one pass however many keys are asked for.
std::vector<KeyPlace> Locate(std::string_view contents, std::span<const IniKeyName> keys) {
    // The wanted sections, each with the keys wanted in it. Only the first
    // section of a name counts: once seen, it is done.
    struct Wanted {
        std::string_view name;
        std::vector<std::size_t> keys; // indexes into `keys`
        bool seen = false;
        std::size_t insertAt = 0;
    };
    std::vector<Wanted> sections;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto same = [&](const Wanted& w) { return SameIniName(w.name, keys[i].section); };
        auto it = std::find_if(sections.begin(), sections.end(), same);
        if (it == sections.end()) it = sections.insert(sections.end(), Wanted{keys[i].section, {}});
        it->keys.push_back(i);
    }

    std::vector<KeyPlace> places(keys.size());
    std::size_t unseen = sections.size();
    Wanted* current = nullptr; // the section being read, if wanted
    IniLines lines(contents);
    while (lines.Next()) {
        const std::string_view text = lines.Text();
        if (text.empty() || IsComment(text)) continue;
        if (text.front() == '[') {
            if (const std::optional<std::string_view> name = HeaderName(text)) {
                if (unseen == 0) break; // every wanted section has ended
                current = nullptr;
                for (Wanted& w : sections) {
                    if (!w.seen && SameIniName(w.name, *name)) {
                        w.seen = true;
                        --unseen;
                        current = &w;
                        break;
                    }
                }
            }
            // Keys go after the header at least, and after a line of the
            // section that only looks like one.
            if (current != nullptr) current->insertAt = lines.NextBegin();
            continue;
        }
        if (current == nullptr) continue;
        current->insertAt = lines.NextBegin();
        const std::optional<EntryLine> entry = EntryOf(text);
        if (!entry) continue;
        for (std::size_t i : current->keys) {
            KeyPlace& place = places[i];
            if (place.keyFound || !SameIniName(entry->key, keys[i].key)) continue;
            place.keyFound = true;
            place.valueBegin = lines.TextBegin() + entry->equals + 1;
            place.valueEnd = lines.TextBegin() + text.size();
            place.stored = std::string(entry->stored);
        }
    }
    for (const Wanted& w : sections) {
        for (std::size_t i : w.keys) {
            places[i].sectionFound = w.seen;
            places[i].insertAt = w.insertAt;
        }
    }
    return places;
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

} // namespace

bool SameIniName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::optional<std::string> FindIniValue(std::string_view contents, std::string_view section,
                                        std::string_view key) {
    const IniKeyName name{section, key};
    KeyPlace place = std::move(Locate(contents, {&name, 1}).front());
    if (!place.keyFound) return std::nullopt;
    return std::move(place.stored);
}

std::vector<std::optional<std::string>> FindIniValues(std::string_view contents,
                                                      std::span<const IniKeyName> keys) {
    std::vector<KeyPlace> places = Locate(contents, keys);
    std::vector<std::optional<std::string>> found(places.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].keyFound) found[i] = std::move(places[i].stored);
    return found;
}

void SetIniStored(std::string& contents, std::string_view section, std::string_view key,
                  std::string_view stored) {
    assert(ValidIniName(section, IniName::Section) && ValidIniName(key, IniName::Key));
    const IniKeyName name{section, key};
    const KeyPlace place = std::move(Locate(contents, {&name, 1}).front());
    const std::string_view lineEnd = LineEndOf(contents);
    if (place.keyFound) {
        contents.replace(place.valueBegin, place.valueEnd - place.valueBegin, stored);
        return;
    }
    std::string added;
    if (place.sectionFound) {
        added.append(Terminator(std::string_view(contents).substr(0, place.insertAt), lineEnd));
        added.append(key).append("=").append(stored).append(lineEnd);
        contents.insert(place.insertAt, added);
    } else {
        added.append(Terminator(contents, lineEnd));
        added.append("[").append(section).append("]").append(lineEnd);
        added.append(key).append("=").append(stored).append(lineEnd);
        contents.append(added);
    }
}

} // namespace unitora
