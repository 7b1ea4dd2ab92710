// Bold type in real windows: a bold caption in Tahoma, as the screens ask
// for it, must carry clearly more ink than the same caption in the regular
// face. (Under Wine this depends on the faces the prefix registers.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/form.h"
#include "runtime/runtime.h"
#include "tests/win32/win32_support.h"

using namespace rt;
using namespace std::chrono_literals;
using w32test::host;

namespace {

struct Caption {
    const char* where;  // the screen's label that asks for it
    const char* text;
    float points;
};

class BoldTahoma : public ::testing::TestWithParam<Caption> {};

// Dark pixels of a rectangle of the screen, as shown; or, given a window, of
// a rectangle of its client area as the window draws it.
int inkOf(const RECT& r, HWND window = nullptr) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(window);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    int ink = 0;
    const auto* px = static_cast<const unsigned char*>(bits);
    for (int i = 0; i < w * h; ++i) {
        const int lum = (px[4 * i] + px[4 * i + 1] + px[4 * i + 2]) / 3;
        if (lum < 96) ++ink;
    }
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(window, screen);
    return ink;
}

}  // namespace

TEST_P(BoldTahoma, CarriesClearlyMoreInkThanTheRegularFace) {
    const Caption& c = GetParam();
    // clang-format off
    const FormDesign design{
        .name = "Bold",
        .caption = "Bold",
        // Narrow enough to fit the screen at 192 dpi too (933 pixels).
        .clientWidth = 7000,
        .clientHeight = 2400,
        .controls = {{.kind = Kind::Label, .name = "Bold", .left = 120, .top = 120, .width = 6700, .height = 1000,
                      .caption = c.text, .font = {"Tahoma", c.points, true}},
                     {.kind = Kind::Label, .name = "Regular", .left = 120, .top = 1260, .width = 6700, .height = 1000,
                      .caption = c.text, .font = {"Tahoma", c.points, false}}},
    };
    // clang-format on
    Runtime runtime{host()};
    Form form{runtime, design};
    form.Show();
    HWND w = host().window(form);
    ASSERT_TRUE(w);
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE);
    RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_TRUE(w32test::settle());
    // Where the window is, as Wine has it from the window manager's answer.
    RECT client = w32test::clientOnScreen(w);
    auto area = [&](const ControlDesign& d) {
        return RECT{client.left + win32::px(d.left), client.top + win32::px(d.top),
                    client.left + win32::px(d.left + d.width), client.top + win32::px(d.top + d.height)};
    };
    // The screen shows the window once the window manager has placed it and
    // the display has drawn it (before, the areas show whatever lay there:
    // black, or the window of the case before): read until the screen shows
    // each area as the window draws it.
    int bold = -1, regular = -1;
    const auto drawnIn = [&](const ControlDesign& d) {
        const RECT own{win32::px(d.left), win32::px(d.top), win32::px(d.left + d.width), win32::px(d.top + d.height)};
        return inkOf(own, w);
    };
    w32test::pumpUntil([&] {
        client = w32test::clientOnScreen(w);
        bold = inkOf(area(design.controls[0]));
        regular = inkOf(area(design.controls[1]));
        return bold == drawnIn(design.controls[0]) && regular == drawnIn(design.controls[1]);
    });
    // Off the screen, both areas would read as black: as much ink each.
    for (const ControlDesign& d : design.controls) {
        const RECT r = area(d);
        ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= GetSystemMetrics(SM_CXSCREEN) &&
                    r.bottom <= GetSystemMetrics(SM_CYSCREEN))
            << d.name << " is not all on the screen";
    }
    form.Unload();
    w32test::settle();
    ASSERT_GT(regular, 20) << "the regular caption was not drawn";
    // A real bold face has strokes about half as wide again.
    EXPECT_GE(bold, regular * 5 / 4) << c.where << ": " << bold << " dark pixels bold, " << regular << " regular";
}

INSTANTIATE_TEST_SUITE_P(Win32Host, BoldTahoma,
                         ::testing::Values(Caption{"format Label1", "ФОРМАТИРОВАНИЕ:", 18},
                                           Caption{"calc Label4", "Я ДУМАЮ...", 14.25f},
                                           Caption{"save Label1", "0", 29.25f}),
                         [](const auto& info) { return std::string(info.param.where).substr(0, 4); });
