#include "runtime/qt/label.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include "runtime/qt/binding.h"

namespace rt::qt {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// One paragraph (no line breaks in it) from `from` to `to` of `text`.
void wrapParagraph(const QString& text, int from, int to, const QFontMetricsF& fm, int width,
                   std::vector<std::pair<int, int>>& out) {
    const auto fits = [&](int a, int b) { return fm.horizontalAdvance(text.mid(a, b - a)) <= width + 0.01; };
    int i = from;
    do {
        // The longest run of whole words from i that fits.
        int end = -1;
        for (int j = i; j <= to; ++j) {
            const bool wordEnd = j == to || (isBlank(text[j]) && j > i && !isBlank(text[j - 1]));
            if (!wordEnd) continue;
            if (!fits(i, j)) break;
            end = j;
        }
        if (end < 0) {
            // Not even the first word fits: as many of its characters as do,
            // one at least, whole characters (not half a surrogate pair).
            int j = i;
            while (j < to && !isBlank(text[j])) {
                int k = j + 1;
                if (text[j].isHighSurrogate() && k < to) ++k;
                if (j > i && !fits(i, k)) break;
                j = k;
            }
            end = j;
        }
        out.emplace_back(i, end - i);
        i = end;
        // The blanks at a break are dropped.
        while (i < to && isBlank(text[i])) ++i;
    } while (i < to);
}

}  // namespace

std::vector<TextLine> wrapAtBlanks(const QString& text, const QFont& font, int width) {
    std::vector<std::pair<int, int>> spans;
    const QFontMetricsF fm(font);
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r')) continue;
        wrapParagraph(text, start, i, fm, width, spans);
        if (!end && text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    std::vector<TextLine> lines;
    qreal y = 0;
    for (const auto& [s, n] : spans) {
        y = std::ceil(y + fm.leading());
        lines.push_back({s, n, y});
        y += fm.ascent() + fm.descent();
    }
    return lines;
}

std::vector<TextLine> Label::linesOf(const QString& text) const {
    return wrapAtBlanks(text, font(), contentsRect().width());
}

void Label::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const QRect cr = contentsRect();
    const QString t = text();
    const int leading = int(std::ceil(QFontMetricsF(font()).leading()));
    const int flags = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine;
    for (const TextLine& line : linesOf(t)) {
        // The style draws each line (grey and etched when disabled), placed
        // where the layout put it: it adds the leading above a line itself.
        const int top = cr.top() + int(line.top) - leading;
        const QRect box(cr.left(), top, cr.width(), cr.bottom() + 1 - top);
        style()->drawItemText(&p, box, flags, palette(), isEnabled(), t.mid(line.start, line.length),
                              foregroundRole());
    }
}

// ---- the binding ----------------------------------------------------------------

namespace {

QWidget* makeLabel(Control& c, QWidget* parent) {
    const auto& d = c.design();
    auto* l = new Label(parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(hAlign(d.align) | Qt::AlignTop);
    if (d.border == Border::FixedSingle) {
        l->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        l->setLineWidth(1);
    }
    l->setAutoFillBackground(d.backStyle == BackStyle::Opaque);
    initShared(c, l, QPalette::Window);
    return l;
}

void showLabel(Control& c, QWidget* w, Prop p) {
    if (p != Prop::Caption) return showShared(c, w, p);
    static_cast<Label*>(w)->setText(qText(c.Caption()));
    nameForAccess(c, w);
}

}  // namespace

const Binding kLabel{makeLabel, showLabel};

}  // namespace rt::qt
