/*
 * Draws named pictures from the executable's resources onto a device context. A draw asks the
 * cache first; on a miss the name becomes a resource name, and the resource is loaded as a bitmap
 * or decoded through OLE. The cache keeps each bitmap for the life of the process, so callers
 * borrow it and must not delete it. The map has no lock: calls belong on one thread.
 */
#include "runtime/win32/pictures.h"

#include "runtime/win32/binding.h"

#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace rt::win32 {

namespace {

HBITMAP decodeWithOle(const void* data, DWORD size) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!mem) return nullptr;
    if (void* p = GlobalLock(mem)) {
        std::memcpy(p, data, size);
        GlobalUnlock(mem);
    }
    IStream* stream = nullptr;
    // TRUE hands the memory block to the stream, whose last Release frees it; only when no stream
    // was made is it freed here.
    if (FAILED(CreateStreamOnHGlobal(mem, TRUE, &stream))) {
        GlobalFree(mem);
        return nullptr;
    }
    IPicture* pic = nullptr;
    HBITMAP out = nullptr;
    if (SUCCEEDED(OleLoadPicture(stream, LONG(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&pic))) && pic) {
        OLE_HANDLE h = 0;
        // A copy of our own: the picture object owns its handle.
        if (SUCCEEDED(pic->get_Handle(&h)))
            out = static_cast<HBITMAP>(
                CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(h)), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        pic->Release();
    }
    stream->Release();
    return out;
}

Picture load(const std::string& name) {
    const std::wstring res = resourceName(name);
    HINSTANCE inst = GetModuleHandleW(nullptr);
    Picture p;
    if (res.size() > 4 && res.compare(res.size() - 4, 4, L"_BMP") == 0) {
        p.bitmap = static_cast<HBITMAP>(LoadImageW(inst, res.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    } else if (HRSRC r = FindResourceW(inst, res.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */)) {
        HGLOBAL g = LoadResource(inst, r);
        const void* data = g ? LockResource(g) : nullptr;
        if (data) p.bitmap = decodeWithOle(data, SizeofResource(inst, r));
    }
    if (p.bitmap) {
        BITMAP bm{};
        GetObjectW(p.bitmap, sizeof bm, &bm);
        p.width = bm.bmWidth;
        p.height = bm.bmHeight;
    }
    return p;
}

}  // namespace

std::wstring resourceName(const std::string& name) {
    std::wstring out;
    // Every dot turns into an underscore: "a.b.jpg" gives A_B_JPG. The cast matters because
    // toupper is undefined for negative char values.
    for (char ch : name) out += ch == '.' ? L'_' : wchar_t(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

const Picture* picture(const std::string& name) {
    static std::map<std::string, Picture> cache;
    auto it = cache.find(name);
    // A failed load is stored too, so a missing picture is looked up once. Map nodes don't move,
    // so pointers handed out earlier survive later insertions.
    if (it == cache.end()) it = cache.emplace(name, load(name)).first;
    return it->second.bitmap ? &it->second : nullptr;
}

void drawPicture(HDC dc, const std::string& name, const RECT& target, bool stretch) {
    const Picture* p = name.empty() ? nullptr : picture(name);
    if (!p) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, p->bitmap);
    const int w = target.right - target.left, h = target.bottom - target.top;
    // Its natural size is in the design's pixels: larger at a higher DPI.
    const int nw = scaled(p->width), nh = scaled(p->height);
    if (stretch && (w != p->width || h != p->height)) {
        SetStretchBltMode(dc, HALFTONE);
        // HALFTONE calls for the brush origin to be set again after the mode.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, target.left, target.top, w, h, mem, 0, 0, p->width, p->height, SRCCOPY);
    } else if (nw == p->width && nh == p->height) {
        BitBlt(dc, target.left, target.top, std::min(w, p->width), std::min(h, p->height), mem, 0, 0, SRCCOPY);
    } else {
        // Whole factors keep every pixel square and sharp; others are smoothed.
        SetStretchBltMode(dc, nw % p->width == 0 && nh % p->height == 0 ? COLORONCOLOR : HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        // With a picture 100 wide, nw 150 and a target 90 wide, sw is 90 and the source part is 90
        // * 100 / 150 = 60 columns, which keeps the scale at 1.5.
        const int sw = std::min(w, nw), sh = std::min(h, nh);
        // Cut at the target's edges: only the part of the picture that shows.
        StretchBlt(dc, target.left, target.top, sw, sh, mem, 0, 0, MulDiv(sw, p->width, nw), MulDiv(sh, p->height, nh),
                   SRCCOPY);
    }
    // The cached bitmap must leave this context, since a bitmap can be selected into only one at a
    // time.
    SelectObject(mem, old);
    DeleteDC(mem);
}

}  // namespace rt::win32
