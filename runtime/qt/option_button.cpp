#include "runtime/qt/option_button.h"

#include <QAccessibleWidget>
#include <QKeyEvent>

#include "runtime/qt/binding.h"
#include "runtime/qt/input.h"

namespace rt::qt {

bool OptionButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void OptionButton::nextCheckState() {
    // The forms layer selects (Control::Selected), and the button shows it.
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
    auto* o = new OptionButton(parent);
    o->setAutoExclusive(false);
    o->setFocusPolicy(Qt::StrongFocus);
    initShared(c, o, QPalette::Window);
    return o;
}

void showOption(Control& c, QWidget* w, Prop p) {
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

// Space selects the focused button (when let go, as a click would); the
// arrow keys select the next or previous button of its group, and the focus
// goes with the selection.
bool optionKey(Control& c, QWidget* w, QKeyEvent* e, Input& input) {
    int step = 0;
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Down:
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Space:
        if (e->isAutoRepeat() || e->type() != QEvent::KeyRelease) return false;
        input.afterWidget(w, e, [&] { input.pressFocused(c); });
        return true;
    default: return false;
    }
    if (e->type() == QEvent::KeyPress) input.arrowKey(c, step);
    return true;
}

}  // namespace

QAccessibleInterface* optionAccess(const QString&, QObject* object) {
    if (auto* o = qobject_cast<OptionButton*>(object)) return new AccessibleOption(o);
    return nullptr;
}

const Binding kOptionButton{makeOption, showOption, optionKey};

}  // namespace rt::qt
