#include "settings/ini_value.h"

#include "catalogue/characters.h"
#include "settings/ini_lines.h"

namespace unitora {
namespace {

constexpr std::string_view EscapeMark = "\\\"";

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

std::string EncodeIniValue(std::string_view value) {
    const bool needsEscape = value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    if (!needsEscape) {
        const bool quote =
            !value.empty() && (IsIniBlank(value.front()) || IsIniBlank(value.back()) ||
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

std::size_t Utf8PrefixLength(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
        const std::size_t length = DecodeUtf8(text.substr(pos)).length;
        pos += length != 0 ? length : 1; // a malformed byte counts as one character
    }
    return pos;
}

} // namespace unitora
