// One plan for every font a design asks for: which face is drawn, at which
// pixel size (for the bitmap face: which strike), and whether bold comes
// from a face of its own or from emboldening the regular one. Every host
// draws what the plan says, so that texts come out alike everywhere.
//
// The known facts behind it: the classic "MS Sans Serif" is a bitmap face
// with strikes at 11, 13 and 16 px (8.25, 9.75 and 12 pt), each with a bold
// twin; at any other size it is Tahoma, never the nearest strike (18 pt bold
// is 24 px Tahoma, not the 16 px strike). fonts-wine's Tahoma Bold is hardly
// heavier than its regular face, so bold Tahoma is the regular face
// emboldened, a twelfth of its size wider a character as the real bold is.
// On a screen of two (three...) device pixels a pixel the strike is drawn
// at that scale, each of its pixels a square block: what the classic desktop
// shows at 200 % of a program of its time, which does not scale itself (it
// is laid out at 96 dots an inch and every pixel of it doubled), so that
// every caption breaks into the same lines and every box keeps its size, only
// larger; the raster font mapper, too, grows a bitmap face only by whole
// multiples. At a scale between whole ones no such multiple fits: Tahoma
// stands in for the strike there, fitted to its line pitch and width.
// Without the classic faces, the machine's sans face.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/types.h"

namespace rt {

enum class Face : std::uint8_t {
    SansSerifStrike,  // the bitmap "MS Sans Serif" at one of its strikes
    Tahoma,           // the outline Tahoma
    TahomaAsStrike,   // Tahoma fitted to a strike's pitch and width
    Fallback,         // the machine's sans face
    Named,            // a face the classic set does not know, by its name
};

const char* toString(Face f);

struct FontPlan {
    Face face = Face::Fallback;
    std::string family;     // the face's name
    int pixelSize = 0;      // em height in logical pixels (a strike's size)
    bool boldFace = false;  // the face's own bold (the strike's bold twin, a real bold)
    bool embolden = false;  // the regular face drawn heavier
    int letterSpacing = 0;  // pixels added after each character
    // A strike's pixels, drawn as blocks of this many device pixels a side
    // (the screen's scale); 1 for every other face.
    int strikeScale = 1;
    friend bool operator==(const FontPlan&, const FontPlan&) = default;
};

// What the host's machine has, asked only when the plan needs to know (a
// host may load a face on the first question).
struct FaceSet {
    // Whether the bitmap face has a strike of this em size in this weight.
    std::function<bool(int pixels, bool bold)> hasStrike;
    std::function<bool()> hasTahoma;
    // Device pixels a logical pixel.
    double scale = 1;
};

inline constexpr const char* kSansSerifFace = "MS Sans Serif";
inline constexpr const char* kTahomaFace = "Tahoma";
inline constexpr const char* kFallbackFace = "DejaVu Sans";

// An empty name is the classic "MS Sans Serif"; no size is 8.25 pt.
FontPlan planFont(const FontSpec& spec, const FaceSet& faces);

}  // namespace rt
