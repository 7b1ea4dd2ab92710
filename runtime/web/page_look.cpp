#include "runtime/web/page_look.h"

#include "runtime/units.h"

namespace rt::web {

const FaceSet& pageFaces() {
    static const FaceSet faces{[](int pixels, bool) { return pixels == 11 || pixels == 13 || pixels == 16; },
                               [] { return true; }, true};
    return faces;
}

FontPlan planOf(const FontSpec& f) { return planFont(f, pageFaces()); }

FrameMargins pageFrame(const FormDesign& d) {
    if (d.border == FormBorder::None) return {};
    return {3, 3 + 19, 3, 3};
}

int captionRoom(const Control& c) {
    const int width = twipsToPixels(c.Width());
    switch (c.kind()) {
    case Kind::Label: return width - (c.design().border == Border::FixedSingle ? 4 : 0);
    case Kind::PushButton: return width - 4;
    case Kind::OptionButton: return width - 17;
    default: return 0;
    }
}

}  // namespace rt::web
