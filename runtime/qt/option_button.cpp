/*
 * Draws an option button to the forms layer's look and ties it to its Control through
 * kOptionButton. The binding's first function makes the widget, and its second copies one property
 * at a time from the Control to it; a click does not flip the check by itself. Painting reads the
 * checked, enabled and pressed state from the widget, but focus from the form.
 */
#include "runtime/qt/option_button.h"

#include <QAccessibleWidget>
#include <QPainter>

#include "runtime/form.h"
#include "runtime/look.h"
#include "runtime/qt/binding.h"
#include "runtime/qt/paint.h"

namespace rt::qt {

bool OptionButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void OptionButton::nextCheckState() {
    // The forms layer selects (Control::Selected), and the button shows it.
}

void OptionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawInBlocks(&painter, rect(), [&](QPainter* q) {
        QPainter& p = *q;
        const QPalette& pal = palette();
        const look::OptionButtonLook o = look::optionButtonLook(width(), height());
        if (autoFillBackground()) p.fillRect(rect(), pal.color(QPalette::Window));
        drawOptionMark(p, QPoint(o.mark.x, o.mark.y), pal, isChecked(), isEnabled(), isDown());
        const QRect room = toQRect(o.caption);
        const PlacedLines lines = placeCaption(*this, control_, text(), room.width(), room, Align::Left, true);
        drawLines(p, *this, lines, isEnabled(), QPalette::WindowText);
        // Focus is the form's, not Qt's hasFocus(). The ring is fitted to the placed lines, so
        // placeCaption has to come first.
        if (control_.form().focused() == &control_)
            drawFocusRing(p, look::optionFocus(lines.box(), width(), height()), pal.color(QPalette::Window));
    });
}

namespace {

class AccessibleOption : public QAccessibleWidget {
public:
    explicit AccessibleOption(OptionButton* b) : QAccessibleWidget(b, QAccessible::RadioButton) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<OptionButton*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<OptionButton*>(widget())->isChecked();
        return s;
    }
};

QWidget* makeOption(Control& c, QWidget* parent) {
    auto* o = new OptionButton(c, parent);
    // With auto-exclusivity on, Qt would uncheck siblings under the same parent by itself and
    // refuse setChecked(false) on the checked one, so showOption could not clear a selection.
    o->setAutoExclusive(false);
    o->setFocusPolicy(Qt::StrongFocus);
    initShared(c, o, QPalette::Window);
    return o;
}

void showOption(Control& c, QWidget* w, Prop p) {
    // The cast is unchecked: `w` must be a widget from makeOption.
    auto* o = static_cast<OptionButton*>(w);
    switch (p) {
    case Prop::Caption:
        o->setText(qText(c.Caption()));
        nameForAccess(c, w);
        break;
    case Prop::Selected: o->setChecked(c.Selected()); break;
    default: showShared(c, w, p); break;
    }
}

}  // namespace

// Null for any other object lets Qt go on to its next accessibility factory.
QAccessibleInterface* optionAccess(const QString&, QObject* object) {
    if (auto* o = qobject_cast<OptionButton*>(object)) return new AccessibleOption(o);
    return nullptr;
}

const Binding kOptionButton{makeOption, showOption};

}  // namespace rt::qt
