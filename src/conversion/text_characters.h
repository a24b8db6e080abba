#pragma once
// Which characters the program treats as blanks and which as invisible: the
// query reader cuts words at blanks, a decimal mark may be neither, and the
// command line's messages escape what cannot be seen.
namespace unitora {

// Blanks between words: the space, the tab and Unicode's spaces.
constexpr bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Controls, and the characters that are invisible or reorder what follows
// (the soft hyphen, zero-width and direction marks, the byte order mark).
constexpr bool IsControlOrFormat(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

} // namespace unitora
