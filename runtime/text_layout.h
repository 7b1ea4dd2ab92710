// Captions laid out into lines once, for every host: a label's caption
// breaks at blanks and at line breaks only (never after a hyphen), the
// blanks at a break dropped; a word wider than the label breaks where it
// must, between whole characters. The host only measures (Host::textWidth)
// and draws the lines it is given.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace rt {

// One line: bytes [start, start + length) of the UTF-8 text.
struct LineSpan {
    std::size_t start = 0, length = 0;
    friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// The width in logical pixels of a piece of text drawn on one line.
using MeasureText = std::function<float(std::string_view)>;

// Breaks `text` into lines no wider than `width` logical pixels. Line breaks
// are "\n", "\r\n" and "\r"; an empty paragraph is an empty line.
std::vector<LineSpan> breakLines(std::string_view text, float width, const MeasureText& measure);

}  // namespace rt
