// The kinds made of native child windows: push button, option button, text
// box and progress bar. The host subclasses each window once it is made
// (input.cpp) and keeps its place, visibility and enabled state.
#include "runtime/win32/binding.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "runtime/form.h"
#include "runtime/look.h"
#include "runtime/runtime.h"
#include "runtime/win32/drawing.h"

namespace rt::win32 {

namespace {

HWND create(const wchar_t* cls, DWORD style, DWORD ex, HWND parent, const RECT& r, HFONT font) {
    HWND h = CreateWindowExW(ex, cls, L"", WS_CHILD | WS_CLIPSIBLINGS | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (h) SendMessageW(h, WM_SETFONT, WPARAM(font), FALSE);
    return h;
}

void showCaption(Control& c, HWND h, Prop p) {
    if (p == Prop::Caption) SetWindowTextW(h, wide(c.Caption()).c_str());
}

HWND makePushButton(Control& c, HWND parent, const RECT& r, Gdi& gdi) {
    return create(L"BUTTON", BS_PUSHBUTTON, 0, parent, r, gdi.fontOf(c));
}

HWND makeOptionButton(Control& c, HWND parent, const RECT& r, Gdi& gdi) {
    return create(L"BUTTON", BS_RADIOBUTTON | BS_VCENTER, 0, parent, r, gdi.fontOf(c));
}

void showOptionButton(Control& c, HWND h, Prop p) {
    showCaption(c, h, p);
    // The selection is the model's: the button never checks itself.
    if (p == Prop::Selected) SendMessageW(h, BM_SETCHECK, c.Selected() ? BST_CHECKED : BST_UNCHECKED, 0);
}

HWND makeTextBox(Control& c, HWND parent, const RECT& r, Gdi& gdi) {
    const auto& d = c.design();
    DWORD style = d.align == Align::Right ? ES_RIGHT : d.align == Align::Center ? ES_CENTER : ES_LEFT;
    if (d.locked) style |= ES_READONLY;
    if (d.multiLine) {
        style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        if (d.scrollBars == ScrollBars::Vertical || d.scrollBars == ScrollBars::Both) style |= WS_VSCROLL;
        if (d.scrollBars == ScrollBars::Horizontal || d.scrollBars == ScrollBars::Both)
            style |= WS_HSCROLL | ES_AUTOHSCROLL;
    } else {
        style |= ES_AUTOHSCROLL;
    }
    HWND h = create(L"EDIT", style, WS_EX_CLIENTEDGE, parent, r, gdi.fontOf(c));
    if (!h) return nullptr;
    if (d.maxLength > 0) SendMessageW(h, EM_SETLIMITTEXT, WPARAM(d.maxLength), 0);
    // The text's room as the layer has it (look::textBoxLook): the pixel
    // the edit control keeps inside its edge of itself, and no margins
    // besides, whatever the font would suggest.
    SendMessageW(h, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    return h;
}

// Text boxes break lines at CR LF; the model keeps the text as written.
std::wstring editText(const std::string& s) {
    std::wstring w = wide(s), out;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i] == L'\n' && (i == 0 || w[i - 1] != L'\r')) out += L'\r';
        out += w[i];
    }
    return out;
}

bool verticalBar(const ControlDesign& d) {
    return d.multiLine && (d.scrollBars == ScrollBars::Vertical || d.scrollBars == ScrollBars::Both);
}

void showTextBox(Control& c, HWND h, Prop p) {
    if (p != Prop::Caption) return;
    const auto& d = c.design();
    if (!d.locked || !d.multiLine) {
        SetWindowTextW(h, editText(c.Caption()).c_str());
        return;
    }
    // A locked box shows the layer's lines (where a line breaks is the
    // layer's, not the edit control's), each in its room.
    const look::TextBoxLook look =
        look::textBoxLook(twipsToPixels(c.Width()), twipsToPixels(c.Height()), verticalBar(d));
    const std::string& text = c.Caption();
    const std::vector<LineSpan> lines = c.form().runtime().captionLines(c, text, float(look.text.width));
    std::wstring shown;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) shown += L"\r\n";
        shown += wide(std::string_view(text).substr(lines[i].start, lines[i].length));
    }
    SetWindowTextW(h, shown.c_str());
}

// The progress bar lives in comctl32, the one control of ours that does:
// loaded, and its classes registered, the first time one is made, so that
// the start maps less (Wine's comctl32 registers every control it has).
// Loaded by name, no manifest asks for version 6: every control keeps the
// classic look.
bool commonControlsReady() {
    static const bool ready = [] {
        HMODULE dll = LoadLibraryW(L"comctl32.dll");
        if (!dll) return false;
        using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const auto init = reinterpret_cast<Init>(reinterpret_cast<void*>(GetProcAddress(dll, "InitCommonControlsEx")));
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        return init && init(&icc);
    }();
    return ready;
}

HWND makeProgressBar(Control& c, HWND parent, const RECT& r, Gdi& gdi) {
    if (!commonControlsReady()) return nullptr;
    HWND h = create(PROGRESS_CLASSW, 0, 0, parent, r, gdi.fontOf(c));
    if (!h) return nullptr;
    // Its whole box is the host's picture of it (painted_controls.cpp): no
    // edge of the control's own around it.
    SetWindowLongPtrW(h, GWL_EXSTYLE,
                      GetWindowLongPtrW(h, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE));
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const auto& d = c.design();
    SendMessageW(h, PBM_SETRANGE32, WPARAM(int(std::floor(d.min))), LPARAM(int(std::floor(d.max))));
    // The classic bar: blocks of the selection colour on the button face.
    SendMessageW(h, PBM_SETBARCOLOR, 0, LPARAM(GetSysColor(COLOR_HIGHLIGHT)));
    SendMessageW(h, PBM_SETBKCOLOR, 0, LPARAM(GetSysColor(COLOR_BTNFACE)));
    return h;
}

void showProgressBar(Control& c, HWND h, Prop p) {
    if (p != Prop::Value) return;
    SendMessageW(h, PBM_SETPOS, WPARAM(int(std::floor(std::clamp(c.Value(), c.Min(), c.Max())))), 0);
    // The blocks follow the model's value, which may move within a whole number.
    InvalidateRect(h, nullptr, FALSE);
}

}  // namespace

const Binding kPushButton{.make = makePushButton, .show = showCaption, .pressable = true};
const Binding kOptionButton{.make = makeOptionButton, .show = showOptionButton, .pressable = true, .arrows = true};
const Binding kTextBox{.make = makeTextBox, .show = showTextBox};
const Binding kProgressBar{.make = makeProgressBar, .show = showProgressBar};

}  // namespace rt::win32
