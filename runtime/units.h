// The layer's units as every host turns them into pixels: twips (15 to a
// logical pixel), logical pixels, and font points; and places and sizes in
// whole logical pixels.
#pragma once

#include "runtime/types.h"  // kTwipsPerPixel

namespace rt {

// Twips to whole logical pixels, to the nearest one.
int twipsToPixels(float twips);
// A place in logical pixels (a whole number names the pixel there) as twips
// for the layer's input: the centre of the pixel it falls in, so that a
// control drawn at twipsToPixels of its edges is hit exactly on its pixels.
float pixelToTwips(double pixel);
// A font's point size as a whole pixel size at 96 dots an inch (a point is
// 4/3 px); no size is the classic 8.25 pt.
int pointsToPixels(float points);

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
struct PixelPoint {
    int x = 0, y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

}  // namespace rt
