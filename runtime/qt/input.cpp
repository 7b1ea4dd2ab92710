#include "runtime/qt/input.h"

#include <QCloseEvent>
#include <QInputDevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "runtime/form.h"
#include "runtime/qt/qt_host.h"
#include "runtime/runtime.h"
#include "runtime/units.h"

namespace rt::qt {

Input::Input(QtHost& host) : host_(host) {}

void Input::watchWindow(QWidget* window, Form& form) {
    owners_[window] = Owner{&form, window, false, false};
    window->installEventFilter(this);
    window->setMouseTracking(true);
}

void Input::watch(QWidget* widget, Control& control) {
    QWidget* window = widget->window();
    const auto add = [&](QWidget* w, bool inner) {
        owners_[w] = Owner{&control.form(), window, inner, true};
        w->installEventFilter(this);
        w->setMouseTracking(true);
        // Each event is reported once, from the widget Qt gave it to.
        w->setAttribute(Qt::WA_NoMousePropagation);
    };
    add(widget, false);
    for (QWidget* inner : widget->findChildren<QWidget*>()) add(inner, true);
}

void Input::forget(const Form& form) {
    for (auto o = owners_.begin(); o != owners_.end();) {
        if (o->second.form == &form) {
            // Its keys' releases go to a window that is gone.
            held_.erase(o->second.window);
            o = owners_.erase(o);
        } else {
            ++o;
        }
    }
}

namespace {

Key keyOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    default: return Key::Other;
    }
}

// Which pointer a mouse event comes from: Qt gives the press and release
// that it makes of a touch (or a tablet's pen) the device they came from.
Pointer pointerOf(const QMouseEvent* e) {
    switch (e->deviceType()) {
    case QInputDevice::DeviceType::TouchScreen: return Pointer::Touch;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush: return Pointer::Pen;
    default:
        // The move Qt makes of its own to where a finger comes down, before
        // the press: the finger's, which the layer hears with the press.
        return e->source() == Qt::MouseEventSynthesizedByQt ? Pointer::Touch : Pointer::Mouse;
    }
}

// QObject::event is public; the widget's own handlers run, not the filters.
void letWidgetHandle(QWidget* widget, QEvent* event) { static_cast<QObject*>(widget)->event(event); }

}  // namespace

bool Input::mouse(QWidget* watched, const Owner& who, QMouseEvent* e) {
    Form& form = *who.form;
    Runtime& rt = form.runtime();
    // The place in the screen's client area, whichever widget Qt gave it to.
    const QPointF at =
        watched == who.window ? e->position() : QPointF(watched->mapTo(who.window, QPoint(0, 0))) + e->position();
    const float x = pixelToTwips(at.x()), y = pixelToTwips(at.y());
    const Pointer kind = pointerOf(e);
    switch (e->type()) {
    case QEvent::MouseMove: host_.call([&] { rt.pointerMoved(form, x, y, kind); }); return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // Qt's name for a quick second press: a press still
        if (e->button() == Qt::LeftButton) host_.call([&] { rt.pointerPressed(form, x, y, kind); });
        return false;
    case QEvent::MouseButtonRelease: {
        if (e->button() != Qt::LeftButton) return false;
        const auto release = [&] { host_.call([&] { rt.pointerReleased(form, x, y); }); };
        if (who.inner || !who.control) {
            // A part's events are its control's widget's own business.
            release();
            return false;
        }
        // The widget lets go first (a button shows itself released), then
        // the layer's click may open a box.
        letWidgetHandle(watched, e);
        release();
        return true;
    }
    default: return false;
    }
}

bool Input::key(const Owner& who, QKeyEvent* e) {
    const Key k = keyOf(e);
    if (k == Key::Other) return false;
    Form& form = *who.form;
    const Qt::KeyboardModifiers m = e->modifiers();
    const Modifiers mods{(m & Qt::ShiftModifier) || e->key() == Qt::Key_Backtab, bool(m & Qt::ControlModifier),
                         bool(m & Qt::AltModifier), bool(m & Qt::MetaModifier)};
    bool taken = false;
    const quint32 code = e->nativeScanCode() ? e->nativeScanCode() : quint32(e->key());
    if (e->type() == QEvent::KeyPress) {
        // A press of a key that is down already is the platform repeating it.
        const bool repeat = e->isAutoRepeat() || !held_[who.window].insert(code).second;
        host_.call([&] { taken = form.runtime().keyDown(form, k, mods, repeat); });
    } else if (e->isAutoRepeat()) {
        // X11 without detectable auto-repeat repeats a held key as release
        // and press pairs: the key is still down, and the release goes where
        // its press went.
        taken = form.runtime().takesKey(form, k, mods, false);
    } else {
        held_[who.window].erase(code);
        host_.call([&] { taken = form.runtime().keyUp(form, k, mods); });
    }
    return taken;
}

bool Input::eventFilter(QObject* watched, QEvent* event) {
    const auto it = owners_.find(watched);
    if (it == owners_.end()) return false;
    const Owner who = it->second;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return mouse(static_cast<QWidget*>(watched), who, static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return key(who, static_cast<QKeyEvent*>(event));
    case QEvent::WindowDeactivate:
        // The keys' releases go elsewhere now (a box, another window): a
        // key pressed here later is pressed anew.
        held_.erase(who.window);
        return false;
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
