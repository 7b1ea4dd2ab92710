/*
 * Decides what a key does to a message box and where the box's parts lie. The layout runs from the
 * inside out: the icon fixes where the text starts, the room left breaks the lines, and the lines
 * with the title then give the box its size.
 */
#include "runtime/box_layout.h"

#include <algorithm>
#include <cmath>

namespace rt {

// Repeats are dropped first, so a held key can't dismiss. Space acts on release, and only after a
// press noted in okPressed.
BoxKey boxKey(Key key, bool down, bool repeat, bool okPressed) {
    if (repeat) return BoxKey::Nothing;
    if (down && (key == Key::Enter || key == Key::Escape)) return BoxKey::Dismiss;
    if (key == Key::Space) return down ? BoxKey::PressOk : okPressed ? BoxKey::Dismiss : BoxKey::Nothing;
    return BoxKey::Nothing;
}

BoxLayout layoutMessageBox(std::string_view text, BoxIcon icon, const MeasureText& measure, int lineHeight,
                           int titleWidth, int workAreaWidth) {
    using M = BoxMetrics;
    BoxLayout b;
    const bool hasIcon = icon != BoxIcon::None;
    const int textX = M::kMargin + (hasIcon ? M::kIcon + M::kIconGap : 0);
    const int maxWidth = std::max(M::kButtonWidth + 2 * M::kMargin, std::min(workAreaWidth / 2, M::kMaxWidth));
    const int textLimit = std::max(1, maxWidth - textX - M::kMargin);
    b.lines = breakLines(text, float(textLimit), measure);
    int textWidth = 0;
    // Widths round up so that no line is cut, less 0.01 for float noise: 120.005 gives 120, not
    // 121.
    for (const LineSpan& l : b.lines)
        textWidth = std::max(textWidth, int(std::ceil(measure(text.substr(l.start, l.length)) - 0.01f)));
    const int textHeight = int(b.lines.size()) * lineHeight;
    const int iconHeight = hasIcon ? M::kIcon : 0;
    const int contents = std::max(textHeight, iconHeight);

    // A long title may widen the box beyond maxWidth, though the text was already broken to the
    // narrower limit.
    b.width = std::max({textX + textWidth + M::kMargin, M::kButtonWidth + 2 * M::kMargin,
                        std::min(titleWidth + M::kTitleRoom, std::max(workAreaWidth, maxWidth))});
    if (hasIcon) b.icon = {M::kMargin, M::kMargin, M::kIcon, M::kIcon};
    // A text shorter than the icon sits level with its middle.
    b.text = {textX, M::kMargin + (contents - textHeight) / 2, textWidth, textHeight};
    const int buttonTop = M::kMargin + contents + M::kButtonGap;
    b.button = {(b.width - M::kButtonWidth) / 2, buttonTop, M::kButtonWidth, M::kButtonHeight};
    b.height = buttonTop + M::kButtonHeight + M::kMargin;
    return b;
}

}  // namespace rt
