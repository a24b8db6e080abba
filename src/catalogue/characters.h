// Character rules shared by every layer: UTF-8 decoding and ASCII letter case.
#pragma once

#include <cstddef>
#include <string_view>

namespace unitora {

// The byte length a UTF-8 sequence with this lead byte has: 1 for ASCII,
// 2 to 4 for the bytes that start a longer sequence (C0 to F7, the forms no
// well-formed text uses included), 0 for a continuation byte or F8 to FF.
constexpr std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    return 0;
}

// The byte length of the character `text` starts with, without checking it:
// 0 for an empty text, 1 for a byte that starts no sequence, and never more
// than the text (a cut sequence is as long as what is left of it).
constexpr std::size_t Utf8CharLength(std::string_view text) {
    if (text.empty()) return 0;
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[0]));
    if (length == 0) return 1;
    return length <= text.size() ? length : text.size();
}

// The code point of the UTF-8 character at the start of `text` and its
// length in bytes; length 0 for a byte that does not start a well-formed
// character (overlong forms, surrogates, values past U+10FFFF and cut
// sequences included) and for empty text.
struct Utf8Char {
    char32_t code;
    std::size_t length;
};

constexpr Utf8Char DecodeUtf8(std::string_view text) {
    if (text.empty()) return {0, 0};
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = Utf8SequenceLength(lead);
    if (length == 0 || text.size() < length) return {0, 0};
    if (length == 1) return {lead, 1};
    // The smallest code point each length may carry: below it the form is
    // overlong (C0 and C1 lead only such forms; F5 to F7 only values past
    // U+10FFFF).
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return {0, 0};
        code = (code << 6) | (byte & 0x3F);
    }
    if (code < Least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
    return {code, length};
}

// A to Z made a to z; every other byte as it is, whatever the locale.
constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// How unit names are compared when letter case does not count: ASCII letters
// lower-cased, ² and ³ read as 2 and 3 and é or É as e, so that "METER2" and
// "reaumur" can be typed on any keyboard. FoldStep gives the folded byte for
// the start of `text` and how many bytes of it that byte stands for (0 for
// empty text).
struct FoldedByte {
    char byte;
    std::size_t length;
};

constexpr FoldedByte FoldStep(std::string_view text) {
    if (text.empty()) return {0, 0};
    if (text.size() >= 2) {
        const auto lead = static_cast<unsigned char>(text[0]);
        const auto next = static_cast<unsigned char>(text[1]);
        if (lead == 0xC2 && next == 0xB2) return {'2', 2};
        if (lead == 0xC2 && next == 0xB3) return {'3', 2};
        if (lead == 0xC3 && (next == 0xA9 || next == 0x89)) return {'e', 2};
    }
    return {LowerAscii(text[0]), 1};
}

// Whether two texts are equal once folded.
constexpr bool FoldedEqual(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        const FoldedByte x = FoldStep(a), y = FoldStep(b);
        if (x.byte != y.byte) return false;
        a.remove_prefix(x.length);
        b.remove_prefix(y.length);
    }
    return a.empty() && b.empty();
}

} // namespace unitora
