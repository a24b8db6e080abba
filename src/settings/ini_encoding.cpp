#include "settings/ini_encoding.h"

#include "catalogue/characters.h"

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

} // namespace

IniEncoding DetectIniEncoding(std::string_view contents) {
    if (contents.starts_with("\xFF\xFE")) return IniEncoding::Utf16Le;
    if (contents.starts_with("\xFE\xFF")) return IniEncoding::Utf16Be;
    return IniEncoding::Bytes;
}

void Utf16Decoder::Decode(std::string_view bytes, std::string& out) {
    const auto unit = [this](unsigned char first, unsigned char second) {
        return bigEndian_ ? char32_t{first} << 8 | second : char32_t{second} << 8 | first;
    };
    std::size_t i = 0;
    if (oddByte_ && !bytes.empty()) {
        Unit(unit(odd_, static_cast<unsigned char>(bytes[0])), out);
        oddByte_ = false;
        i = 1;
    }
    for (; i + 1 < bytes.size(); i += 2)
        Unit(unit(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1])), out);
    if (i < bytes.size()) {
        odd_ = static_cast<unsigned char>(bytes[i]);
        oddByte_ = true;
    }
}

void Utf16Decoder::Finish(std::string& out) {
    if (high_ != 0) AppendUtf8(Replacement, out);
    high_ = 0;
    oddByte_ = false;
}

void Utf16Decoder::Unit(char32_t unit, std::string& out) {
    if (high_ != 0) {
        const char32_t high = high_;
        high_ = 0;
        if (IsTrailing(unit)) {
            AppendUtf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), out);
            return;
        }
        AppendUtf8(Replacement, out);
    }
    if (IsLeading(unit))
        high_ = unit;
    else
        AppendUtf8(IsTrailing(unit) ? Replacement : unit, out);
}

std::string DecodeIniContents(std::string_view contents) {
    const IniEncoding encoding = DetectIniEncoding(contents);
    if (encoding == IniEncoding::Bytes) return std::string(contents);
    std::string text;
    text.reserve(contents.size());
    Utf16Decoder decoder(encoding);
    decoder.Decode(contents, text);
    decoder.Finish(text);
    return text;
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
