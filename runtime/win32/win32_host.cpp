#include "runtime/win32/win32_host.h"

#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <cmath>

#include "runtime/form.h"
#include "runtime/hit_test.h"
#include "runtime/win32/pictures.h"

namespace rt::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"ZornexForm";
constexpr wchar_t kServiceClass[] = L"ZornexService";
constexpr UINT kReap = WM_APP + 1;     // destroy the windows of unloaded screens
constexpr UINT kRestore = WM_APP + 2;  // a screen without taskbar button was minimised
constexpr UINT_PTR kBeepTimer = 1;
constexpr int kBeepSpacingMs = 180;
constexpr wchar_t kOldProc[] = L"ZornexOldProc";

Win32Host* g_host = nullptr;  // the one host: window procedures and the hook find it here

bool isNative(Kind k) {
    return k == Kind::PushButton || k == Kind::OptionButton || k == Kind::TextBox || k == Kind::ProgressBar;
}

POINT clientOf(LPARAM lp) { return POINT{short(LOWORD(lp)), short(HIWORD(lp))}; }

// Text boxes break lines at CR LF; the model keeps the text as written.
std::wstring editText(const std::string& s) {
    std::wstring w = wide(s), out;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i] == L'\n' && (i == 0 || w[i - 1] != L'\r')) out += L'\r';
        out += w[i];
    }
    return out;
}

}  // namespace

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

// ---- set-up -----------------------------------------------------------------

Win32Host::Win32Host(HINSTANCE instance) : instance_(instance) {
    g_host = this;
    // The progress bar lives in comctl32. No manifest asks for version 6:
    // every control keeps the classic look.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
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
    for (auto& [k, f] : fonts_) DeleteObject(f);
    for (auto& [k, b] : brushes_) DeleteObject(b);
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

Control* Win32Host::focused(const Form& form) const {
    const View* v = viewOf(form);
    return v ? v->focus : nullptr;
}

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

template <class Fn>
void Win32Host::call(Fn&& fn) {
    ++depth_;
    fn();
    if (--depth_ == 0 && !graveyard_.empty() && !reapPosted_) {
        // No handler is on the stack any more: the windows of unloaded
        // screens go once this message has been handled.
        reapPosted_ = true;
        PostMessageW(service_, kReap, 0, 0);
    }
}

void Win32Host::reap() {
    reapPosted_ = false;
    if (depth_ != 0) return;
    std::vector<HWND> dead;
    dead.swap(graveyard_);
    for (HWND w : dead) DestroyWindow(w);
}

// ---- resources of drawing -------------------------------------------------------

HFONT Win32Host::font(const FontSpec& spec) {
    const int height = int(std::lround(spec.size * 20.0f / kTwipsPerPixel));  // 20 twips a point
    auto key = std::make_tuple(spec.name, height, spec.bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // The Cyrillic character set: where a face is missing, the font mapper
    // takes the nearest one that has it.
    HFONT f = CreateFontW(-height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                          wide(spec.name).c_str());
    fonts_.emplace(key, f);
    return f;
}

HFONT Win32Host::fontOf(const Control& c) {
    return font(c.design().font.empty() ? c.form().design().font : c.design().font);
}

HBRUSH Win32Host::brush(COLORREF colour) {
    auto it = brushes_.find(colour);
    if (it != brushes_.end()) return it->second;
    HBRUSH b = CreateSolidBrush(colour);
    brushes_.emplace(colour, b);
    return b;
}

// ---- views ------------------------------------------------------------------------

HWND Win32Host::makeChild(View& v, Control& c) {
    const auto& d = c.design();
    const wchar_t* cls = L"BUTTON";
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD ex = 0;
    switch (c.kind()) {
    case Kind::PushButton: style |= BS_PUSHBUTTON; break;
    case Kind::OptionButton: style |= BS_RADIOBUTTON | BS_VCENTER; break;
    case Kind::TextBox:
        cls = L"EDIT";
        ex = WS_EX_CLIENTEDGE;
        style |= d.align == Align::Right ? ES_RIGHT : d.align == Align::Center ? ES_CENTER : ES_LEFT;
        if (d.locked) style |= ES_READONLY;
        if (d.multiLine) {
            style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
            if (d.scrollBars == ScrollBars::Vertical || d.scrollBars == ScrollBars::Both) style |= WS_VSCROLL;
            if (d.scrollBars == ScrollBars::Horizontal || d.scrollBars == ScrollBars::Both)
                style |= WS_HSCROLL | ES_AUTOHSCROLL;
        } else {
            style |= ES_AUTOHSCROLL;
        }
        break;
    case Kind::ProgressBar: cls = PROGRESS_CLASSW; break;
    default: return nullptr;
    }
    const RECT r = controlRect(c);
    HWND h = CreateWindowExW(ex, cls, L"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, v.hwnd,
                             nullptr, instance_, nullptr);
    if (!h) return nullptr;
    SendMessageW(h, WM_SETFONT, WPARAM(fontOf(c)), FALSE);
    if (c.kind() == Kind::TextBox && d.maxLength > 0) SendMessageW(h, EM_SETLIMITTEXT, WPARAM(d.maxLength), 0);
    if (c.kind() == Kind::ProgressBar) {
        SendMessageW(h, PBM_SETRANGE32, WPARAM(int(std::floor(d.min))), LPARAM(int(std::floor(d.max))));
        // The classic bar: blocks of the selection colour on the button face.
        SendMessageW(h, PBM_SETBARCOLOR, 0, LPARAM(GetSysColor(COLOR_HIGHLIGHT)));
        SendMessageW(h, PBM_SETBKCOLOR, 0, LPARAM(GetSysColor(COLOR_BTNFACE)));
    }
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
    v.hwnd = CreateWindowExW(ex, kFormClass, wide(d.caption).c_str(), style, 0, 0, 10, 10,
                             d.showInTaskbar ? nullptr : owner_, nullptr, instance_, nullptr);
    windows_[v.hwnd] = &form;
    SendMessageW(v.hwnd, WM_SETICON, ICON_BIG, LPARAM(iconBig_));
    SendMessageW(v.hwnd, WM_SETICON, ICON_SMALL, LPARAM(iconSmall_));

    // Native controls stacked in table order: the first lies on top.
    HWND above = HWND_TOP;
    for (const auto& c : form.controls()) {
        if (!isNative(c->kind())) continue;
        HWND h = makeChild(v, *c);
        if (!h) continue;
        v.children[c.get()] = h;
        SetWindowPos(h, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = h;
    }
    for (const auto& c : form.controls())
        for (Prop p : {Prop::Caption, Prop::Visible, Prop::Enabled, Prop::Selected, Prop::Value})
            controlChanged(*c, p);
    placeWindow(v);
}

void Win32Host::placeWindow(View& v) {
    const auto& d = v.form->design();
    const int w = px(d.clientWidth), h = px(d.clientHeight);
    POINT at{px(d.left), px(d.top)};
    if (d.startPosition == StartPosition::CenterScreen) {
        RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        at = POINT{area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2};
    }
    // The client area, not the frame, goes to that place.
    RECT r{at.x, at.y, at.x + w, at.y + h};
    AdjustWindowRectEx(&r, DWORD(GetWindowLongPtrW(v.hwnd, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(v.hwnd, GWL_EXSTYLE)));
    SetWindowPos(v.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Host::showView(Form& form) {
    View* v = viewOf(form);
    if (!v) return;
    ShowWindow(v->hwnd, SW_SHOW);
    SetForegroundWindow(v->hwnd);
    focus(*v, form.firstFocus());
}

void Win32Host::destroyView(Form& form) {
    auto it = views_.find(&form);
    if (it == views_.end()) return;
    HWND w = it->second.hwnd;
    ShowWindow(w, SW_HIDE);
    windows_.erase(w);
    views_.erase(it);
    graveyard_.push_back(w);
    if (depth_ == 0) call([] {});
}

void Win32Host::setNativeText(HWND h, const Control& c) {
    applying_ = true;
    SetWindowTextW(h, c.kind() == Kind::TextBox ? editText(c.Caption()).c_str() : wide(c.Caption()).c_str());
    applying_ = false;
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
    case Prop::Caption:
        if (h && c.kind() != Kind::ProgressBar) setNativeText(h, c);
        break;
    case Prop::Left:
    case Prop::Top:
    case Prop::Visible:
    case Prop::Enabled:
        refreshTree(*v, c);
        // The focus leaves a control that can no longer hold it.
        if (v->focus && !v->focus->canFocus() && GetActiveWindow() == v->hwnd) focus(*v, v->form->nextFocus(v->focus));
        break;
    case Prop::ForeColor: break;
    case Prop::Selected:
        if (h) SendMessageW(h, BM_SETCHECK, c.Selected() ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case Prop::Value:
        if (h) SendMessageW(h, PBM_SETPOS, WPARAM(int(std::floor(std::clamp(c.Value(), c.Min(), c.Max())))), 0);
        break;
    }
    if (h) {
        InvalidateRect(h, nullptr, TRUE);
    } else if (c.kind() != Kind::Timer) {
        // Drawn kinds: what lies around them may show through.
        InvalidateRect(v->hwnd, nullptr, FALSE);
    }
}

// ---- drawing ----------------------------------------------------------------------

void Win32Host::paint(View& v, HDC target) {
    RECT client;
    GetClientRect(v.hwnd, &client);
    // Drawn off screen first: labels changing every few milliseconds do not flicker.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bmp = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    FillRect(dc, &client, brush(GetSysColor(COLOR_BTNFACE)));
    drawPicture(dc, v.form->design().picture, client, false);
    SetBkMode(dc, TRANSPARENT);
    paintContainer(v, dc, nullptr);
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldBmp);
    DeleteObject(bmp);
    DeleteDC(dc);
}

void Win32Host::paintContainer(View& v, HDC dc, const Control* container) {
    const auto& all = v.form->controls();
    // Back to front: the first of the table is drawn last, on top.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Control& c = **it;
        if (c.container() != container || !c.Visible() || isNative(c.kind()) || c.kind() == Kind::Timer) continue;
        const RECT r = controlRect(c);
        const int saved = SaveDC(dc);
        if (c.kind() != Kind::Line) IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        drawControl(dc, c, r);
        if (c.kind() == Kind::Frame) paintContainer(v, dc, &c);
        RestoreDC(dc, saved);
    }
}

void Win32Host::drawControl(HDC dc, const Control& c, const RECT& r) {
    const auto& d = c.design();
    const bool enabled = c.effectivelyEnabled();
    auto text = [&](const std::wstring& t, RECT box, UINT flags) {
        SelectObject(dc, fontOf(c));
        if (enabled) {
            SetTextColor(dc, colorRef(c.ForeColor()));
            DrawTextW(dc, t.c_str(), int(t.size()), &box, flags);
        } else {
            // Grey, engraved: the classic disabled caption.
            RECT lit = box;
            OffsetRect(&lit, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawTextW(dc, t.c_str(), int(t.size()), &lit, flags);
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            DrawTextW(dc, t.c_str(), int(t.size()), &box, flags);
        }
    };
    switch (c.kind()) {
    case Kind::Label: {
        RECT box = r;
        if (d.backStyle == BackStyle::Opaque) FillRect(dc, &r, brush(colorRef(c.BackColor())));
        if (d.border == Border::FixedSingle) {
            DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        }
        const UINT align = d.align == Align::Right ? DT_RIGHT : d.align == Align::Center ? DT_CENTER : DT_LEFT;
        // Wrapped at blanks only; a word longer than the line runs past it.
        text(wide(c.Caption()), box, align | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        break;
    }
    case Kind::Frame: {
        FillRect(dc, &r, brush(colorRef(c.BackColor())));
        SelectObject(dc, fontOf(c));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        // The etched edge runs through the middle of the caption's line.
        RECT edge = r;
        edge.top += tm.tmHeight / 2 - 1;
        DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
        const std::wstring caption = wide(c.Caption());
        if (!caption.empty()) {
            SIZE size{};
            GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &size);
            RECT t{r.left + 7, r.top, r.left + 7 + std::min<LONG>(size.cx, std::max<LONG>(0, r.right - r.left - 14)),
                   r.top + tm.tmHeight};
            RECT back{t.left - 1, t.top, t.right + 1, t.bottom};
            FillRect(dc, &back, brush(colorRef(c.BackColor())));
            text(caption, t, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        break;
    }
    case Kind::Shape: {
        const int bw = std::max(1, d.borderWidth);
        // The pen inside the box, as the box gives its outer edge.
        HPEN pen = CreatePen(PS_INSIDEFRAME, bw, colorRef(c.BorderColor()));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, d.fillStyle == FillStyle::Solid ? static_cast<HGDIOBJ>(brush(colorRef(c.FillColor())))
                                                                            : GetStockObject(NULL_BRUSH));
        if (d.shape == ShapeKind::Circle) {
            const int side = std::min(r.right - r.left, r.bottom - r.top);
            const int x = r.left + (r.right - r.left - side) / 2, y = r.top + (r.bottom - r.top - side) / 2;
            Ellipse(dc, x, y, x + side, y + side);
        } else {
            Rectangle(dc, r.left, r.top, r.right, r.bottom);
        }
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        break;
    }
    case Kind::Line: {
        float ox = 0, oy = 0;
        if (c.container()) clientOrigin(*c.container(), ox, oy);
        HPEN pen = CreatePen(PS_SOLID, std::max(1, d.borderWidth), colorRef(c.BorderColor()));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, px(ox + d.x1), px(oy + d.y1), nullptr);
        LineTo(dc, px(ox + d.x2), px(oy + d.y2));
        SelectObject(dc, old);
        DeleteObject(pen);
        break;
    }
    case Kind::Image: drawPicture(dc, d.picture, r, d.stretch); break;
    case Kind::PictureBox: {
        FillRect(dc, &r, brush(colorRef(c.BackColor())));
        RECT inner = r;
        InflateRect(&inner, -2, -2);
        drawPicture(dc, d.picture, inner, false);
        RECT edge = r;
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
        break;
    }
    default: break;
    }
}

// ---- focus and keys -----------------------------------------------------------------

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
    const bool pressable = c->kind() == Kind::PushButton || c->kind() == Kind::OptionButton;
    if (pressable && (vk == VK_SPACE || vk == VK_RETURN)) {
        if (!repeat) call([&] { c->form().runtime().pressFocused(*c); });
        return true;
    }
    if (c->kind() == Kind::OptionButton && (vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT)) {
        const int step = vk == VK_UP || vk == VK_LEFT ? -1 : 1;
        Form& form = c->form();
        Control* to = nullptr;
        call([&] { to = form.runtime().arrowKey(*c, step); });
        if (View* still = viewOf(form); still && to) focus(*still, to);
        return true;
    }
    return false;
}

// ---- input ------------------------------------------------------------------------

void Win32Host::routeMouse(View& v, POINT p) {
    Form& form = *v.form;
    Control* c = hitTest(form, float(p.x * kTwipsPerPixel), float(p.y * kTwipsPerPixel));
    call([&] { form.runtime().mouseMove(form, c); });
}

LRESULT Win32Host::onForm(View& v, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Form& form = *v.form;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(v, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: routeMouse(v, clientOf(lp)); return 0;
    case WM_LBUTTONDOWN: {
        const POINT p = clientOf(lp);
        v.pressed = hitTest(form, float(p.x * kTwipsPerPixel), float(p.y * kTwipsPerPixel));
        v.pressing = true;
        SetCapture(hwnd);
        if (v.pressed && v.pressed->canFocus()) focus(v, v.pressed);
        return 0;
    }
    case WM_LBUTTONUP: {
        if (!v.pressing) return 0;
        v.pressing = false;
        ReleaseCapture();
        const POINT p = clientOf(lp);
        RECT client;
        GetClientRect(hwnd, &client);
        if (!PtInRect(&client, p)) return 0;
        Control* c = hitTest(form, float(p.x * kTwipsPerPixel), float(p.y * kTwipsPerPixel));
        if (c != v.pressed) return 0;
        call([&] { form.runtime().click(form, c); });
        return 0;
    }
    case WM_COMMAND: {
        Control* c = controlOf(v, HWND(lp));
        if (!c) break;
        const UINT code = HIWORD(wp);
        if (code == BN_CLICKED && (c->kind() == Kind::PushButton || c->kind() == Kind::OptionButton)) {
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
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
        Control* c = controlOf(v, HWND(lp));
        if (!c) break;
        HDC dc = HDC(wp);
        const COLORREF back = colorRef(c->BackColor());
        if (c->effectivelyEnabled()) SetTextColor(dc, colorRef(c->ForeColor()));
        SetBkColor(dc, back);
        return LRESULT(brush(back));
    }
    case WM_KEYDOWN:
        if (key(v, v.focus && !handle(*v.focus) ? v.focus : nullptr, wp, lp)) return 0;
        break;
    case WM_ACTIVATE:
        // Back to the screen (after a box, too): the focus where it was.
        if (LOWORD(wp) != WA_INACTIVE) {
            Control* c = v.focus && v.focus->canFocus() ? v.focus : form.firstFocus();
            focus(v, c);
            return 0;
        }
        break;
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
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT Win32Host::onChild(View& v, Control& c, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto old = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOldProc));
    const bool pressable = c.kind() == Kind::PushButton || c.kind() == Kind::OptionButton;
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

LRESULT CALLBACK Win32Host::formProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (g_host)
        if (View* v = g_host->viewOf(hwnd)) return g_host->onForm(*v, hwnd, msg, wp, lp);
    // A window whose screen is unloaded: hidden, waiting to be destroyed.
    if (msg == WM_CLOSE) return 0;
    return DefWindowProcW(hwnd, msg, wp, lp);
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

LRESULT CALLBACK Win32Host::serviceProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (g_host && (hwnd == g_host->service_ || g_host->service_ == nullptr)) return g_host->onService(hwnd, msg, wp, lp);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT Win32Host::onService(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_TIMER: {
        if (wp == kBeepTimer) {
            ringNext();
            return 0;
        }
        auto it = timers_.find(wp);
        if (it == timers_.end()) return 0;
        Control& timer = *it->second;
        // SetTimer keeps its period while this handler waits in a message
        // box: the next tick comes inside the box's loop, and may run this
        // handler again.
        call([&] { timer.form().runtime().tick(timer); });
        return 0;
    }
    case kReap: reap(); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---- timers -------------------------------------------------------------------------

void Win32Host::startTimer(Control& timer) {
    auto it = timerIds_.find(&timer);
    UINT_PTR id = 0;
    if (it == timerIds_.end()) {
        id = nextTimer_++;
        timerIds_[&timer] = id;
        timers_[id] = &timer;
    } else {
        id = it->second;
    }
    // Windows raises anything under 10 ms to 10 ms itself.
    SetTimer(service_, id, UINT(std::max(1, timer.Interval())), nullptr);
}

void Win32Host::stopTimer(Control& timer) {
    auto it = timerIds_.find(&timer);
    if (it != timerIds_.end()) KillTimer(service_, it->second);
}

// ---- message boxes, beep, end ---------------------------------------------------------

LRESULT CALLBACK Win32Host::cbtProc(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_CREATEWND && g_host && g_host->opening_) {
        auto* cw = reinterpret_cast<CBT_CREATEWNDW*>(lp);
        // A message box is a dialog window: class atom 32770.
        if (cw->lpcs && cw->lpcs->lpszClass == MAKEINTATOM(32770)) {
            g_host->boxes_.push_back(Box{g_host->opening_, HWND(wp)});
            g_host->opening_ = nullptr;
        } else if (cw->lpcs && !(cw->lpcs->style & WS_CHILD)) {
            wchar_t cls[16] = {};
            if (GetClassNameW(HWND(wp), cls, 16) && std::wstring(cls) == L"#32770") {
                g_host->boxes_.push_back(Box{g_host->opening_, HWND(wp)});
                g_host->opening_ = nullptr;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

void Win32Host::runMessageBox(MessageBox& box) {
    if (box.dismissed) return;
    UINT icon = 0;
    switch (box.style) {
    case 16: icon = MB_ICONHAND; break;
    case 32: icon = MB_ICONQUESTION; break;
    case 48: icon = MB_ICONEXCLAMATION; break;
    case 64: icon = MB_ICONASTERISK; break;
    default: break;
    }
    HWND owner = box.owner ? window(*box.owner) : nullptr;
    if (owner && !IsWindowVisible(owner)) owner = nullptr;
    opening_ = &box;
    // Not forced to the foreground: a box opened above another of the same
    // screen is in front anyway, and forcing it moves the keyboard focus
    // under a click in progress.
    MessageBoxW(owner, wide(box.text).c_str(), wide(box.title).c_str(), MB_OK | icon);
    if (opening_ == &box) opening_ = nullptr;
    box.dismissed = true;
    boxes_.erase(std::remove_if(boxes_.begin(), boxes_.end(), [&](const Box& b) { return b.box == &box; }),
                 boxes_.end());
    // The keyboard back to the screen once the last box has gone.
    if (boxes_.empty() && box.owner)
        if (HWND back = window(*box.owner); back && IsWindowVisible(back)) SetForegroundWindow(back);
}

void Win32Host::closeMessageBox(MessageBox& box) {
    for (const Box& b : boxes_)
        if (b.box == &box && b.hwnd) {
            // As if OK were pressed: the box hides at once; MessageBoxW
            // returns once every box above it has.
            SendMessageW(b.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return;
        }
    if (opening_ == &box) box.dismissed = true;
}

void Win32Host::beep() {
    ++beepsRequested_;
    ++beepsQueued_;
    if (!ringing_) ringNext();
}

void Win32Host::ringNext() {
    if (beepsQueued_ == 0) {
        KillTimer(service_, kBeepTimer);
        ringing_ = false;
        return;
    }
    --beepsQueued_;
    if (bell_) {
        bell_();
    } else {
        MessageBeep(MB_OK);
    }
    // Beeps asked for one after the other are heard one after the other.
    ringing_ = true;
    SetTimer(service_, kBeepTimer, kBeepSpacingMs, nullptr);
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

}  // namespace rt::win32
