/*
 * Shows a control's caption in the lines that the forms layer breaks it into, instead of letting
 * QLabel wrap it. The binding at the end makes the widget and passes property changes on to it,
 * and painting then places the caption afresh from the control's design and the widget's current
 * text. Code that needs the lines themselves gets them as character ranges with tops, through the
 * control's runtime or, without a control, by measuring with a font directly.
 */
#include "runtime/qt/label.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include "runtime/form.h"
#include "runtime/qt/binding.h"
#include "runtime/qt/paint.h"
#include "runtime/runtime.h"
#include "runtime/text_layout.h"

namespace rt::qt {

namespace {

// The layer's lines, from bytes of the UTF-8 caption to characters of the
// QString, each placed below the one before.
std::vector<TextLine> placed(const std::string& utf8, const std::vector<LineSpan>& spans, const QFontMetricsF& fm) {
    std::vector<TextLine> lines;
    qreal y = 0;
    for (const LineSpan& s : spans) {
        // Bytes and characters differ outside ASCII, so the text before the span is decoded and
        // counted: in "Да нет" the last word starts at byte 5 but at character 3.
        const int start = int(QString::fromUtf8(utf8.data(), qsizetype(s.start)).size());
        const int length = int(QString::fromUtf8(utf8.data() + s.start, qsizetype(s.length)).size());
        // With a leading of 0.5 and a height of 13.2, the first top is ceil(0.5) = 1 and the
        // second is ceil(14.2 + 0.5) = 15.
        y = std::ceil(y + fm.leading());
        lines.push_back({start, length, y});
        y += fm.ascent() + fm.descent();
    }
    return lines;
}

}  // namespace

std::vector<TextLine> wrapAtBlanks(const QString& text, const QFont& font, int width) {
    const std::string utf8 = text.toStdString();
    const QFontMetricsF fm(font);
    const auto spans = breakLines(utf8, float(width), [&](std::string_view piece) {
        return float(fm.horizontalAdvance(QString::fromUtf8(piece.data(), qsizetype(piece.size()))));
    });
    return placed(utf8, spans, fm);
}

std::vector<TextLine> Label::linesOf(const QString& text) const {
    if (!control_) return wrapAtBlanks(text, font(), contentsRect().width());
    const std::string utf8 = text.toStdString();
    const auto spans = control_->form().runtime().captionLines(*control_, utf8, float(contentsRect().width()));
    return placed(utf8, spans, QFontMetricsF(font()));
}

void Label::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawInBlocks(&painter, rect(), [&](QPainter* q) {
        QPainter& p = *q;
        // QLabel's own painting is not called, so background, edge and caption are all drawn here,
        // in that order.
        if (autoFillBackground()) p.fillRect(rect(), palette().color(backgroundRole()));
        if (frameShape() == QFrame::WinPanel) drawSunkenEdge(p, rect(), palette());
        if (!control_) return;
        const QRect cr = contentsRect();
        const Align align = control_->design().align;
        const PlacedLines lines = placeCaption(*this, *control_, text(), cr.width(), cr, align, false);
        drawLines(p, *this, lines, isEnabled(), foregroundRole());
    });
}

// ---- the binding ----------------------------------------------------------------

namespace {

QWidget* makeLabel(Control& c, QWidget* parent) {
    const auto& d = c.design();
    auto* l = new Label(parent);
    l->setControl(&c);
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
    // A caption also renews the accessible name, which would otherwise keep the old text.
    if (p != Prop::Caption) return showShared(c, w, p);
    static_cast<Label*>(w)->setText(qText(c.Caption()));
    nameForAccess(c, w);
}

}  // namespace

const Binding kLabel{makeLabel, showLabel};

}  // namespace rt::qt
