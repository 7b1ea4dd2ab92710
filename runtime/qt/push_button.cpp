#include "runtime/qt/push_button.h"

#include <QPainter>

#include "runtime/look.h"
#include "runtime/qt/binding.h"
#include "runtime/qt/paint.h"

namespace rt::qt {

void PushButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawInBlocks(&painter, rect(), [&](QPainter* q) {
        // The focused button is the one the keyboard presses: the layer's
        // default button.
        const QRect room = toQRect(look::pushButtonLook(width(), height(), false, false).caption);
        // The layer's focus, whether or not the window has the keyboard now.
        drawPushButton(*q, *this, placeCaption(*this, control_, text(), width() - 4, room, Align::Center, true),
                       look::wearsDefaultFrame(control_), isDown());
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
