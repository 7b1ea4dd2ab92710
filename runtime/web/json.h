// A small JSON writer for the descriptions the browser host sends the page:
// objects and arrays written in order, strings quoted, numbers short.
#pragma once

#include <string>
#include <string_view>

namespace rt::web {

// s as a JSON string, appended to out.
void quote(std::string& out, std::string_view s);
// Whole numbers as they are, others to a few decimals: pixels of 15 twips
// and point sizes need no more.
std::string number(double v);

class Json {
public:
    Json& key(std::string_view k);
    Json& str(std::string_view k, std::string_view v);
    Json& num(std::string_view k, double v);
    // A string as an element of an array.
    Json& item(std::string_view v);
    // A value written elsewhere (JSON itself).
    Json& raw(std::string_view k, std::string_view json);
    Json& boolean(std::string_view k, bool v);
    Json& open(char c);
    Json& close(char c);
    const std::string& text() const { return s_; }

private:
    void comma();
    std::string s_;
    bool fresh_ = true;
};

}  // namespace rt::web
