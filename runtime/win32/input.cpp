// Input: the platform's mouse and key messages, translated into the forms
// layer's raw input (Runtime::pointer*, keyDown, keyUp), which decides
// what they mean (hit testing, press pairing, focus, Tab, option groups,
// Space on release). The native controls never act on a click or a key by
// themselves: the layer's clicks are the only ones. The host shows the
// focus and the pressed look where the layer says.
#include <cstdint>

#include "runtime/form.h"
#include "runtime/win32/host_internal.h"

namespace rt::win32 {

namespace {

Key keyOf(WPARAM vk) {
    switch (vk) {
    case VK_TAB: return Key::Tab;
    case VK_RETURN: return Key::Enter;
    case VK_SPACE: return Key::Space;
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    default: return Key::Other;
    }
}

// Which pointer a mouse message comes from: Windows marks the mouse
// messages it makes of a pen's or a finger's input with a signature in the
// message's extra information (from XP's Tablet PC edition on; any other
// Windows simply never sets it).
Pointer pointerOfMessage() {
    const auto extra = std::uint32_t(GetMessageExtraInfo());
    constexpr std::uint32_t kSignatureMask = 0xFFFFFF00, kPenOrTouch = 0xFF515700, kTouch = 0x80;
    if ((extra & kSignatureMask) != kPenOrTouch) return Pointer::Mouse;
    return (extra & kTouch) != 0 ? Pointer::Touch : Pointer::Pen;
}

// The modifiers held now, as the layer takes them.
Modifiers modifiers() {
    return {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0,
            GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0};
}

}  // namespace

// ---- what the layer says ------------------------------------------------------------

void Win32Host::showFocus(View& v) {
    Control* c = v.form->focused();
    HWND h = c ? handle(*c) : nullptr;
    SetFocus(h ? h : v.hwnd);
}

void Win32Host::focusChanged(Form& form, Control*) {
    View* v = viewOf(form);
    // The focus's look (the default frame, the dots) is the layer's: the
    // buttons show it again, whether or not the window is active.
    if (v)
        for (const auto& [c, h] : v->children)
            if (paintsItself(c->kind()) && c->kind() != Kind::ProgressBar) InvalidateRect(h, nullptr, FALSE);
    // A screen in the background gets its focus back when it is activated
    // (WM_ACTIVATE): moving it now would activate that screen.
    if (v && GetActiveWindow() == v->hwnd) showFocus(*v);
}

void Win32Host::showPressed(Control& button, bool down) {
    if (HWND h = handle(button)) SendMessageW(h, BM_SETSTATE, down ? TRUE : FALSE, 0);
}

// ---- what the platform reports --------------------------------------------------------

bool Win32Host::pointer(Form& form, HWND capture, UINT msg, POINT p) {
    Runtime& rt = form.runtime();
    const float x = twipsAt(p.x), y = twipsAt(p.y);
    // Windows moves the pointer to where a finger comes down before the
    // press it makes of it: that move is the finger's too, and the layer
    // hears the finger's arrival with its press.
    const Pointer kind = pointerOfMessage();
    switch (msg) {
    case WM_MOUSEMOVE: call([&] { rt.pointerMoved(form, x, y, kind); }); return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second press is a press
        // The moves and the release come here while the button is held.
        if (capture) SetCapture(capture);
        call([&] { rt.pointerPressed(form, x, y, kind); });
        return true;
    case WM_LBUTTONUP:
        if (capture && GetCapture() == capture) ReleaseCapture();
        call([&] { rt.pointerReleased(form, x, y); });
        return true;
    default: return false;
    }
}

bool Win32Host::keyboard(Form& form, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // With Alt held a key comes as a system key (Alt+F4 is one).
        const Key k = keyOf(wp);
        keyTaken_ = false;
        if (k == Key::Other) return false;
        const bool repeat = (lp & (1 << 30)) != 0;
        bool taken = false;
        call([&] { taken = form.runtime().keyDown(form, k, modifiers(), repeat); });
        keyTaken_ = taken;
        return taken;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const Key k = keyOf(wp);
        if (k == Key::Other) return false;
        bool taken = false;
        call([&] { taken = form.runtime().keyUp(form, k, modifiers()); });
        // A system key's release is the system's too (its menu, Alt+Tab).
        return taken && msg == WM_KEYUP;
    }
    case WM_CHAR:
        // The character of a key the layer took (Tab, Enter, Space) goes no
        // further either: a control would act on it.
        return keyTaken_ && (wp == L'\t' || wp == L'\r' || wp == L' ');
    default: return false;
    }
}

bool Win32Host::onFormInput(View& v, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    Form& form = *v.form;
    result = 0;
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: return pointer(form, hwnd, msg, clientOf(lp));
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR: return keyboard(form, msg, wp, lp);
    case WM_COMMAND: {
        Control* c = controlOf(v, HWND(lp));
        if (!c) return false;
        // Typing in a text box: the model takes the text as the user left it.
        if (HIWORD(wp) == EN_CHANGE && c->kind() == Kind::TextBox && !applying_) {
            const int n = GetWindowTextLengthW(HWND(lp));
            std::wstring t(std::size_t(n) + 1, L'\0');
            GetWindowTextW(HWND(lp), t.data(), n + 1);
            t.resize(std::size_t(n));
            applying_ = true;
            call([&] { c->setText(narrow(t)); });
            applying_ = false;
        }
        return true;
    }
    case WM_ACTIVATE:
        // Back to the screen (after a box, too): the focus where the layer has it.
        if (LOWORD(wp) == WA_INACTIVE) return false;
        showFocus(v);
        return true;
    default: return false;
    }
}

LRESULT Win32Host::onChild(View& v, Control& c, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto old = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOldProc));
    if (LRESULT painted = 0; paintChild(c, hwnd, msg, wp, lp, painted)) return painted;
    // A text box keeps its own mouse (the caret, a selection) beside the
    // layer's; every other native control only shows what the layer says.
    const bool ownMouse = c.kind() == Kind::TextBox;
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: {
        POINT p = clientOf(lp);
        MapWindowPoints(hwnd, v.hwnd, &p, 1);
        Form& form = *v.form;
        if (ownMouse) {
            // The text box captures the mouse itself; the layer hears it after.
            const LRESULT r = CallWindowProcW(old, hwnd, msg, wp, lp);
            pointer(form, nullptr, msg, p);
            return r;
        }
        pointer(form, v.hwnd, msg, p);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
        if (keyboard(*v.form, msg, wp, lp)) return 0;
        break;
    case WM_SETFOCUS:
        if (c.kind() == Kind::TextBox && c.design().locked) {
            // A locked box takes no typing and shows no caret.
            const LRESULT r = CallWindowProcW(old, hwnd, msg, wp, lp);
            HideCaret(hwnd);
            return r;
        }
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, LONG_PTR(old));
        RemovePropW(hwnd, kOldProc);
        break;
    default: break;
    }
    return CallWindowProcW(old, hwnd, msg, wp, lp);
}

LRESULT CALLBACK Win32Host::childProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (g_host)
        if (View* v = g_host->viewOf(GetParent(hwnd)))
            if (Control* c = g_host->controlOf(*v, hwnd)) return g_host->onChild(*v, *c, hwnd, msg, wp, lp);
    auto old = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOldProc));
    if (msg == WM_NCDESTROY && old) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, LONG_PTR(old));
        RemovePropW(hwnd, kOldProc);
    }
    // Controls of an unloaded screen take no input any more.
    if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR)
        return 0;
    return old ? CallWindowProcW(old, hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace rt::win32
