// The host's set-up and end, its lookups, and the guard around every call
// into the forms layer.
#include "runtime/win32/win32_host.h"

#include <ole2.h>

#include "runtime/form.h"
#include "runtime/hit_test.h"
#include "runtime/win32/host_internal.h"

namespace rt::win32 {

Win32Host* g_host = nullptr;

Win32Host::Win32Host(HINSTANCE instance) : instance_(instance) {
    g_host = this;
    // Declared DPI-aware before the first window, and the DPI read.
    dpi();
    // comctl32 is loaded with the first progress bar (native_controls.cpp),
    // not here: a program that shows none does not map it.
    // The splash picture is decoded by OLE.
    CoInitialize(nullptr);

    iconBig_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
    iconSmall_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0));

    WNDCLASSEXW fc{};
    fc.cbSize = sizeof fc;
    fc.lpfnWndProc = formProc;
    fc.hInstance = instance_;
    fc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    fc.hIcon = iconBig_;
    fc.hIconSm = iconSmall_;
    fc.lpszClassName = kFormClass;
    RegisterClassExW(&fc);

    WNDCLASSEXW sc{};
    sc.cbSize = sizeof sc;
    sc.lpfnWndProc = serviceProc;
    sc.hInstance = instance_;
    sc.lpszClassName = kServiceClass;
    RegisterClassExW(&sc);
    service_ = CreateWindowExW(0, kServiceClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, nullptr);
    // Owned windows stay out of the taskbar; this owner is never shown.
    owner_ = CreateWindowExW(0, kServiceClass, L"zornex", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance_, nullptr);

    // Finds each message box as it is created, so that code can close it.
    cbt_ = SetWindowsHookExW(WH_CBT, cbtProc, nullptr, GetCurrentThreadId());
}

Win32Host::~Win32Host() {
    for (auto& [c, id] : timerIds_) KillTimer(service_, id);
    for (auto& [f, v] : views_) DestroyWindow(v.hwnd);
    for (HWND w : graveyard_) DestroyWindow(w);
    if (cbt_) UnhookWindowsHookEx(cbt_);
    DestroyWindow(owner_);
    DestroyWindow(service_);
    if (g_host == this) g_host = nullptr;
    CoUninitialize();
}

int Win32Host::run() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return int(msg.wParam);
}

void Win32Host::quit() {
    std::vector<Box> open = boxes_;
    for (const Box& b : open)
        if (b.hwnd) PostMessageW(b.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    if (onQuit_) {
        onQuit_();
    } else {
        PostQuitMessage(0);
    }
}

// ---- lookups ------------------------------------------------------------------

HWND Win32Host::window(const Form& form) const {
    const View* v = viewOf(form);
    return v ? v->hwnd : nullptr;
}

HWND Win32Host::handle(const Control& control) const {
    const View* v = viewOf(control.form());
    if (!v) return nullptr;
    auto it = v->children.find(&control);
    return it == v->children.end() ? nullptr : it->second;
}

RECT Win32Host::controlRect(const Control& c) const {
    float x = 0, y = 0;
    clientOrigin(c, x, y);
    const int l = px(x), t = px(y);
    return RECT{l, t, l + px(c.Width()), t + px(c.Height())};
}

Control* Win32Host::focused(const Form& form) const { return viewOf(form) ? form.focused() : nullptr; }

std::vector<HWND> Win32Host::openBoxes() const {
    std::vector<HWND> out;
    for (const Box& b : boxes_)
        if (b.hwnd && !b.box->dismissed && IsWindowVisible(b.hwnd)) out.push_back(b.hwnd);
    return out;
}

HWND Win32Host::boxWindow(const MessageBox& box) const {
    for (const Box& b : boxes_)
        if (b.box == &box) return b.hwnd;
    return nullptr;
}

Win32Host::View* Win32Host::viewOf(HWND formWindow) {
    auto it = windows_.find(formWindow);
    return it == windows_.end() ? nullptr : viewOf(*it->second);
}

Win32Host::View* Win32Host::viewOf(const Form& form) {
    auto it = views_.find(&form);
    return it == views_.end() ? nullptr : &it->second;
}

const Win32Host::View* Win32Host::viewOf(const Form& form) const {
    auto it = views_.find(&form);
    return it == views_.end() ? nullptr : &it->second;
}

Control* Win32Host::controlOf(const View& v, HWND child) const {
    for (auto& [c, h] : v.children)
        if (h == child) return const_cast<Control*>(c);
    return nullptr;
}

// ---- calls into the forms layer ----------------------------------------------------

void Win32Host::reap() {
    reapPosted_ = false;
    if (depth_.depth() != 0) return;
    std::vector<HWND> dead;
    dead.swap(graveyard_);
    for (HWND w : dead) DestroyWindow(w);
}

}  // namespace rt::win32
