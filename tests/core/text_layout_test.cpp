// Captions broken into lines by the layer, measured here by a fixed advance
// of one pixel a character, so that widths are counts of characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/sim/sim_host.h"
#include "runtime/text_layout.h"

using namespace rt;
using Lines = std::vector<std::string>;

namespace {

// Counts the bytes that don't have the form 10xxxxxx, which in UTF-8 are those that start a
// character: "абвгд" is ten bytes long but measures 5.
float characters(std::string_view s) {
    int n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return float(n);
}

// A span's start and length are byte positions in the text, so substr gives back the line itself;
// an empty span stays in the list as "".
Lines broken(const std::string& text, float width, const MeasureText& measure = characters) {
    Lines out;
    for (const LineSpan& l : breakLines(text, width, measure)) out.push_back(text.substr(l.start, l.length));
    return out;
}

}  // namespace

TEST(BreakLines, AtBlanksAndLineBreaksOnlyAndAWordTooWideWhereItMust) {
    struct Case {
        const char* what;
        std::string text;
        float width;
        Lines lines;
    };
    // Widths here are counts: "aa bb" is exactly 5 wide and fits a line of 5. In the hyphen case
    // "несколько BAD-" would take 14 of 15, so a break after the hyphen would fit and must still
    // not be chosen. In "a bcdef" the long word isn't begun in the room left after "a"; it starts
    // a new line and is cut there at 3.
    const std::vector<Case> cases{
        {"fits", "aa bb", 5, {"aa bb"}},
        {"at a blank", "aa bb cc", 5, {"aa bb", "cc"}},
        {"the blanks at a break go", "aa   bb", 3, {"aa", "bb"}},
        {"never after a hyphen", "несколько BAD-блоков.", 15, {"несколько", "BAD-блоков."}},
        {"a tab is a blank", "aa\tbb", 3, {"aa", "bb"}},
        {"line breaks of each kind", "a\nb\r\nc\rd", 10, {"a", "b", "c", "d"}},
        {"an empty paragraph is an empty line", "a\n\nb", 10, {"a", "", "b"}},
        {"nothing", "", 10, {""}},
        {"a word wider than the line", "abcdefgh", 3, {"abc", "def", "gh"}},
        {"between whole characters", "абвгд", 2, {"аб", "вг", "д"}},
        {"one character at least", "ab", 0, {"a", "b"}},
        {"a long word after a short one", "a bcdef", 3, {"a", "bcd", "ef"}},
        {"blanks in front stay", "  ab", 4, {"  ab"}},
    };
    for (const Case& c : cases) EXPECT_EQ(broken(c.text, c.width, characters), c.lines) << c.what;
}

TEST(BreakLines, FractionalWidthsThatAddUpToTheLineStillFit) {
    // Three characters of a third of a pixel each sum to a hair over 1.
    const auto thirds = [](std::string_view s) { return characters(s) * (1.0f / 3.0f) * 1.00001f; };
    // "abc" measures about 1.00001 against a width of 1; a strict comparison would cut it into
    // "ab" and "c".
    EXPECT_EQ(broken("abc abc", 1, thirds), (Lines{"abc", "abc"}));
}

namespace {

// A label 40 px wide in 12 pt (16 px: 8 px a character by the default
// estimate) and one in bold: five and four characters a line.
const FormDesign& labelsDesign() {
    // Plain names no font of its own, so it takes the form's; 600 twips at 15 to the pixel make
    // the 40 px.
    static const FormDesign d{
        .name = "labels",
        .caption = "Labels",
        .clientWidth = 3000,
        .clientHeight = 1500,
        .font = FontSpec("MS Sans Serif", 12, false),
        .controls = {{.kind = Kind::Label, .name = "Plain", .width = 600, .height = 600},
                     {.kind = Kind::Label, .name = "Bold", .top = 600, .width = 600, .height = 600,
                      .font = FontSpec("Tahoma", 12, true)}},
    };
    return d;
}

}  // namespace

TEST(BreakLines, ALabelsCaptionIsMeasuredByTheHostInTheLabelsFontOrItsScreens) {
    sim::SimHost host;
    Runtime rt(host);
    Form labels(rt, labelsDesign());
    host.start([&] { labels.Show(); });
    const std::string caption = "abcd efgh";
    const auto lines = [&](const char* name) {
        Lines out;
        for (const LineSpan& l : rt.captionLines(*labels.peek(name), caption, 40)) out.push_back(caption.substr(l.start, l.length));
        return out;
    };
    // All nine characters need 72 px, each word 32.
    EXPECT_EQ(lines("Plain"), (Lines{"abcd", "efgh"})) << "the screen's font: 8 px a character";
    EXPECT_EQ(host.textWidth(FontSpec("MS Sans Serif", 12, false), "abcde"), 40.0f);
    // Four bold letters still fit in 40 px, so the lines come out as for Plain; only the
    // five-letter word below tells the fonts apart.
    EXPECT_EQ(lines("Bold"), (Lines{"abcd", "efgh"}));
    EXPECT_GT(host.textWidth(FontSpec("Tahoma", 12, true), "abcde"), 40.0f) << "bold is wider";
    // The same word at the same width: over 40 px in bold, so its end goes to a second line, and
    // exactly 40 in the screen's font, which still fits.
    EXPECT_EQ(rt.captionLines(*labels.peek("Bold"), "abcde", 40).size(), 2u);
    EXPECT_EQ(rt.captionLines(*labels.peek("Plain"), "abcde", 40).size(), 1u);
    // Ends the run while the form and the runtime, declared after the host and so destroyed before
    // it, still exist.
    host.shutdown();
}
