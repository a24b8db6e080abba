#pragma once
// How a value of the settings file is stored after its key's "=", and the
// rules by which a read turns the stored text into what the program gets.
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

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace unitora {

std::string EncodeIniValue(std::string_view value);
std::string DecodeIniValue(std::string_view stored);

// The integer text rule: "0x"/"0X" before at least one more character reads
// as "$"; leading spaces (not tabs) are skipped; "$" and 1 to 8 significant
// hexadecimal digits give the 32 bits as two's complement; otherwise an
// optional sign and decimal digits within the 32-bit signed range. Anything
// else, a trailing blank or an empty text included, gives nullopt.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// The byte length of the first `count` characters of UTF-8 text (an invalid
// byte counts as one character): where a read's value is cut without
// splitting a character.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t count);

} // namespace unitora
