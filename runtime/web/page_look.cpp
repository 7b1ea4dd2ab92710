/*
 * Turns the layer's looks and palette into what the page draws with: rooms for captions, SVG paths
 * for focus dots, and colours as JSON or CSS. captionPlan() and dotsPath() work in whole pixels
 * measured from the control's own corner or the given ring. hex() formats the colours for both
 * lookJson() and paletteCss(), so the two agree on the colours they share.
 */
#include "runtime/web/page_look.h"

#include <cstdio>

#include "runtime/look.h"
#include "runtime/palette.h"
#include "runtime/web/json.h"

namespace rt::web {

FaceSet pageFaces(double scale) {
    return FaceSet{[](int pixels, bool) { return pixels == 11 || pixels == 13 || pixels == 16; }, [] { return true; },
                   scale};
}

FrameMargins pageFrame(const FormDesign& d) { return d.border == FormBorder::None ? FrameMargins{} : kDialogFrame; }

std::optional<CaptionPlan> captionPlan(const Control& c) {
    // A label's inside its border, a push button's centred both ways (broken
    // inside its edges), an option button's beside its mark, a locked text
    // box's in its room.
    const int width = twipsToPixels(c.Width()), height = twipsToPixels(c.Height());
    const auto& d = c.design();
    switch (c.kind()) {
    case Kind::Label: {
        // A bordered label of 100 by 20 pixels gets the room 2, 2, 96, 16; without a border it
        // gets the whole 100 by 20.
        const int inset = d.border == Border::FixedSingle ? 2 : 0;
        const PixelRect room{inset, inset, width - 2 * inset, height - 2 * inset};
        return CaptionPlan{room, room.width, d.align, false};
    }
    case Kind::PushButton:
        return CaptionPlan{look::pushButtonLook(width, height, false, false).caption, width - 4, Align::Center, true};
    case Kind::OptionButton: {
        const PixelRect room = look::optionButtonLook(width, height).caption;
        return CaptionPlan{room, room.width, Align::Left, true};
    }
    case Kind::TextBox: {
        // What the user can edit gets no plan, so WebHost::linesOf() returns an empty string and
        // no placed lines are sent for it.
        if (!d.locked) return std::nullopt;
        const bool bar = d.multiLine && (d.scrollBars == ScrollBars::Vertical || d.scrollBars == ScrollBars::Both);
        PixelRect room = look::textBoxLook(width, height, bar).text;
        room.height = 0;
        return CaptionPlan{room, room.width, d.align, false};
    }
    default: return std::nullopt;
    }
}

std::string dotsPath(const PixelRect& ring) {
    std::string d;
    // A dot at 3, 4 adds "M3 4h1v1h-1z", a closed square of one pixel. A ring without width or
    // height gives an empty path.
    for (int y = ring.y; y < ring.y + ring.height; ++y)
        for (int x = ring.x; x < ring.x + ring.width; ++x)
            if (look::isFocusDot(ring, x, y)) d += "M" + std::to_string(x) + " " + std::to_string(y) + "h1v1h-1z";
    return d;
}

std::string hex(std::uint32_t rgb) {
    char buf[8];
    // The mask holds the text to seven characters, which with the ending null fill buf exactly.
    std::snprintf(buf, sizeof buf, "#%06x", unsigned(rgb & 0xFFFFFFu));
    return buf;
}

std::string lookJson() {
    Json j;
    j.open('{')
        .str("face", hex(classic::kFace))
        .str("light", hex(classic::kLight))
        .str("light3d", hex(classic::kLight3D))
        .str("dark", hex(classic::kDark))
        .str("shadow", hex(classic::kShadow))
        .str("window", hex(classic::kWindow))
        .str("highlight", hex(classic::kHighlight))
        .str("grayText", hex(classic::kGrayText))
        .str("focusOnFace", hex(look::focusDotColour(classic::kFace)));
    j.key("optionMark").open('[');
    for (const char* row : look::kOptionMark) j.item(row);
    j.close(']').close('}');
    return j.text();
}

std::string paletteCss() {
    return ":root{--face:" + hex(classic::kFace) + ";--light:" + hex(classic::kLight) +
           ";--light3d:" + hex(classic::kLight3D) + ";--dark:" + hex(classic::kDark) +
           ";--shadow:" + hex(classic::kShadow) + "}\n";
}

}  // namespace rt::web
