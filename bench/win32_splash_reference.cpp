// The yardstick for the Windows program's start-up and memory: a bare,
// static Win32 program that shows what the splash shows (the same JPEG,
// decoded by OleLoadPicture, in a borderless 452 x 338 window with two
// buttons) and nothing else. Its resources carry a filler that brings the
// file near the program's size, so that both load as much from disk.
//   bench_win32_reference.exe              the splash
//   bench_win32_reference.exe --dump FILE  writes the splash as this
//                                          Windows decodes it, a PPM (P6)
#include <ocidl.h>
#include <olectl.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

IPicture* picture = nullptr;

IPicture* loadSplash(HINSTANCE instance) {
    HRSRC res = FindResourceW(instance, L"SPLASH_JPG", MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!res) return nullptr;
    const DWORD size = SizeofResource(instance, res);
    const void* bytes = LockResource(LoadResource(instance, res));
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    CopyMemory(GlobalLock(copy), bytes, size);
    GlobalUnlock(copy);
    IStream* stream = nullptr;
    IPicture* p = nullptr;
    if (SUCCEEDED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
        OleLoadPicture(stream, LONG(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&p));
        stream->Release();
    }
    return p;
}

LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        // The decoded bitmap pixel for pixel, as the program draws it
        // (IPicture::Render would scale it through HIMETRIC units).
        OLE_HANDLE handle = 0;
        if (picture && SUCCEEDED(picture->get_Handle(&handle))) {
            HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
            BITMAP info{};
            GetObjectW(bitmap, sizeof info, &info);
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, bitmap);
            BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
        EndPaint(w, &ps);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == 1) DestroyWindow(w);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// The decoded bitmap's pixels as RGB rows.
int dump(const char* path) {
    OLE_HANDLE handle = 0;
    if (!picture || FAILED(picture->get_Handle(&handle))) return 1;
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = info.bmWidth;
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    // The C library's allocation and files only: the C++ library's would
    // make this program larger than the size it is meant to have.
    const std::size_t size = std::size_t(info.bmWidth) * std::size_t(info.bmHeight) * 4;
    auto* bgrx = static_cast<unsigned char*>(std::malloc(size));
    if (!bgrx) return 1;
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, UINT(info.bmHeight), bgrx, &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    FILE* f = rows == info.bmHeight ? std::fopen(path, "wb") : nullptr;
    if (f) {
        std::fprintf(f, "P6\n%ld %ld\n255\n", long(info.bmWidth), long(info.bmHeight));
        for (std::size_t i = 0; i < size; i += 4) {
            const unsigned char rgb[3] = {bgrx[i + 2], bgrx[i + 1], bgrx[i]};
            std::fwrite(rgb, 1, 3, f);
        }
    }
    std::free(bgrx);
    return f && std::fclose(f) == 0 ? 0 : 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    CoInitialize(nullptr);
    picture = loadSplash(instance);
    if (__argc == 3 && std::strcmp(__argv[1], "--dump") == 0) return dump(__argv[2]);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"SplashReference";
    RegisterClassExW(&wc);
    const int width = 452, height = 338;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    HWND w = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"Form4", WS_POPUP | WS_CLIPCHILDREN, x, y, width,
                             height, nullptr, nullptr, instance, nullptr);
    CreateWindowExW(0, L"BUTTON", L"Закрыть", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 280, 304, 81, 25, w,
                    reinterpret_cast<HMENU>(1), instance, nullptr);
    HWND start = CreateWindowExW(0, L"BUTTON", L"Начать", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 368, 304, 81, 25, w,
                                 reinterpret_cast<HMENU>(2), instance, nullptr);
    ShowWindow(w, SW_SHOW);
    SetFocus(start);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (picture) picture->Release();
    CoUninitialize();
    return 0;
}
