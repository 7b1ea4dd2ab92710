// The Windows program's pictures, for the baselines (docs/screens/wine-*.png):
// every screen as it opens, those with a running timer a few seconds in, and
// one box of each style, as the Win32 host draws them: the client area of each
// window, read from its own device context. Written as 24-bit BMP files into
// the folder given, one a picture named as the Qt host's (gallery.h), and
// compared on Linux by qt_baseline_tests --from (scripts/test-windows).
//
// No time passes for the screens: the platform's timer messages are never
// dispatched while the pictures are taken, and a screen "a few seconds in" has
// had the ticks of those seconds, one by one through the forms layer's tick.
#include <windows.h>
#undef MessageBox

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "runtime/form.h"
#include "runtime/win32/win32_host.h"
#include "tools/gallery_plan.h"

namespace {

using gallery::BoxShot;
using gallery::kBoxes;
using gallery::kLater;
using gallery::kScreens;
using gallery::Later;

std::string outDir;
int failures = 0;

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Everything but the timers' messages (WM_TIMER to WM_SYSTIMER, which also
// blinks the caret): what is shown is drawn, and nothing moves on.
void settle(HWND w) {
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (int round = 0; round < 3; ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
               PeekMessageW(&msg, nullptr, 0x0118 + 1, 0xFFFF, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
    }
}

bool writeBmp(const std::string& path, int width, int height, const std::vector<unsigned char>& bgr) {
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = DWORD(file.bfOffBits + stride * height);
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;  // top-down
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(&file, sizeof file, 1, f) == 1 && std::fwrite(&info, sizeof info, 1, f) == 1 &&
              std::fwrite(bgr.data(), 1, bgr.size(), f) == bgr.size();
    return std::fclose(f) == 0 && ok;
}

// The client area of a window as the window's device context holds it.
void picture(HWND w, const std::string& name) {
    if (!w) {
        std::fprintf(stderr, "%s: no window\n", name.c_str());
        ++failures;
        return;
    }
    settle(w);
    RECT r;
    GetClientRect(w, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC src = GetDC(w);
    HDC mem = CreateCompatibleDC(src);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(src, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    const bool copied = BitBlt(mem, 0, 0, width, height, src, 0, 0, SRCCOPY);
    GdiFlush();
    const int stride = (width * 3 + 3) & ~3;
    std::vector<unsigned char> data(static_cast<const unsigned char*>(bits),
                                    static_cast<const unsigned char*>(bits) + stride * height);
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(w, src);
    const std::string path = outDir + "\\" + name + ".bmp";
    const bool ok = copied && width > 0 && height > 0 && writeBmp(path, width, height, data);
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", path.c_str(), width, height);
    if (!ok) ++failures;
}

// Ticks of every running timer of a screen, through the forms layer, for
// `time` since the screen opened (each timer ticks once an interval).
void ticksFor(rt::Form& form, std::chrono::milliseconds time) {
    for (const auto& c : form.controls()) {
        if (c->kind() != rt::Kind::Timer || !c->Enabled() || c->Interval() <= 0) continue;
        const long long n = time.count() / c->Interval();
        for (long long i = 0; i < n; ++i) form.runtime().tick(*c);
    }
}

rt::win32::Win32Host* theHost = nullptr;
const BoxShot* pendingBox = nullptr;

// Runs inside the box's own loop: the box is drawn, taken and closed, once
// it is shown and its size has held from one tick to the next (the system's
// box may be shown before it has been laid out, and on a busy machine a
// tick comes in between).
void CALLBACK takeBox(HWND, UINT, UINT_PTR id, DWORD) {
    static HWND seen = nullptr;
    static RECT seenRect{};
    const auto boxes = theHost->openBoxes();
    if (!pendingBox || boxes.empty() || !IsWindowVisible(boxes.back())) return;
    RECT r;
    GetWindowRect(boxes.back(), &r);
    const bool held = seen == boxes.back() && EqualRect(&r, &seenRect);
    seen = boxes.back();
    seenRect = r;
    if (!held) return;
    seen = nullptr;
    KillTimer(nullptr, id);
    picture(boxes.back(), "msgbox-" + std::to_string(pendingBox->style));
    pendingBox = nullptr;
    PostMessageW(boxes.back(), WM_COMMAND, IDOK, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: win32_pictures FOLDER\n");
        return 2;
    }
    outDir = argv[1];
    CreateDirectoryA(outDir.c_str(), nullptr);
    rt::win32::Win32Host host;
    theHost = &host;
    host.setQuitHandler([] {});
    app::Program program(host);

    for (const char* name : kScreens) {
        rt::Form& form = program.screen(name);
        form.Show();
        picture(host.window(form), lower(name));
    }
    // Each screen's own seconds; a screen is left where its last picture was.
    for (const Later& l : kLater) {
        rt::Form& form = program.screen(l.screen);
        ticksFor(form, l.after);
        picture(host.window(form), l.name);
    }
    rt::Form& owner = program.screen("Form2");
    for (const BoxShot& shot : kBoxes) {
        pendingBox = &shot;
        SetTimer(nullptr, 0, 50, takeBox);
        owner.MsgBox(shot.text, shot.style, shot.title);
        if (pendingBox) {
            std::fprintf(stderr, "the box of style %d was not taken\n", shot.style);
            ++failures;
        }
    }
    for (const char* name : kScreens) program.screen(name).Unload();
    return failures == 0 ? 0 : 1;
}
