// Any bytes as an input text, any page state: the core gives a text of at
// most 18 characters or the overflow error, and never crashes.
//
// Input layout: byte 0 picks the category (-1..13), bytes 1 and 2 the unit
// indexes (-2..25), byte 3 the decimal mark; the rest is the input text. The
// text's first ten bytes are also taken as an extended value to write.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "conversion/convert.h"
#include "conversion/decimal_digits.h"
#include "conversion/number_text.h"

namespace {

using namespace unitora;

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "fuzz_conversion: %s: [%.*s]\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
    return count;
}

void CheckResultText(const std::string& text) {
    if (Characters(text) > 18) Fail("result longer than 18 characters", text);
}

// Every written number (INF aside, and the sliver of smallest normals whose
// ten-digit text lies below the normal range) reads back to the same text;
// input uses the point, so the round trip writes with it.
void CheckRoundTrip(long double value) {
    const std::string text = FormatResult(value, DecimalMark{});
    CheckResultText(text);
    if (text == "INF" || text == "NAN" || std::fabs(value) < 3.3621031435e-4932L) return;
    const ParsedNumber back = ParseNumber(text);
    if (back.ec == Overflow) Fail("written number overflows when read", text);
    if (back.ErrorPosition != 0) Fail("written number does not read", text);
    if (FormatResult(back.Value, DecimalMark{}) != text)
        Fail("written number does not read back to itself", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const int category = data[0] % 15 - 1;
    const int indexIn = data[1] % 28 - 2;
    const int indexOut = data[2] % 28 - 2;
    static constexpr DecimalMark marks[] = {DecimalMark("."), DecimalMark(","), DecimalMark("\xD9\xAB")};
    const DecimalMark mark = marks[data[3] % 3];
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    const ParsedNumber parsed = ParseNumber(text);
    if (parsed.ec == Overflow) {
        if (parsed.ErrorPosition != 0) Fail("an overflow with an error position", text);
    } else {
        if (parsed.ErrorPosition < 0 || static_cast<std::size_t>(parsed.ErrorPosition) > text.size() + 1)
            Fail("error position outside the text", text);
        if (parsed.ErrorPosition == 0) {
            if (std::isnan(parsed.Value)) Fail("reading gave a NaN", text);
            CheckRoundTrip(parsed.Value);
        }
    }

    const ConvertOutcome converted = ConvertText({category, indexIn, indexOut}, text, mark);
    if (converted.ec == Overflow) {
        if (!converted.text.empty()) Fail("an overflow with a text", text);
    } else {
        CheckResultText(converted.text);
    }

    if (text.size() >= 10) {
        long double value = 0;
        std::memcpy(&value, text.data(), 10);
        CheckResultText(FormatResult(value, mark));
        // Only arithmetic's own encodings are compared; the bytes may also
        // spell x87 oddities (pseudo-denormals, unnormals) that no operation
        // produces and whose digits the C library reads differently.
        std::uint64_t significand;
        std::uint16_t exponent;
        std::memcpy(&significand, text.data(), 8);
        std::memcpy(&exponent, text.data() + 8, 2);
        exponent &= 0x7FFF;
        const bool canonicalNormal = (significand >> 63) != 0 && exponent != 0 && exponent != 0x7FFF;
        const long double magnitude = std::fabs(value);
        if (canonicalNormal) {
            const auto fast = detail::DecimalDigits18(magnitude);
            const auto reference = detail::Digits18Reference(magnitude);
            if (std::memcmp(fast.digit, reference.digit, 18) != 0 || fast.e != reference.e)
                Fail("fast digits differ from the exact ones", FormatResult(value, mark));
        }
    }
    return 0;
}
