// Input: the mouse over a screen and its controls, the keys, the focus. The
// drawn kinds have no window of their own: the mouse over them is routed
// with hitTest(), as the forms layer would route it.
#include "runtime/form.h"
#include "runtime/hit_test.h"
#include "runtime/win32/host_internal.h"

namespace rt::win32 {

void Win32Host::focus(View& v, Control* c) {
    v.focus = c;
    HWND h = c ? handle(*c) : nullptr;
    SetFocus(h ? h : v.hwnd);
}

void Win32Host::moveFocus(View& v, bool backwards) {
    if (Control* next = v.form->nextFocus(v.focus, backwards)) focus(v, next);
}

// A key on the focused control (nullptr: the screen itself); true when it
// was ours.
bool Win32Host::key(View& v, Control* c, WPARAM vk, LPARAM lp) {
    const bool repeat = (lp & (1 << 30)) != 0;
    if (vk == VK_TAB) {
        moveFocus(v, GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    if (!c) return false;
    const Binding& b = bindingOf(c->kind());
    if (b.pressable && (vk == VK_SPACE || vk == VK_RETURN)) {
        if (!repeat) call([&] { c->form().runtime().pressFocused(*c); });
        return true;
    }
    if (b.arrows && (vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT)) {
        const int step = vk == VK_UP || vk == VK_LEFT ? -1 : 1;
        Form& form = c->form();
        Control* to = nullptr;
        call([&] { to = form.runtime().arrowKey(*c, step); });
        if (View* still = viewOf(form); still && to) focus(*still, to);
        return true;
    }
    return false;
}

void Win32Host::routeMouse(View& v, POINT p) {
    Form& form = *v.form;
    Control* c = hitTest(form, twipsAt(p.x), twipsAt(p.y));
    call([&] { form.runtime().mouseMove(form, c); });
}

bool Win32Host::onFormInput(View& v, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    Form& form = *v.form;
    result = 0;
    switch (msg) {
    case WM_MOUSEMOVE: routeMouse(v, clientOf(lp)); return true;
    case WM_LBUTTONDOWN: {
        const POINT p = clientOf(lp);
        v.pressed = hitTest(form, twipsAt(p.x), twipsAt(p.y));
        v.pressing = true;
        SetCapture(hwnd);
        if (v.pressed && v.pressed->canFocus()) focus(v, v.pressed);
        return true;
    }
    case WM_LBUTTONUP: {
        if (!v.pressing) return true;
        v.pressing = false;
        ReleaseCapture();
        const POINT p = clientOf(lp);
        RECT client;
        GetClientRect(hwnd, &client);
        if (!PtInRect(&client, p)) return true;
        Control* c = hitTest(form, twipsAt(p.x), twipsAt(p.y));
        if (c != v.pressed) return true;
        call([&] { form.runtime().click(form, c); });
        return true;
    }
    case WM_COMMAND: {
        Control* c = controlOf(v, HWND(lp));
        if (!c) return false;
        const UINT code = HIWORD(wp);
        if (code == BN_CLICKED && bindingOf(c->kind()).pressable) {
            call([&] { form.runtime().click(form, c); });
        } else if (code == EN_CHANGE && c->kind() == Kind::TextBox && !applying_) {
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
    case WM_KEYDOWN: return key(v, v.focus && !handle(*v.focus) ? v.focus : nullptr, wp, lp);
    case WM_ACTIVATE:
        // Back to the screen (after a box, too): the focus where it was.
        if (LOWORD(wp) == WA_INACTIVE) return false;
        focus(v, v.focus && v.focus->canFocus() ? v.focus : form.firstFocus());
        return true;
    default: return false;
    }
}

LRESULT Win32Host::onChild(View& v, Control& c, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto old = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOldProc));
    const bool pressable = bindingOf(c.kind()).pressable;
    switch (msg) {
    case WM_MOUSEMOVE: {
        POINT p = clientOf(lp);
        MapWindowPoints(hwnd, v.hwnd, &p, 1);
        Form& form = *v.form;
        routeMouse(v, p);
        if (!viewOf(form)) return 0;  // the screen went under its own handler
        break;
    }
    case WM_KEYDOWN:
        if (key(v, &c, wp, lp)) return 0;
        break;
    case WM_KEYUP:
    case WM_CHAR:
        // Our keys: the control's own handling of them would press it twice.
        if (wp == VK_TAB || (pressable && (wp == VK_SPACE || wp == VK_RETURN || wp == L' ' || wp == L'\r'))) return 0;
        break;
    case WM_SETFOCUS:
        v.focus = &c;
        // The focused push button is the one the keyboard presses, and
        // wears the default button's black frame.
        if (c.kind() == Kind::PushButton) CallWindowProcW(old, hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        break;
    case WM_KILLFOCUS:
        if (c.kind() == Kind::PushButton) CallWindowProcW(old, hwnd, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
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
    if (msg == WM_MOUSEMOVE || msg == WM_KEYDOWN || msg == WM_CHAR) return 0;
    return old ? CallWindowProcW(old, hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace rt::win32
