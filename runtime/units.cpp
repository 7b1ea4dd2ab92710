/*
 * Converts between twips, pixels and points, rounding to whole pixels.
 */
#include "runtime/units.h"

#include <algorithm>
#include <cmath>

namespace rt {

int twipsToPixels(float twips) { return int(std::lround(twips / kTwipsPerPixel)); }

float pixelToTwips(double pixel) { return float((std::floor(pixel) + 0.5) * kTwipsPerPixel); }

// Zero or negative points count as 8.25, giving 11; tiny positive sizes still give 1.
int pointsToPixels(float points) { return std::max(1, int(std::lround((points > 0 ? points : 8.25f) * 4.0f / 3.0f))); }

}  // namespace rt
