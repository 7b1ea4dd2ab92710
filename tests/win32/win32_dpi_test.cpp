// The program at the screen's DPI, as the prefix is set (ZORNEX_DPI names
// it; 96 when unset): twips at 1440 an inch, so that at 144 and 192 dpi every
// window and control is 1.5 and 2 times its size, the text drawn at that
// size in its own pixels (never stretched) in the lines the layer breaks
// it into, and the pictures scaled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "runtime/form.h"
#include "runtime/win32/pictures.h"
#include "tests/win32/win32_support.h"

using namespace rt;
using namespace std::chrono_literals;
using w32test::host;

namespace {

int expectedDpi() {
    const char* d = std::getenv("ZORNEX_DPI");
    return d && *d ? std::atoi(d) : 96;
}

// Twips to pixels at the expected DPI.
int at(float twips) { return int(std::lround(double(twips) * expectedDpi() / 1440.0)); }

struct Shown {
    app::Program program{host()};
    Form& form;
    explicit Shown(const std::string& name) : form(program.screen(name)) {
        form.Show();
        // Where the window manager put it, at its size, and painted, the
        // native controls too, before anything is read.
        w32test::placed(host().window(form), win32::px(form.design().clientWidth),
                        win32::px(form.design().clientHeight));
        RedrawWindow(host().window(form), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        w32test::settle();
    }
    ~Shown() {
        for (Form* f : program.runtime().forms())
            if (f->loaded()) f->Unload();
        w32test::settle();
    }
};

// What a window's client area shows, as 0xRRGGBB.
struct Capture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

Capture capture(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    Capture c{r.right, r.bottom, {}};
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), c.width, -c.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(w);
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, c.width, c.height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    c.pixels.assign(p, p + std::size_t(c.width) * std::size_t(c.height));
    for (auto& px : c.pixels) px &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    ReleaseDC(w, screen);
    return c;
}

class EveryScreenAtDpi : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST(Win32Dpi, TheProgramIsDeclaredDpiAwareAndSeesTheScreensDpi) {
    // Looked up as the host does: Windows XP has no such call.
    using Fn = BOOL(WINAPI*)();
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (auto aware = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, "IsProcessDPIAware")))) {
        EXPECT_TRUE(aware()) << "Windows would stretch the program as a bitmap";
    }
    EXPECT_EQ(win32::dpi(), expectedDpi());
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), expectedDpi()) << "not declared DPI-aware: told 96";
    ReleaseDC(nullptr, screen);
}

TEST_P(EveryScreenAtDpi, WindowAndNativeControlsAreTheirTwipsAtTheDpi) {
    Shown s(GetParam());
    const FormDesign& d = s.form.design();
    HWND w = host().window(s.form);
    ASSERT_TRUE(w);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, at(d.clientWidth));
    EXPECT_EQ(client.bottom, at(d.clientHeight));
    for (const auto& c : s.form.controls()) {
        HWND h = host().handle(*c);
        if (!h) continue;
        SCOPED_TRACE(c->key());
        RECT r;
        GetWindowRect(h, &r);
        EXPECT_NEAR(r.right - r.left, at(c->Width()), 1);
        EXPECT_NEAR(r.bottom - r.top, at(c->Height()), 1);
        // The font at its point size at this DPI: 72 points an inch.
        const FontSpec& f = c->design().font.empty() ? d.font : c->design().font;
        LOGFONTW lf{};
        ASSERT_TRUE(GetObjectW(HFONT(SendMessageW(h, WM_GETFONT, 0, 0)), sizeof lf, &lf));
        EXPECT_EQ(lf.lfHeight, -int(std::lround(double(f.size) * expectedDpi() / 72.0)));
    }
}

INSTANTIATE_TEST_SUITE_P(Win32Dpi, EveryScreenAtDpi,
                         ::testing::Values("Form1", "Form2", "Form3", "Form4", "Form5", "format", "Formlast", "titri",
                                           "save", "save2", "calc", "drvspase", "scand"));

// The welcome box's blue caption: drawn in the font's own pixels at this
// size, so every pixel of it is the caption's blue or the face, and a line
// of it is as tall as the font.
TEST(Win32Dpi, ACaptionIsDrawnAtTheDpiInItsColourAndTheFaceAlone) {
    Shown s("Form1");
    const Control& label = s.form.loadedControl("Label2");
    const Capture shot = capture(host().window(s.form));
    const RECT r = host().controlRect(label);
    std::set<std::uint32_t> colours;
    int firstInk = -1, lineEnd = -1;
    for (int y = r.top; y < r.bottom; ++y) {
        bool ink = false;
        for (int x = r.left; x < r.right; ++x) {
            colours.insert(shot.at(x, y));
            ink = ink || shot.at(x, y) == 0x0000FF;
        }
        if (ink && firstInk < 0) firstInk = y;
        if (!ink && firstInk >= 0 && lineEnd < 0) lineEnd = y;
    }
    EXPECT_EQ(colours, (std::set<std::uint32_t>{0x0000FF, 0xC0C0C0})) << "blurred or stretched text";
    ASSERT_GE(firstInk, 0) << "no caption drawn";
    const int size = int(std::lround(8.25 * expectedDpi() / 72.0));  // the screen's font, in pixels
    EXPECT_GE(lineEnd - firstInk, size * 6 / 10) << "one line of the caption is " << lineEnd - firstInk << " px";
    EXPECT_LE(lineEnd - firstInk, size * 12 / 10) << "one line of the caption is " << lineEnd - firstInk << " px";
}

// The logo on the options screen at the DPI's size: each pixel shown is the
// picture's pixel under it, scaled.
TEST(Win32Dpi, APictureIsScaledToTheDpi) {
    Shown s("Form2");
    const Control& image = s.form.loadedControl("Image2");
    const win32::Picture* logo = win32::picture("logo.bmp");
    ASSERT_TRUE(logo);
    // The picture's own pixels.
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), logo->width, -logo->height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint32_t> source(std::size_t(logo->width) * std::size_t(logo->height));
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDIBits(screen, logo->bitmap, 0, UINT(logo->height), source.data(), &bi, DIB_RGB_COLORS), logo->height);
    ReleaseDC(nullptr, screen);

    const Capture shot = capture(host().window(s.form));
    const RECT r = host().controlRect(image);
    const int w = MulDiv(logo->width, expectedDpi(), 96), h = MulDiv(logo->height, expectedDpi(), 96);
    ASSERT_LE(r.left + w, shot.width);
    ASSERT_LE(r.top + h, shot.height);
    // The mean difference per channel between what is shown and the
    // picture's pixel at the same place, scaled; smoothing at 1.5 times
    // blends neighbours a little, a picture at the wrong size not at all.
    double diff = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = shot.at(r.left + x, r.top + y);
            const std::uint32_t b = source[std::size_t(y * logo->height / h) * std::size_t(logo->width) +
                                           std::size_t(x * logo->width / w)] &
                                    0xFFFFFF;
            for (int shift : {0, 8, 16}) diff += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        }
    diff /= double(w) * h * 3;
    EXPECT_LT(diff, 12.0) << "the picture shown is not the logo at " << w << " x " << h;
}

// A label shows the lines the layer breaks its caption into, at any DPI:
// a word wider than the label breaks where it must, not after a hyphen as
// the system's own word break would.
TEST(Win32Dpi, ALabelShowsTheLayersLines) {
    const FontSpec font{"MS Sans Serif", 8.25f, false};
    const std::string caption = "ABCDEFGH-IJKLMNOP";
    // Room for "ABCDEFGH-IJKL" and a little more, in logical pixels.
    const float room = host().textWidth(font, "ABCDEFGH-IJKL") + 2;
    // clang-format off
    FormDesign d{
        .name = "Lines",
        .caption = "Lines",
        .clientWidth = 4500,
        .clientHeight = 1500,
        .font = font,
        .controls = {{.kind = Kind::Label, .name = "Label1", .left = 150, .top = 150,
                      .width = room * kTwipsPerPixel, .height = 1200, .caption = caption}},
    };
    // clang-format on
    Runtime runtime{host()};
    Form form{runtime, d};
    form.Show();
    ASSERT_TRUE(w32test::placed(host().window(form), win32::px(d.clientWidth), win32::px(d.clientHeight)));
    RedrawWindow(host().window(form), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_TRUE(w32test::settle());
    const Control& label = *form.peek("Label1");
    const auto lines = runtime.captionLines(label, caption, room);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(caption.substr(lines[0].start, lines[0].length), "ABCDEFGH-IJKL");

    // The first line's ink: from the label's left edge, as wide as the
    // layer's first line, wider than "ABCDEFGH-".
    const Capture shot = capture(host().window(form));
    const RECT r = host().controlRect(label);
    int top = -1, right = -1;
    for (int y = r.top; y < r.bottom; ++y) {
        bool ink = false;
        for (int x = r.left; x < r.right; ++x)
            if (shot.at(x, y) == 0x000000) {
                ink = true;
                right = std::max(right, x);
            }
        if (ink && top < 0) top = y;
        if (!ink && top >= 0) break;  // the end of the first line
    }
    ASSERT_GE(top, 0) << "no caption drawn";
    const int scale = expectedDpi();
    EXPECT_GT(right - r.left, MulDiv(int(host().textWidth(font, "ABCDEFGH-IJK")), scale, 96))
        << "the first line ends at " << right - r.left << " px";
    form.Unload();
}
