#pragma once
// The encodings a settings file may come in, and the conversion between its
// bytes and the UTF-8 text that the INI rules read and change.
//
// A file that begins with a UTF-16 byte order mark (FF FE, or FE FF) is
// UTF-16 in that byte order, as Windows editors save "Unicode" text; every
// other file is taken byte for byte, which is UTF-8 as the program writes
// it. A UTF-16 file reads as UTF-8 text with its mark (EF BB BF) kept in
// front, and is written back as UTF-16 in its own byte order, mark and all.
// Text that is no well-formed UTF-16 reads as far as it goes: an unpaired
// surrogate reads as U+FFFD, and a last odd byte is no character.

#include <string>
#include <string_view>

namespace unitora {

enum class IniEncoding { Bytes, Utf16Le, Utf16Be };

IniEncoding DetectIniEncoding(std::string_view contents);

// The contents as UTF-8 text; contents that are not UTF-16 as they are.
std::string DecodeIniContents(std::string_view contents);
// The text in the encoding; a byte that is no part of a UTF-8 character
// becomes U+FFFD in UTF-16.
std::string EncodeIniContents(std::string_view text, IniEncoding encoding);

} // namespace unitora
