/*
 * Draws a group box by hand, an etched edge with the caption set into it, and connects it to its
 * control through kFrame. makeFrame creates the widget; showFrame handles a changed caption itself
 * and leaves other properties to showShared.
 */
#include "runtime/qt/frame.h"

#include <algorithm>

#include <QPainter>
#include <QStyle>

#include "runtime/qt/binding.h"
#include "runtime/qt/paint.h"

namespace rt::qt {

FrameBox::FrameBox(QWidget* parent) : QGroupBox(parent) { setAutoFillBackground(true); }

// About half the caption's height, so the edge meets the text near its middle: a font 13 pixels
// high gives 6 - 1 = 5.
int FrameBox::frameTop() const { return QFontMetrics(font()).height() / 2 - 1; }

void FrameBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawInBlocks(&painter, rect(), [&](QPainter* q) {
        QPainter& p = *q;
        const QPalette& pal = palette();
        // An etched edge: a dark line with a white one beside it, lowered by
        // half a line of the caption's font whether or not there is a caption.
        const QRect edge(0, frameTop(), width(), height() - frameTop());
        drawEtchedEdge(p, edge, pal);
        if (title().isEmpty()) return;
        const QRect text = titleRect();
        // Must come after the edge and before the text: it wipes a gap in the line, one pixel
        // wider than the caption on both sides.
        p.fillRect(text.adjusted(-1, 0, 1, 0), pal.color(QPalette::Window));
        style()->drawItemText(&p, text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextHideMnemonic, pal,
                              isEnabled(), title(), QPalette::WindowText);
    });
}

QRect FrameBox::titleRect() const {
    const QFontMetrics fm(font());
    // Long captions are cut to leave both margins: a frame 100 wide allows 86 pixels, and one
    // narrower than 14 allows 0, not a negative width.
    return QRect(kTitleLeft, 0, std::min(fm.horizontalAdvance(title()), std::max(0, width() - 2 * kTitleLeft)),
                 fm.height());
}

namespace {

QWidget* makeFrame(Control& c, QWidget* parent) {
    auto* f = new FrameBox(parent);
    initShared(c, f, QPalette::Window);
    return f;
}

void showFrame(Control& c, QWidget* w, Prop p) {
    if (p != Prop::Caption) return showShared(c, w, p);
    static_cast<FrameBox*>(w)->setTitle(qText(c.Caption()));
    nameForAccess(c, w);
}

}  // namespace

const Binding kFrame{makeFrame, showFrame};

}  // namespace rt::qt
