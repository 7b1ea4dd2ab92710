/*
 * Looks up the functions that make, show or draw each control kind, and converts between the
 * model's terms and the API's: UTF-8 and UTF-16, twips and device pixels, model colours and
 * COLORREF. The length conversions all go through dpi(), which settles its value on the first call
 * and keeps it.
 */
#include "runtime/win32/binding.h"

#include <algorithm>
#include <cmath>

namespace rt::win32 {

// A Timer gets the empty binding; its null draw makes paintContainer pass over it.
const Binding& bindingOf(Kind kind) {
    static const Binding none{};
    switch (kind) {
    case Kind::PushButton: return kPushButton;
    case Kind::OptionButton: return kOptionButton;
    case Kind::TextBox: return kTextBox;
    case Kind::ProgressBar: return kProgressBar;
    case Kind::Label: return kLabel;
    case Kind::Frame: return kFrame;
    case Kind::Shape: return kShape;
    case Kind::Line: return kLine;
    case Kind::Image: return kImage;
    case Kind::PictureBox: return kPictureBox;
    case Kind::Timer: return none;
    }
    return none;
}

std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    // The first call only counts. The length is given, so no terminator is included; a failure
    // counts 0 and yields an empty string.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(std::max(n, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

namespace {

// Declares the program DPI-aware where Windows asks (Vista and later);
// looked up, not imported, so that the program still loads on XP, which
// never stretches a program.
void declareDpiAware() {
    // Takes no reference on the module, so there is nothing to free.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    using Fn = BOOL(WINAPI*)();
    if (auto fn = user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")))
                         : nullptr)
        fn();
}

}  // namespace

int dpi() {
    static const int value = [] {
        // Before the first look at the screen: an unaware program is told 96.
        declareDpiAware();
        HDC screen = GetDC(nullptr);
        const int d = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
        if (screen) ReleaseDC(nullptr, screen);
        // The fallback also keeps twipsAt from dividing by zero.
        return d > 0 ? d : 96;
    }();
    return value;
}

// At 96 dpi 120 twips make 8 pixels, at 144 dpi 12; halves round away from zero.
int px(float twips) { return int(std::lround(double(twips) * dpi() / 1440.0)); }

int scaled(int pixels) { return MulDiv(pixels, dpi(), 96); }

// At 96 dpi pixel 10 gives 157.5 twips, which px() rounds to 11: the two are not inverses.
float twipsAt(int pixel) { return float((pixel + 0.5) * 1440.0 / dpi()); }

COLORREF colorRef(const Color& c) {
    // System colours are read afresh on each call; only None uses the colour's own red, green and
    // blue.
    switch (c.sys) {
    case Color::Sys::ButtonFace: return GetSysColor(COLOR_BTNFACE);
    case Color::Sys::ButtonText: return GetSysColor(COLOR_BTNTEXT);
    case Color::Sys::Window: return GetSysColor(COLOR_WINDOW);
    case Color::Sys::WindowText: return GetSysColor(COLOR_WINDOWTEXT);
    case Color::Sys::None: break;
    }
    return RGB(c.red(), c.green(), c.blue());
}

}  // namespace rt::win32
