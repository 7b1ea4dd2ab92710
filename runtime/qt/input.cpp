#include "runtime/qt/input.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "runtime/form.h"
#include "runtime/qt/binding.h"
#include "runtime/qt/qt_host.h"
#include "runtime/runtime.h"

namespace rt::qt {

Input::Input(QtHost& host) : host_(host) {}

void Input::watchWindow(QWidget* window, Form& form) {
    owners_[window] = Owner{&form, nullptr, false};
    window->installEventFilter(this);
    window->setMouseTracking(true);
}

void Input::watch(QWidget* widget, Control& control) {
    const auto add = [&](QWidget* w, bool inner) {
        owners_[w] = Owner{&control.form(), &control, inner};
        w->installEventFilter(this);
        w->setMouseTracking(true);
        // A move over a control is that control's alone.
        w->setAttribute(Qt::WA_NoMousePropagation);
    };
    add(widget, false);
    for (QWidget* inner : widget->findChildren<QWidget*>()) add(inner, true);
}

void Input::forget(const Form& form) {
    for (auto o = owners_.begin(); o != owners_.end();) {
        if (o->second.form != &form) {
            ++o;
            continue;
        }
        if (pressed_ == o->first) pressed_ = nullptr;
        o = owners_.erase(o);
    }
}

void Input::pressFocused(Control& control) {
    host_.call([&] { control.form().runtime().pressFocused(control); });
}

void Input::arrowKey(Control& option, int step) {
    Control* next = nullptr;
    host_.call([&] { next = option.form().runtime().arrowKey(option, step); });
    if (QWidget* w = next ? host_.widget(*next) : nullptr) w->setFocus(Qt::TabFocusReason);
}

void Input::afterWidget(QWidget* widget, QEvent* event, const std::function<void()>& then) {
    // QObject::event is public; the widget's own handlers run, not the filters.
    static_cast<QObject*>(widget)->event(event);
    then();
}

void Input::tab(const Owner& who, bool backwards) {
    QWidget* focused = QApplication::focusWidget();
    const auto it = owners_.find(focused);
    const Control* from = it != owners_.end() && it->second.form == who.form ? it->second.control : nullptr;
    if (Control* next = who.form->nextFocus(from, backwards))
        if (QWidget* w = host_.widget(*next)) w->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool Input::mouse(QObject* watched, const Owner& who, QMouseEvent* e) {
    Form& form = *who.form;
    Control* control = who.control;
    switch (e->type()) {
    case QEvent::MouseMove: host_.call([&] { form.runtime().mouseMove(form, control); }); return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // Qt's name for a quick second press: a press still
        if (e->button() == Qt::LeftButton) pressed_ = watched;
        return false;
    case QEvent::MouseButtonRelease: {
        // A click: pressed and let go on the same control.
        const bool wasPressed = pressed_ == watched;
        if (e->button() != Qt::LeftButton) return false;
        pressed_ = nullptr;
        auto* w = static_cast<QWidget*>(watched);
        if (!wasPressed || !w->rect().contains(e->position().toPoint())) return false;
        const auto click = [&] { host_.call([&] { form.runtime().click(form, control); }); };
        if (who.inner) {
            // The control's widget handles its parts' events itself.
            click();
            return false;
        }
        afterWidget(w, e, click);
        return true;
    }
    default: return false;
    }
}

bool Input::eventFilter(QObject* watched, QEvent* event) {
    const auto it = owners_.find(watched);
    if (it == owners_.end()) return false;
    const Owner who = it->second;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: return mouse(watched, who, static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && plain) {
            if (k->type() == QEvent::KeyPress)
                tab(who, k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (!who.control || who.inner) return false;
        const Binding& b = bindingOf(who.control->kind());
        return b.key && b.key(*who.control, static_cast<QWidget*>(watched), k, *this);
    }
    case QEvent::Close:
        if (who.control) return false;
        // The forms layer decides: the screen is unloaded, and the host
        // hides and later destroys this window.
        event->ignore();
        host_.call([&] { who.form->runtime().closeRequested(*who.form); });
        return true;
    default: return false;
    }
}

}  // namespace rt::qt
