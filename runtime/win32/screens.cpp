// The screens' windows: made, placed, shown and destroyed; each control's
// view kept current; what the window manager asks of a screen.
#include <algorithm>

#include "runtime/form.h"
#include "runtime/win32/host_internal.h"
#include "runtime/window_place.h"

namespace rt::win32 {

HWND Win32Host::makeChild(View& v, Control& c) {
    const Binding& b = bindingOf(c.kind());
    if (!b.make) return nullptr;
    HWND h = b.make(c, v.hwnd, controlRect(c), gdi_);
    if (!h) return nullptr;
    // Its input comes to the host first (onChild).
    SetPropW(h, kOldProc, reinterpret_cast<HANDLE>(SetWindowLongPtrW(h, GWLP_WNDPROC, LONG_PTR(childProc))));
    return h;
}

void Win32Host::createView(Form& form) {
    View& v = views_[&form];
    v.form = &form;
    const auto& d = form.design();
    DWORD style = WS_CLIPCHILDREN;
    DWORD ex = 0;
    switch (d.border) {
    case FormBorder::None: style |= WS_POPUP; break;
    case FormBorder::FixedSingle: style |= WS_CAPTION | WS_BORDER; break;
    case FormBorder::FixedDialog:
        style |= WS_CAPTION;
        ex |= WS_EX_DLGMODALFRAME;
        break;
    }
    if (d.controlBox && d.border != FormBorder::None) style |= WS_SYSMENU;
    if (d.showInTaskbar) ex |= WS_EX_APPWINDOW;
    // A screen without a taskbar button is restored as soon as it is
    // minimised (WM_SIZE). Wine tells a window that the window manager has
    // iconified it (SC_MINIMIZE) only if it has a minimise box; without a
    // system menu, Windows draws no such box.
    if (!d.showInTaskbar && !(style & WS_SYSMENU)) style |= WS_MINIMIZEBOX;
    v.hwnd = CreateWindowExW(ex, kFormClass, wide(d.caption).c_str(), style, 0, 0, 10, 10,
                             d.showInTaskbar ? nullptr : owner_, nullptr, instance_, nullptr);
    windows_[v.hwnd] = &form;
    SendMessageW(v.hwnd, WM_SETICON, ICON_BIG, LPARAM(iconBig_));
    SendMessageW(v.hwnd, WM_SETICON, ICON_SMALL, LPARAM(iconSmall_));

    // Native controls stacked in table order: the first lies on top.
    HWND above = HWND_TOP;
    for (const auto& c : form.controls()) {
        HWND h = makeChild(v, *c);
        if (!h) continue;
        v.children[c.get()] = h;
        SetWindowPos(h, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = h;
    }
    for (const auto& c : form.controls())
        for (Prop p : {Prop::Caption, Prop::Visible, Prop::Enabled, Prop::Selected, Prop::Value}) controlChanged(*c, p);
    placeWindow(v);
}

// The frame around the design's client area.
SIZE Win32Host::frameSize(const View& v) const {
    const auto& d = v.form->design();
    RECT r{0, 0, px(d.clientWidth), px(d.clientHeight)};
    AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrW(v.hwnd, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(v.hwnd, GWL_EXSTYLE)));
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void Win32Host::placeWindow(View& v) {
    const auto& d = v.form->design();
    const int w = px(d.clientWidth), h = px(d.clientHeight);
    const DWORD style = DWORD(GetWindowLongPtrW(v.hwnd, GWL_STYLE)), ex = DWORD(GetWindowLongPtrW(v.hwnd, GWL_EXSTYLE));
    RECT frame{0, 0, w, h};
    AdjustWindowRectEx(&frame, style, FALSE, ex);
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const PixelRect area{work.left, work.top, work.right - work.left, work.bottom - work.top};
    const FrameMargins margins{-frame.left, -frame.top, frame.right - w, frame.bottom - h};
    const PixelPoint c = d.startPosition == StartPosition::CenterScreen
                             ? centredClientPlace(w, h, margins, area)
                             : keptClientPlace({px(d.left), px(d.top)}, w, h, margins, area);
    const POINT at{c.x, c.y};
    // The client area, not the frame, goes to that place.
    RECT r{at.x + frame.left, at.y + frame.top, at.x + frame.right, at.y + frame.bottom};
    SetWindowPos(v.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Host::showView(Form& form) {
    View* v = viewOf(form);
    if (!v) return;
    ShowWindow(v->hwnd, SW_SHOW);
    SetForegroundWindow(v->hwnd);
    showFocus(*v);
}

void Win32Host::destroyView(Form& form) {
    auto it = views_.find(&form);
    if (it == views_.end()) return;
    HWND w = it->second.hwnd;
    ShowWindow(w, SW_HIDE);
    windows_.erase(w);
    views_.erase(it);
    graveyard_.push_back(w);
    // Destroyed once no handler can still be using it, after the message
    // being handled.
    depth_.defer([this] {
        if (reapPosted_) return;
        reapPosted_ = true;
        PostMessageW(service_, kReap, 0, 0);
    });
}

// A place, a visibility or an enabled state of a frame reaches everything in it.
void Win32Host::refreshTree(View& v, Control& c) {
    place(v, c);
    for (const auto& inner : v.form->controls())
        if (inner->container() == &c) refreshTree(v, *inner);
}

void Win32Host::place(View& v, Control& c) {
    auto it = v.children.find(&c);
    if (it == v.children.end()) return;
    HWND h = it->second;
    const RECT r = controlRect(c);
    const bool shown = c.effectivelyVisible();
    SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    EnableWindow(h, c.effectivelyEnabled());
}

void Win32Host::controlChanged(Control& c, Prop prop) {
    View* v = viewOf(c.form());
    if (!v || applying_) return;
    HWND h = handle(c);
    switch (prop) {
    case Prop::Left:
    case Prop::Top:
    case Prop::Visible:
    case Prop::Enabled:
        // The focus leaving a control that can no longer take it is the
        // layer's (focusChanged).
        refreshTree(*v, c);
        break;
    case Prop::Caption:
    case Prop::Selected:
    case Prop::Value:
        if (h) {
            // What the control then reports of itself (EN_CHANGE) is ours.
            applying_ = true;
            bindingOf(c.kind()).show(c, h, prop);
            applying_ = false;
        }
        break;
    case Prop::ForeColor: break;
    }
    if (h) {
        InvalidateRect(h, nullptr, TRUE);
    } else if (c.kind() != Kind::Timer) {
        // Drawn kinds: what lies around them may show through.
        InvalidateRect(v->hwnd, nullptr, FALSE);
    }
}

LRESULT Win32Host::onForm(View& v, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Form& form = *v.form;
    LRESULT result = 0;
    if (onFormInput(v, hwnd, msg, wp, lp, result)) return result;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(v, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
        // A native control's colours are the model's.
        Control* c = controlOf(v, HWND(lp));
        if (!c) break;
        HDC dc = HDC(wp);
        const COLORREF back = colorRef(c->BackColor());
        if (c->effectivelyEnabled()) SetTextColor(dc, colorRef(c->ForeColor()));
        SetBkColor(dc, back);
        return LRESULT(gdi_.brush(back));
    }
    case WM_SYSCOMMAND:
        switch (wp & 0xFFF0) {
        case SC_MAXIMIZE:
        case SC_SIZE: return 0;  // fixed in size
        case SC_CLOSE: call([&] { form.runtime().closeRequested(form); }); return 0;
        default: break;
        }
        break;
    case WM_CLOSE:
        // The forms layer decides: the screen is unloaded, and the host hides
        // and later destroys this window.
        call([&] { form.runtime().closeRequested(form); });
        return 0;
    case WM_SIZE:
        if (wp == SIZE_MINIMIZED && !form.design().showInTaskbar) PostMessageW(hwnd, kRestore, 0, 0);
        break;
    case kRestore: ShowWindow(hwnd, SW_RESTORE); return 0;
    case WM_GETMINMAXINFO: {
        // The screen's size, even where it is larger than the screen (a
        // high DPI on a small one): Windows would cut it to the screen.
        auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
        const SIZE frame = frameSize(v);
        mm->ptMaxTrackSize.x = std::max<LONG>(mm->ptMaxTrackSize.x, frame.cx);
        mm->ptMaxTrackSize.y = std::max<LONG>(mm->ptMaxTrackSize.y, frame.cy);
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK Win32Host::formProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (g_host)
        if (View* v = g_host->viewOf(hwnd)) return g_host->onForm(*v, hwnd, msg, wp, lp);
    // A window whose screen is unloaded: hidden, waiting to be destroyed.
    if (msg == WM_CLOSE) return 0;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace rt::win32
