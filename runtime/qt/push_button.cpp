#include "runtime/qt/push_button.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "runtime/qt/binding.h"
#include "runtime/qt/input.h"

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

// Enter presses the focused button at once; Space when it is let go, after
// the button has shown itself pressed.
bool buttonKey(Control& c, QWidget* w, QKeyEvent* e, Input& input) {
    if (e->isAutoRepeat()) return false;
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && e->type() == QEvent::KeyPress) {
        input.pressFocused(c);
        return true;
    }
    if (e->key() == Qt::Key_Space && e->type() == QEvent::KeyRelease) {
        input.afterWidget(w, e, [&] { input.pressFocused(c); });
        return true;
    }
    return false;
}

}  // namespace

const Binding kPushButton{makeButton, showButton, buttonKey};

}  // namespace rt::qt
