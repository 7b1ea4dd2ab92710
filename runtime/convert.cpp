#include "runtime/convert.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>

namespace rt {

// Neither direction may follow the process's locale: a Russian desktop's
// decimal comma must not reach a caption, nor stop a number converting.
// Where the standard library lacks the floating-point <charconv>, a stream
// in the classic locale does the same.

std::string Str(std::int16_t value) { return std::to_string(value); }

std::string Str(float value) {
    if (value == 0) return "0";  // also for -0
    if (std::nearbyint(value) == value && std::fabs(value) < 1e7f) {
        return std::to_string(static_cast<long>(value));
    }
    std::string s;
#if defined(__cpp_lib_to_chars)
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    s.assign(buf, r.ptr);
#else
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(7);
    out << value;
    s = out.str();
#endif
    // Trim trailing zeros of the fraction, keeping any exponent, which is
    // written in capitals.
    for (char& ch : s)
        if (ch == 'e') ch = 'E';
    const auto e = s.find('E');
    std::string mantissa = s.substr(0, e), exponent = e == std::string::npos ? "" : s.substr(e);
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    }
    return mantissa + exponent;
}

std::optional<double> ToNumber(std::string_view text) {
    const std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return std::nullopt;
    const std::size_t e = text.find_last_not_of(" \t");
    std::string_view s = text.substr(b, e - b + 1);
    // Only plain decimal notation: no hex, inf or nan.
    for (char ch : s) {
        if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '+' || ch == '-' || ch == 'e' ||
              ch == 'E'))
            return std::nullopt;
    }
    // A leading plus is plain decimal notation too, but from_chars takes none.
    if (s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
    }
    double v = 0;
#if defined(__cpp_lib_to_chars)
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
#else
    std::istringstream in{std::string(s)};
    in.imbue(std::locale::classic());
    in >> v;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
#endif
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

float IntPart(float value) { return std::floor(value); }
double IntPart(double value) { return std::floor(value); }
long double IntPart(long double value) { return std::floor(value); }

}  // namespace rt
