// Pictures of the program's assets, from the executable's resources: a
// design's "name.ext" is the resource NAME_EXT. Bitmaps load with
// LoadImageW; the JPEG decodes through OLE's picture object.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace rt::win32 {

struct Picture {
    HBITMAP bitmap = nullptr;
    int width = 0, height = 0;
};

// The picture, loaded once; nullptr when the executable has none by that name.
const Picture* picture(const std::string& name);
// The resource name of a design's picture.
std::wstring resourceName(const std::string& name);
// Draws it stretched to `target`, or at natural size from its top-left
// corner, cut at its edges.
void drawPicture(HDC dc, const std::string& name, const RECT& target, bool stretch);

}  // namespace rt::win32
