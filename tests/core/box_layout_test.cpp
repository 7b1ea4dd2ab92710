// The message box's layout rule, measured at one pixel a character with
// lines 13 pixels apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/box_layout.h"

using namespace rt;

namespace {

float characters(std::string_view s) {
    int n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return float(n);
}

}  // namespace

TEST(BoxLayout, IconTextAndButtonPlacesAndTheWidthLimit) {
    struct Case {
        const char* what;
        std::string text;
        BoxIcon icon;
        int titleWidth, areaWidth;
        int width, height;
        PixelRect icon_, text_, button;
        std::size_t lines;
    };
    const std::string longText(600, 'x'), longerText(1000, 'x');
    // clang-format off
    const std::vector<Case> cases{
        // 12 + 32 + 8 + 100 + 12 wide; one line level with the icon's middle.
        {"short, with an icon", std::string(100, 'a'), BoxIcon::Stop, 30, 1024, 164, 91,
         {12, 12, 32, 32}, {52, 21, 100, 13}, {44, 56, 75, 23}, 1},
        {"short, no icon: as wide as the button needs", "ab", BoxIcon::None, 10, 1024, 99, 72, {}, {12, 12, 2, 13},
         {12, 37, 75, 23}, 1},
        // At most half the work area: 400 - 52 - 12 = 336 a line.
        {"long: broken at the limit", longText, BoxIcon::Exclamation, 30, 800, 400, 91,
         {12, 12, 32, 32}, {52, 15, 336, 26}, {162, 56, 75, 23}, 2},
        {"taller than the icon", longerText, BoxIcon::Exclamation, 30, 800, 400, 98,
         {12, 12, 32, 32}, {52, 12, 336, 39}, {162, 63, 75, 23}, 3},
        // However wide the work area, 500 at most.
        {"long on a wide screen", longText, BoxIcon::Exclamation, 30, 3000, 500, 91,
         {12, 12, 32, 32}, {52, 15, 436, 26}, {212, 56, 75, 23}, 2},
        {"a long title widens it", "ab", BoxIcon::None, 300, 1024, 344, 72, {}, {12, 12, 2, 13}, {134, 37, 75, 23}, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        const BoxLayout b = layoutMessageBox(c.text, c.icon, characters, 13, c.titleWidth, c.areaWidth);
        EXPECT_EQ(b.width, c.width) << c.what;
        EXPECT_EQ(b.height, c.height) << c.what;
        EXPECT_EQ(b.icon, c.icon_) << c.what;
        EXPECT_EQ(b.text, c.text_) << c.what;
        EXPECT_EQ(b.button, c.button) << c.what;
        EXPECT_EQ(b.lines.size(), c.lines) << c.what;
    }
}

TEST(BoxLayout, TheTextBreaksAtBlanksAsLabelsDo) {
    // 5 px a character in the narrowest box (99 px: 75 px of text): the
    // first word and "BAD-" would fit together, and are not put together.
    const std::string text = "несколько BAD-блоков.";
    const auto fivePixels = [](std::string_view s) { return 5 * characters(s); };
    const BoxLayout b = layoutMessageBox(text, BoxIcon::None, fivePixels, 13, 0, 100);
    std::vector<std::string> lines;
    for (const LineSpan& l : b.lines) lines.push_back(text.substr(l.start, l.length));
    EXPECT_EQ(b.width, 99);
    EXPECT_EQ(lines, (std::vector<std::string>{"несколько", "BAD-блоков."}));
}

TEST(BoxLayout, TheBoxsKeysAreItsOkButtons) {
    struct Case {
        Key key;
        bool down, repeat, okPressed;
        BoxKey does;
    };
    const Case cases[] = {
        {Key::Enter, true, false, false, BoxKey::Dismiss},  {Key::Escape, true, false, false, BoxKey::Dismiss},
        {Key::Enter, false, false, false, BoxKey::Nothing}, {Key::Space, true, false, false, BoxKey::PressOk},
        {Key::Space, false, false, true, BoxKey::Dismiss},  {Key::Space, false, false, false, BoxKey::Nothing},
        {Key::Space, true, true, true, BoxKey::Nothing},    {Key::Enter, true, true, false, BoxKey::Nothing},
        {Key::Tab, true, false, false, BoxKey::Nothing},    {Key::Other, true, false, false, BoxKey::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boxKey(c.key, c.down, c.repeat, c.okPressed), c.does)
            << toString(c.key) << (c.down ? " down" : " up") << (c.repeat ? " repeat" : "")
            << (c.okPressed ? " on OK pressed" : "");
}
