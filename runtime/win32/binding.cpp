#include "runtime/win32/binding.h"

#include <algorithm>
#include <cmath>

namespace rt::win32 {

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

int px(float twips) { return int(std::lround(twips / kTwipsPerPixel)); }

COLORREF colorRef(const Color& c) {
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
