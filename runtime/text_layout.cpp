#include "runtime/text_layout.h"

namespace rt {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The length of the UTF-8 character at `i`, kept inside `to`.
std::size_t charLength(std::string_view text, std::size_t i, std::size_t to) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    while (i + n < to && n < 4 && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    return i + n > to ? to - i : n;
}

// One paragraph (no line breaks in it): bytes [from, to) of `text`.
void breakParagraph(std::string_view text, std::size_t from, std::size_t to, float width, const MeasureText& measure,
                    std::vector<LineSpan>& out) {
    // A little slack: widths in fractions of a pixel that add up to the
    // label's width exactly still fit.
    const auto fits = [&](std::size_t a, std::size_t b) { return measure(text.substr(a, b - a)) <= width + 0.01f; };
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t i = from;
    do {
        // The longest run of whole words from i that fits.
        std::size_t end = kNone;
        for (std::size_t j = i; j <= to; ++j) {
            const bool wordEnd = j == to || (isBlank(text[j]) && j > i && !isBlank(text[j - 1]));
            if (!wordEnd) continue;
            if (!fits(i, j)) break;
            end = j;
        }
        if (end == kNone) {
            // Not even the first word fits: as many of its characters as do,
            // one at least.
            std::size_t j = i;
            while (j < to && !isBlank(text[j])) {
                const std::size_t k = j + charLength(text, j, to);
                if (j > i && !fits(i, k)) break;
                j = k;
            }
            end = j;
        }
        out.push_back({i, end - i});
        i = end;
        // The blanks at a break are dropped.
        while (i < to && isBlank(text[i])) ++i;
    } while (i < to);
}

}  // namespace

std::vector<LineSpan> breakLines(std::string_view text, float width, const MeasureText& measure) {
    std::vector<LineSpan> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != '\n' && text[i] != '\r') continue;
        breakParagraph(text, start, i, width, measure, lines);
        if (!end && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

}  // namespace rt
