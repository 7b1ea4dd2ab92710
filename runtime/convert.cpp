#include "runtime/convert.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rt {

std::string Str(std::int16_t value) { return std::to_string(value); }

std::string Str(float value) {
    if (value == 0) return "0";  // also for -0
    if (std::nearbyint(value) == value && std::fabs(value) < 1e7f) {
        return std::to_string(static_cast<long>(value));
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.7G", double(value));
    std::string s = buf;
    // Trim trailing zeros of the fraction, keeping any exponent.
    const auto e = s.find('E');
    std::string mantissa = s.substr(0, e), exponent = e == std::string::npos ? "" : s.substr(e);
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    }
    return mantissa + exponent;
}

std::optional<double> ToNumber(std::string_view text) {
    std::string s(text);
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    std::size_t e = s.find_last_not_of(" \t");
    s = s.substr(b, e - b + 1);
    // Only plain decimal notation: no hex, inf or nan that strtod would take.
    for (char ch : s) {
        if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '+' || ch == '-' || ch == 'e' ||
              ch == 'E'))
            return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0') return std::nullopt;
    if (errno == ERANGE && std::isinf(v)) return std::nullopt;
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

float IntPart(float value) { return std::floor(value); }
double IntPart(double value) { return std::floor(value); }
long double IntPart(long double value) { return std::floor(value); }

}  // namespace rt
