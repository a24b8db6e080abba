// Number text: what an input box may hold and what an output box shows.
//
// ParseNumber(text)
//   Accepted text, read once from left to right:
//     spaces (code 32 only) *, then one optional sign "+" or "-", then
//     digits *, then optionally "." followed by digits * (the point may not be
//     the last character), then optionally "E"/"e", an optional sign and at
//     least one digit; then the text must end.
//   So .5, 5.e3, 1.E5 are numbers, and E5, -e2, .e1 read as zero; 5., ".",
//   "+", "-", "E", 1e, 1e+ and "12 " are not. Input always uses "." as its
//   point, whatever mark results are written with.
//   ErrorPosition: 0 when accepted, else the 1-based byte position of the
//   first character that breaks the rules, or length + 1 when the text ends
//   where more is required (the empty text gives 1).
//   Value: all mantissa digits form one integer N, built as N <- N*10 + d in
//   extended precision (each operation rounded to 64 bits). The scale k is
//   the exponent minus the count of fraction digits, both at their full
//   value. k >= 5120 gives +infinity (even for N = 0), k <= -5120 gives 0;
//   otherwise with |k| = 512c + 32b + a, N is multiplied (k > 0) or divided
//   (k < 0) by 10^a, then 10^(32b), then 10^(512c), each power the nearest
//   extended value. A leading "-" negates the result (so "-0" is -0).
//   Overflow: the outcome is Overflow as soon as a finite step gives an
//   infinite result (the digits' N*10, or a scaling product), even if the
//   text is invalid further on: the reader consumes what the syntax allows,
//   accumulates and (when the exponent has its digits) scales, and only then
//   rejects a trailing character. "1e4933x" is therefore an overflow. No NaN
//   is ever produced. Time is linear in the text's length.
//
// FormatResult(value, mark)
//   "INF" for either infinity, "NAN" for a NaN, "0" for zero of either sign
//   and for every magnitude below the smallest normal value. Otherwise the
//   magnitude's exact value is rounded once to 18 significant digits (ties
//   to even; decimal_digits.cpp shows how, without printf), then cut to
//   ten: if the 11th digit is 5 or more, one is added to the 10th with carry
//   (a carry out of the first leaves the single digit 1 and raises the
//   exponent). Trailing zeros go. With E the count of places before the
//   point (a value in [1, 10) has E = 1), the text is fixed when
//   -3 <= E <= 10 and scientific otherwise: d1[.d2..dk]E<E-1>, capital E, no
//   "+" and no leading zeros. A negative value starts with "-". The point
//   written is `mark`. At most 18 characters.
//
// The floating-point environment is left as the C library sets it (round
// to nearest, all exceptions masked); overflow is detected explicitly.

#include "conversion/number_text.h"

#include "conversion/decimal_digits.h"

#include <langinfo.h>
#include <locale.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace unitora {
namespace {

constexpr long double Largest = std::numeric_limits<long double>::max();

// Powers of ten for the staged scaling; each literal is rounded to the
// nearest extended value by the compiler.
constexpr long double PowUnits[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
};
constexpr long double Pow32s[16] = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L,
};
constexpr long double Pow512s[10] = {
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L,
};

constexpr std::int64_t ScaleLimit = 5120;
// The exponent's digits are summed until the sum passes this bound; any
// larger exponent is already far beyond the scale limit whatever the
// fraction's length, so the value is the same as with the full exponent.
constexpr std::int64_t ExponentCap = 100'000'000'000'000'000; // 10^17

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A finite operand gave an infinite product.
inline bool Overflowed(long double result) { return result > Largest; }

// n scaled by 10^k; false when a step overflowed (n is then infinite).
bool Scale(long double& n, std::int64_t k) {
    if (k >= ScaleLimit) {
        n = std::numeric_limits<long double>::infinity();
        return true;
    }
    if (k <= -ScaleLimit) {
        n = 0.0L;
        return true;
    }
    if (k == 0) return true;
    const std::int64_t m = k > 0 ? k : -k;
    const int a = static_cast<int>(m % 32);
    const int b = static_cast<int>((m / 32) % 16);
    const int c = static_cast<int>(m / 512);
    if (k > 0) {
        n = n * PowUnits[a];
        if (Overflowed(n)) return false;
        if (b > 0 && Overflowed(n = n * Pow32s[b])) return false;
        if (c > 0 && Overflowed(n = n * Pow512s[c])) return false;
    } else {
        n = n / PowUnits[a];
        if (b > 0) n = n / Pow32s[b];
        if (c > 0) n = n / Pow512s[c];
    }
    return true;
}

int Position(std::size_t zeroBased) {
    return zeroBased >= static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(zeroBased + 1);
}

ParsedNumber Rejected(std::size_t zeroBased) { return ParsedNumber{0.0L, Position(zeroBased), {}}; }

constexpr ParsedNumber TooLarge{0.0L, 0, Overflow};

// Mantissa digits. The first 19 digits fit a 64-bit integer exactly, and so
// does every partial N <- N*10 + d before them, so they are gathered there;
// from the 20th digit on, the extended arithmetic takes over.
class DigitAccumulator {
public:
    // False when N*10 overflowed.
    bool Add(int digit) {
        if (count_ < 19) {
            exact_ = exact_ * 10 + static_cast<std::uint64_t>(digit);
            if (++count_ == 19) wide_ = static_cast<long double>(exact_);
            return true;
        }
        const long double shifted = wide_ * 10.0L;
        if (Overflowed(shifted)) return false;
        wide_ = shifted + static_cast<long double>(digit);
        return true;
    }
    long double Value() const { return count_ < 19 ? static_cast<long double>(exact_) : wide_; }

private:
    std::uint64_t exact_ = 0;
    int count_ = 0;
    long double wide_ = 0.0L;
};

// The mark's bytes at `out`; the end of them.
inline char* WriteMark(char* out, std::string_view mark) {
    std::memcpy(out, mark.data(), mark.size());
    return out + mark.size();
}

char* WriteInt(char* out, int value) {
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    char reversed[12];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) *out++ = reversed[--n];
    return out;
}

} // namespace

ParsedNumber ParseNumber(std::string_view text) {
    const char* s = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;

    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == n) return Rejected(n);

    DigitAccumulator mantissa;
    while (i < n && IsDigit(s[i]))
        if (!mantissa.Add(s[i++] - '0')) return TooLarge;

    std::int64_t fractionDigits = 0;
    if (i < n && s[i] == '.') {
        ++i;
        if (i == n) return Rejected(n);
        while (i < n && IsDigit(s[i])) {
            if (!mantissa.Add(s[i++] - '0')) return TooLarge;
            ++fractionDigits;
        }
    }

    std::int64_t exponent = 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            exponentNegative = s[i] == '-';
            ++i;
        }
        if (i == n) return Rejected(n);
        if (!IsDigit(s[i])) return Rejected(i);
        while (i < n && IsDigit(s[i])) {
            if (exponent < ExponentCap) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (exponentNegative) exponent = -exponent;
    }

    // Both terms are far inside int64: |exponent| < 10^18 after the cap test
    // above, and fractionDigits <= the text's length.
    long double value = mantissa.Value();
    if (!Scale(value, exponent - fractionDigits)) return TooLarge;
    if (i < n) return Rejected(i);
    return ParsedNumber{negative ? -value : value, 0, {}};
}

std::size_t FormatResultTo(long double value, DecimalMark decimalMark, char* out) {
    char* const start = out;
    if (std::isnan(value)) {
        std::memcpy(out, "NAN", 3);
        return 3;
    }
    if (std::isinf(value)) {
        std::memcpy(out, "INF", 3);
        return 3;
    }
    const long double magnitude = std::fabs(value);
    if (magnitude < LDBL_MIN) {
        *out = '0';
        return 1;
    }

    const detail::Digits18 d = detail::DecimalDigits18(magnitude);
    char digits[10];
    std::memcpy(digits, d.digit, 10);
    int e = d.e;
    int k = 10;
    if (d.digit[10] >= '5') {
        int i = 9;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0) {
            digits[0] = '1';
            k = 1;
            ++e;
        } else {
            ++digits[i];
        }
    }
    while (k > 1 && digits[k - 1] == '0') --k;

    const std::string_view mark = decimalMark.Text();
    if (std::signbit(value)) *out++ = '-';
    if (e > 10 || e < -3) {
        *out++ = digits[0];
        if (k > 1) {
            out = WriteMark(out, mark);
            std::memcpy(out, digits + 1, static_cast<std::size_t>(k - 1));
            out += k - 1;
        }
        *out++ = 'E';
        out = WriteInt(out, e - 1);
    } else if (e >= 1) {
        for (int i = 0; i < e; ++i) *out++ = i < k ? digits[i] : '0';
        if (k > e) {
            out = WriteMark(out, mark);
            std::memcpy(out, digits + e, static_cast<std::size_t>(k - e));
            out += k - e;
        }
    } else {
        *out++ = '0';
        out = WriteMark(out, mark);
        for (int i = 0; i < -e; ++i) *out++ = '0';
        std::memcpy(out, digits, static_cast<std::size_t>(k));
        out += k;
    }
    return static_cast<std::size_t>(out - start);
}

std::string FormatResult(long double value, DecimalMark mark) {
    char buffer[FormatResultCapacity];
    return std::string(buffer, FormatResultTo(value, mark, buffer));
}

DecimalMark SystemDecimalMark() {
    // The environment's locale is put in place for the numeric category and
    // the one before it is put back at once. newlocale() would leave the
    // process's locale alone, but glibc's newlocale() never frees its copy of
    // LOCPATH, so every call made with LOCPATH set would leak it.
    const char* current = setlocale(LC_NUMERIC, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    DecimalMark mark;
    if (setlocale(LC_NUMERIC, "") != nullptr) {
        const char* radix = nl_langinfo(RADIXCHAR);
        if (radix != nullptr) mark = DecimalMark(radix);
        setlocale(LC_NUMERIC, previous.c_str());
    }
    return mark;
}

} // namespace unitora
