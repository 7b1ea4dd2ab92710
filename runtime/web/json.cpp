/*
 * Appends JSON text piece by piece to one string, with a single flag, fresh_, telling whether the
 * next element needs a comma before it. key() leaves the flag set, so the value after it gets no
 * comma, and the value writers clear it again. Nothing checks the nesting: the caller pairs open()
 * with close() and puts a key before a value in an object.
 */
#include "runtime/web/json.h"

#include <cmath>
#include <cstdio>

namespace rt::web {

void quote(std::string& out, std::string_view s) {
    out += '"';
    for (unsigned char ch : s) {
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (ch < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                out += buf;
            } else {
                out += char(ch);
            }
        }
    }
    out += '"';
}

std::string number(double v) {
    if (std::nearbyint(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    // The C locale's point: the page sets no other. (snprintf, not a
    // stream: iostreams would more than double the program's size.)
    char buf[64];
    // 12.5 prints as 12.5000 and ends as 12.5; 0.00001 prints as 0.0000 and loses its point too,
    // leaving 0.
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

Json& Json::key(std::string_view k) {
    comma();
    quote(s_, k);
    s_ += ':';
    fresh_ = true;
    return *this;
}

Json& Json::str(std::string_view k, std::string_view v) {
    key(k);
    quote(s_, v);
    fresh_ = false;
    return *this;
}

Json& Json::num(std::string_view k, double v) {
    key(k);
    s_ += number(v);
    fresh_ = false;
    return *this;
}

Json& Json::item(std::string_view v) {
    comma();
    quote(s_, v);
    return *this;
}

Json& Json::raw(std::string_view k, std::string_view json) {
    key(k);
    s_ += json;
    fresh_ = false;
    return *this;
}

Json& Json::boolean(std::string_view k, bool v) {
    key(k);
    s_ += v ? "true" : "false";
    fresh_ = false;
    return *this;
}

Json& Json::open(char c) {
    comma();
    s_ += c;
    fresh_ = true;
    return *this;
}

Json& Json::close(char c) {
    s_ += c;
    fresh_ = false;
    return *this;
}

void Json::comma() {
    if (!fresh_) s_ += ',';
    fresh_ = false;
}

}  // namespace rt::web
