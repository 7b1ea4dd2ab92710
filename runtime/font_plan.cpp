/*
 * Picks a face from the font's name, its pixel size and what the host reports. The classic name
 * goes through its choices in order: a strike at a whole scale, fitted Tahoma, plain Tahoma, the
 * fallback. The host's questions are asked only on the branch that needs the answer.
 */
#include "runtime/font_plan.h"

#include <algorithm>
#include <cmath>

#include "runtime/units.h"

namespace rt {

const char* toString(Face f) {
    switch (f) {
    case Face::SansSerifStrike: return "SansSerifStrike";
    case Face::Tahoma: return "Tahoma";
    case Face::TahomaAsStrike: return "TahomaAsStrike";
    case Face::Fallback: return "Fallback";
    case Face::Named: return "Named";
    }
    return "?";
}

namespace {

FontPlan tahoma(int pixels, bool bold) {
    FontPlan p{Face::Tahoma, kTahomaFace, pixels};
    if (bold) {
        p.embolden = true;
        // Integer division: 24 px gives 2, while 11 px gives 0 and is raised to 1.
        p.letterSpacing = std::max(1, pixels / 12);
    }
    return p;
}

FontPlan fallback(int pixels, bool bold) { return FontPlan{Face::Fallback, kFallbackFace, pixels, bold}; }

// A question the host left unset counts as a no.
bool has(const std::function<bool()>& f) { return f && f(); }

}  // namespace

FontPlan planFont(const FontSpec& spec, const FaceSet& faces) {
    const std::string name = spec.name.empty() ? kSansSerifFace : spec.name;
    const int pixels = pointsToPixels(spec.size);
    if (name == kSansSerifFace) {
        if (faces.hasStrike && faces.hasStrike(pixels, spec.bold)) {
            const double whole = std::round(faces.scale);
            // A scale of 2 passes and doubles the strike; 1.5 rounds to 2, misses it by 0.5 and
            // goes on to Tahoma.
            if (whole >= 1 && std::abs(faces.scale - whole) < 1e-6) {
                FontPlan p{Face::SansSerifStrike, kSansSerifFace, pixels, spec.bold};
                p.strikeScale = int(whole);
                return p;
            }
            if (has(faces.hasTahoma)) {
                // Emboldened as Tahoma's bold is; fitted to the strike, so no
                // spacing of its own.
                return FontPlan{Face::TahomaAsStrike, kTahomaFace, pixels, false, spec.bold};
            }
        }
        // Also reached when there is a strike but the scale is fractional and Tahoma is absent,
        // which ends in the fallback.
        return has(faces.hasTahoma) ? tahoma(pixels, spec.bold) : fallback(pixels, spec.bold);
    }
    if (name == kTahomaFace) return has(faces.hasTahoma) ? tahoma(pixels, spec.bold) : fallback(pixels, spec.bold);
    return FontPlan{Face::Named, name, pixels, spec.bold};
}

}  // namespace rt
