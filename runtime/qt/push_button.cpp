#include "runtime/qt/push_button.h"

#include <QPainter>

#include "runtime/look.h"
#include "runtime/qt/binding.h"
#include "runtime/qt/paint.h"

namespace rt::qt {

void PushButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawInBlocks(&painter, rect(), [&](QPainter* q) {
        QPainter& p = *q;
        const QPalette& pal = palette();
        // The focused button is the one the keyboard presses: the layer's
        // default button.
        const look::PushButtonLook b = look::pushButtonLook(width(), height(), hasFocus(), isDown());
        p.fillRect(rect(), pal.color(QPalette::Button));
        if (b.defaultFrame) drawRing(p, rect(), pal.color(QPalette::Shadow));
        if (isDown()) {
            // Pressed: a flat dark edge inside the frame.
            drawRing(p, toQRect(b.edge), pal.color(QPalette::Dark));
        } else {
            drawRaisedEdge(p, toQRect(b.edge), pal);
        }
        const PlacedLines lines =
            placeCaption(*this, control_, text(), width() - 4, toQRect(b.caption), Align::Center, true);
        drawLines(p, *this, lines, isEnabled(), QPalette::ButtonText);
        if (b.focus.width > 0) drawFocusRing(p, b.focus, pal.color(QPalette::Button));
    });
}

namespace {

QWidget* makeButton(Control& c, QWidget* parent) {
    auto* b = new PushButton(c, parent);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    initShared(c, b, QPalette::Button);
    return b;
}

void showButton(Control& c, QWidget* w, Prop p) {
    if (p != Prop::Caption) return showShared(c, w, p);
    static_cast<PushButton*>(w)->setText(qText(c.Caption()));
    nameForAccess(c, w);
}

}  // namespace

const Binding kPushButton{makeButton, showButton};

}  // namespace rt::qt
