// The INI text rules over arbitrary bytes: the integer rule agrees with an
// independent reading of it, every value survives encoding, a key found in
// any text reads back what was written to it, and writing one key changes
// no other key; the same holds for the file in its own encoding (UTF-16
// when it begins with its byte order mark), which a write keeps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/characters.h"
#include "settings/ini_encoding.h"
#include "settings/ini_file.h"

namespace {

using unitora::DecodeIniValue;
using unitora::EncodeIniValue;
using unitora::FindIniValue;
using unitora::ParseIniInteger;
using unitora::Utf8PrefixLength;

void Check(bool condition) {
    if (!condition) std::abort();
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The integer rule written a second way: rewrite, then decide.
std::optional<std::int32_t> ReferenceInteger(std::string text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = "$" + text.substr(2);
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return std::nullopt;
    text.erase(0, start);
    if (text[0] == '$') {
        std::string digits = text.substr(1);
        if (digits.empty()) return std::nullopt;
        for (char c : digits) {
            if (HexValue(c) < 0) return std::nullopt;
        }
        digits.erase(0, digits.find_first_not_of('0') == std::string::npos ? digits.size()
                                                                           : digits.find_first_not_of('0'));
        if (digits.size() > 8) return std::nullopt;
        std::uint64_t bits = 0;
        for (char c : digits) bits = bits * 16 + static_cast<std::uint64_t>(HexValue(c));
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') text.erase(0, 1);
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const std::size_t first = text.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : text.substr(first);
    if (significant.size() > 10) return std::nullopt;
    const long long magnitude = std::stoll(significant);
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

bool ValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = unitora::DecodeUtf8(text).length;
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

const std::vector<std::pair<std::string, std::string>> Names = {
    {"Unitora", "TabIndex"},
    {"Unitora", "ValueIn"},
    {"Length", "ValueIn"},
    {"Length", "FormatIn"},
    {"S", "k"},
    {"S k", "j k"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // Long digit strings are left to the table tests; the reference gives up
    // on them.
    if (input.size() <= 30) Check(ParseIniInteger(input) == ReferenceInteger(std::string(input)));

    const std::string encoded = EncodeIniValue(input);
    Check(DecodeIniValue(encoded) == input);
    Check(encoded.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);

    const std::size_t cut = Utf8PrefixLength(input, 1023);
    Check(cut <= input.size());
    Check(Utf8PrefixLength(input, 1024) >= cut);
    Check(Utf8PrefixLength(input.substr(0, cut), 1023) == cut);

    // The input as a file: every key that reads, reads through the rules,
    // and the keys found together are those found one by one.
    std::vector<unitora::IniKeyName> keys;
    for (const auto& [section, key] : Names) keys.push_back({section, key});
    const std::vector<std::optional<std::string>> together = unitora::FindIniValues(input, keys);
    std::vector<std::optional<std::string>> before;
    for (const auto& [section, key] : Names) {
        std::optional<std::string> stored = FindIniValue(input, section, key);
        Check(stored == together[before.size()]);
        if (stored) {
            const std::string value = DecodeIniValue(*stored);
            (void)ParseIniInteger(value.substr(0, Utf8PrefixLength(value, 1023)));
            before.push_back(value);
        } else {
            before.push_back(std::nullopt);
        }
    }

    // Write one key with a value taken from the input itself.
    if (size == 0) return 0;
    const std::size_t chosen = data[0] % Names.size();
    const std::string value(input.substr(size / 2, 40));
    std::string written(input);
    unitora::ApplyIniValue(written, Names[chosen].first, Names[chosen].second, value);
    for (std::size_t i = 0; i < Names.size(); ++i) {
        const std::optional<std::string> stored = FindIniValue(written, Names[i].first, Names[i].second);
        const std::optional<std::string> after =
            stored ? std::optional<std::string>(DecodeIniValue(*stored)) : std::nullopt;
        Check(i == chosen ? after == value : after == before[i]);
    }

    // The same through the file's encoding, as IniFile reads and writes it.
    // A UTF-16 file holds characters only: a value that is no UTF-8 text is
    // not checked there.
    const unitora::IniEncoding encoding = unitora::DetectIniEncoding(input);
    constexpr std::string_view Absent = "\x01 absent";
    const unitora::IniText file(input);
    std::vector<std::string> read;
    for (const auto& [section, key] : Names) read.push_back(file.ReadString(section, key, Absent));
    const std::vector<unitora::IniFile::Entry> entry = {{Names[chosen].first, Names[chosen].second, value}};
    const std::string rewritten = unitora::WithIniEntries(std::string(input), entry);
    Check(unitora::DetectIniEncoding(rewritten) == encoding);
    const unitora::IniText changed(rewritten);
    for (std::size_t i = 0; i < Names.size(); ++i) {
        const std::string after = changed.ReadString(Names[i].first, Names[i].second, Absent);
        if (i != chosen)
            Check(after == read[i]);
        else if (encoding == unitora::IniEncoding::Bytes || ValidUtf8(value))
            Check(after == value.substr(0, Utf8PrefixLength(value, 1023)));
    }
    return 0;
}
