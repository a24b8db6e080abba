#include "settings/ini_encoding.h"

#include "catalogue/characters.h"

#include <utility>

namespace unitora {
namespace {

constexpr char32_t Replacement = 0xFFFD;

constexpr bool IsLeading(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsTrailing(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(char32_t code, std::string& out) {
    const auto byte = [&out](char32_t bits) { out += static_cast<char>(bits); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | code >> 6);
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | code >> 12);
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | code >> 18);
        byte(0x80 | (code >> 12 & 0x3F));
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

void AppendUnit(char32_t unit, bool bigEndian, std::string& out) {
    const char high = static_cast<char>(unit >> 8 & 0xFF), low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

// The UTF-16 `bytes` as UTF-8, mark and all. A surrogate without its other
// half becomes U+FFFD; a last odd byte is no character and is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    char32_t high = 0; // a leading surrogate waiting for its pair, or 0
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]),
                   second = static_cast<unsigned char>(bytes[i + 1]);
        const char32_t unit = bigEndian ? char32_t{first} << 8 | second : char32_t{second} << 8 | first;
        if (high != 0) {
            const char32_t pending = std::exchange(high, 0);
            if (IsTrailing(unit)) {
                AppendUtf8(0x10000 + ((pending - 0xD800) << 10) + (unit - 0xDC00), out);
                continue;
            }
            AppendUtf8(Replacement, out);
        }
        if (IsLeading(unit))
            high = unit;
        else
            AppendUtf8(IsTrailing(unit) ? Replacement : unit, out);
    }
    if (high != 0) AppendUtf8(Replacement, out);
    return out;
}

} // namespace

IniEncoding DetectIniEncoding(std::string_view contents) {
    if (contents.starts_with("\xFF\xFE")) return IniEncoding::Utf16Le;
    if (contents.starts_with("\xFE\xFF")) return IniEncoding::Utf16Be;
    return IniEncoding::Bytes;
}

std::string DecodeIniContents(std::string_view contents) {
    const IniEncoding encoding = DetectIniEncoding(contents);
    if (encoding == IniEncoding::Bytes) return std::string(contents);
    return Utf16ToUtf8(contents, encoding == IniEncoding::Utf16Be);
}

std::string EncodeIniContents(std::string_view text, IniEncoding encoding) {
    if (encoding == IniEncoding::Bytes) return std::string(text);
    const bool bigEndian = encoding == IniEncoding::Utf16Be;
    std::string out;
    out.reserve(text.size() * 2);
    while (!text.empty()) {
        const Utf8Char c = DecodeUtf8(text);
        const char32_t code = c.length != 0 ? c.code : Replacement;
        text.remove_prefix(c.length != 0 ? c.length : 1);
        if (code < 0x10000) {
            AppendUnit(code, bigEndian, out);
        } else {
            AppendUnit(0xD800 + ((code - 0x10000) >> 10), bigEndian, out);
            AppendUnit(0xDC00 + ((code - 0x10000) & 0x3FF), bigEndian, out);
        }
    }
    return out;
}

} // namespace unitora
