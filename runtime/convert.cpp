#include "runtime/convert.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace rt {

// Neither direction may follow the process's locale: a Russian desktop's
// decimal comma must not reach a caption, nor stop a number converting.
//
// Both are written out here rather than taken from <charconv>: the standard
// library's floating-point to_chars and from_chars bring about 200 KB of
// tables into a static Windows program, and these conversions need neither
// speed nor the shortest form. Each works on exact integers, so it rounds
// once and correctly (to nearest, ties to even), as <charconv> does.

namespace {

// A non-negative integer as decimal digits, most significant first.
using Decimal = std::vector<std::uint8_t>;

void times(Decimal& d, unsigned factor) {
    unsigned carry = 0;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        const unsigned v = *it * factor + carry;
        *it = static_cast<std::uint8_t>(v % 10);
        carry = v / 10;
    }
    for (; carry; carry /= 10) d.insert(d.begin(), static_cast<std::uint8_t>(carry % 10));
}

// A non-negative integer in 32-bit limbs, least significant first, no
// leading zero limb.
using Binary = std::vector<std::uint32_t>;

void trim(Binary& b) {
    while (!b.empty() && b.back() == 0) b.pop_back();
}

void mulAdd(Binary& b, std::uint32_t factor, std::uint32_t add) {
    std::uint64_t carry = add;
    for (std::uint32_t& limb : b) {
        const std::uint64_t v = std::uint64_t(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(v);
        carry = v >> 32;
    }
    if (carry) b.push_back(static_cast<std::uint32_t>(carry));
}

int bitLength(const Binary& b) { return b.empty() ? 0 : int(32 * (b.size() - 1)) + std::bit_width(b.back()); }

Binary shifted(const Binary& b, int bits) {
    if (b.empty()) return b;
    Binary r(std::size_t(bits / 32), 0);
    const int s = bits % 32;
    std::uint32_t carry = 0;
    for (std::uint32_t limb : b) {
        r.push_back(s ? (limb << s) | carry : limb);
        carry = s ? limb >> (32 - s) : 0;
    }
    if (carry) r.push_back(carry);
    return r;
}

int compare(const Binary& a, const Binary& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

void subtract(Binary& a, const Binary& b) {  // a >= b
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t v = std::int64_t(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = v < 0;
        a[i] = static_cast<std::uint32_t>(v + (borrow << 32));
    }
    trim(a);
}

void halve(Binary& b) {
    std::uint32_t carry = 0;
    for (std::size_t i = b.size(); i-- > 0;) {
        const std::uint32_t limb = b[i];
        b[i] = (limb >> 1) | carry;
        carry = limb << 31;
    }
    trim(b);
}

// n / m for a quotient below 2^55; n becomes the remainder.
std::uint64_t divide(Binary& n, const Binary& m) {
    std::uint64_t q = 0;
    Binary part = shifted(m, 54);
    for (int bit = 54; bit >= 0; --bit, halve(part)) {
        if (compare(n, part) >= 0) {
            subtract(n, part);
            q |= std::uint64_t(1) << bit;
        }
    }
    return q;
}

// num / den as the nearest double (ties to even); both nonzero.
double nearest(const Binary& num, const Binary& den) {
    // The quotient's binary exponent: num / den * 2^-k falls in [2^52, 2^53)
    // for a normal number; below the normal range the last place is fixed.
    int k = bitLength(num) - bitLength(den) - 53;
    for (;;) {
        const int used = std::max(k, -1074);
        Binary n = used < 0 ? shifted(num, -used) : num;
        const Binary d = used > 0 ? shifted(den, used) : den;
        std::uint64_t q = divide(n, d);
        if (q >= (std::uint64_t(1) << 53)) {  // the estimate was one low
            ++k;
            continue;
        }
        // Round on the remainder: against half of the divisor.
        const int half = compare(shifted(n, 1), d);
        if (half > 0 || (half == 0 && (q & 1))) ++q;
        return std::ldexp(static_cast<double>(q), used);
    }
}

}  // namespace

std::string Str(std::int16_t value) { return std::to_string(value); }

std::string Str(float value) {
    if (value == 0) return "0";  // also for -0
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (std::nearbyint(value) == value && std::fabs(value) < 1e7f) {
        return std::to_string(static_cast<long>(value));
    }
    // The float's exact value as digits times a power of ten: m * 2^e is
    // m * 2^e or m * 5^-e * 10^e.
    std::uint32_t bits;  // (the page's standard library has no std::bit_cast)
    std::memcpy(&bits, &value, sizeof bits);
    const int stored = int(bits >> 23 & 0xff);
    std::uint32_t m = bits & 0x7fffff;
    int e = stored ? stored - 150 : -149;
    if (stored) m |= 0x800000;
    Decimal digits;
    for (std::uint32_t v = m; v; v /= 10) digits.insert(digits.begin(), static_cast<std::uint8_t>(v % 10));
    int power = 0;
    // In steps that keep each digit's product within 32 bits.
    for (; e > 0; e -= std::min(e, 26)) times(digits, 1u << std::min(e, 26));
    for (unsigned step = 1; e < 0; ++e, --power) {
        step *= 5;
        if (e == -1 || step == 244140625) {  // 5^12
            times(digits, step);
            step = 1;
        }
    }
    // Seven significant digits, rounded to nearest, ties to even.
    constexpr int precision = 7;
    int exponent = int(digits.size()) - 1 + power;  // of the first digit
    if (digits.size() > precision) {
        const std::uint8_t next = digits[precision];
        bool beyond = false;
        for (std::size_t i = precision + 1; i < digits.size(); ++i) beyond = beyond || digits[i];
        digits.resize(precision);
        if (next > 5 || (next == 5 && (beyond || (digits.back() & 1)))) {
            int i = precision - 1;
            while (i >= 0 && digits[i] == 9) digits[i--] = 0;
            if (i < 0) {
                digits.insert(digits.begin(), 1);
                digits.pop_back();
                ++exponent;
            } else {
                ++digits[i];
            }
        }
    }
    while (digits.size() > 1 && digits.back() == 0) digits.pop_back();
    // As printf's %.7g: positional from 1E-4 to below 1E+7, else with an
    // exponent (in capitals, at least two digits); no trailing zeros.
    std::string s = std::signbit(value) ? "-" : "";
    auto digit = [&](int i) { return char('0' + (i < int(digits.size()) ? digits[i] : 0)); };
    if (exponent >= -4 && exponent < precision) {
        if (exponent < 0) {
            s += "0.";
            s.append(std::size_t(-exponent - 1), '0');
            for (int i = 0; i < int(digits.size()); ++i) s += digit(i);
        } else {
            for (int i = 0; i <= exponent; ++i) s += digit(i);
            if (int(digits.size()) > exponent + 1) {
                s += '.';
                for (int i = exponent + 1; i < int(digits.size()); ++i) s += digit(i);
            }
        }
    } else {
        s += digit(0);
        if (digits.size() > 1) {
            s += '.';
            for (int i = 1; i < int(digits.size()); ++i) s += digit(i);
        }
        s += exponent < 0 ? "E-" : "E+";
        const int a = std::abs(exponent);
        if (a < 10) s += '0';
        s += std::to_string(a);
    }
    return s;
}

std::optional<double> ToNumber(std::string_view text) {
    const std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return std::nullopt;
    const std::size_t e = text.find_last_not_of(" \t");
    std::string_view s = text.substr(b, e - b + 1);
    // Plain decimal notation only: a sign, digits with at most one point,
    // then perhaps an exponent with digits of its own. No hex, inf or nan.
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    auto isDigit = [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; };
    std::string mantissa;  // its digits, without leading zeros
    long long power = 0;   // the value is mantissa * 10^power
    bool anyDigit = false, point = false;
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        const char ch = s[i];
        if (ch == '.' && !point) {
            point = true;
        } else if (isDigit(ch)) {
            anyDigit = true;
            if (!mantissa.empty() || ch != '0') mantissa += ch;
            if (point) --power;
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E') return std::nullopt;
        ++i;
        bool minus = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
        if (i == s.size()) return std::nullopt;
        long long exp = 0;
        for (; i < s.size(); ++i) {
            if (!isDigit(s[i])) return std::nullopt;
            // Far beyond any double's range either way; kept from overflowing.
            if (exp < 100000000) exp = exp * 10 + (s[i] - '0');
        }
        power += minus ? -exp : exp;
    }
    if (mantissa.empty()) return negative ? -0.0 : 0.0;
    while (mantissa.size() > 1 && mantissa.back() == '0') {
        mantissa.pop_back();
        ++power;
    }
    // Out of range at once where the first digit's place says so: above
    // 10^309 is beyond the largest double, below 10^-325 rounds to zero.
    const long long first = power + static_cast<long long>(mantissa.size()) - 1;
    if (first > 309 || first < -325) return std::nullopt;
    Binary num, den{1};
    for (char ch : mantissa) mulAdd(num, 10, std::uint32_t(ch - '0'));
    for (long long p = power; p > 0; --p) mulAdd(num, 10, 0);
    for (long long p = power; p < 0; ++p) mulAdd(den, 10, 0);
    const double v = nearest(num, den);
    // Beyond the largest double, or a nonzero value that rounds to zero.
    if (!std::isfinite(v) || v == 0) return std::nullopt;
    return negative ? -v : v;
}

float IntPart(float value) { return std::floor(value); }
double IntPart(double value) { return std::floor(value); }
long double IntPart(long double value) { return std::floor(value); }

}  // namespace rt
