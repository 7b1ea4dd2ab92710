#include "runtime/qt/push_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "runtime/qt/binding.h"

namespace rt::qt {

void PushButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The focused button is the one the keyboard presses, and like a
    // dialog's default button it wears a black frame.
    if (hasFocus()) opt.features |= QStyleOptionButton::DefaultButton;
    p.drawControl(QStyle::CE_PushButton, opt);
}

namespace {

QWidget* makeButton(Control& c, QWidget* parent) {
    auto* b = new PushButton(parent);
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
