// Message boxes: the system's own MessageBoxW, found as it is created so
// that code can close it, and one stack of them.
#include <algorithm>
#include <string>

#include "runtime/box_icon.h"
#include "runtime/win32/host_internal.h"

namespace rt::win32 {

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
    switch (boxIconOf(box.style)) {
    case BoxIcon::Stop: icon = MB_ICONHAND; break;
    case BoxIcon::Question: icon = MB_ICONQUESTION; break;
    case BoxIcon::Exclamation: icon = MB_ICONEXCLAMATION; break;
    case BoxIcon::Information: icon = MB_ICONASTERISK; break;
    case BoxIcon::None: break;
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

}  // namespace rt::win32
