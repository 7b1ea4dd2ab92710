// The one route of Qt's input into the forms layer: the mouse over a
// screen's window and its controls, the keys of the focused control (each
// kind's binding says which), Tab and Shift+Tab, and the window manager's
// close.
#pragma once

#include <functional>
#include <map>

#include <QObject>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace rt {
class Control;
class Form;
}  // namespace rt

namespace rt::qt {

class QtHost;

class Input : public QObject {
    Q_OBJECT
public:
    explicit Input(QtHost& host);

    // A screen's window: its own mouse (control nullptr), its close, and
    // Tab while no control holds the focus.
    void watchWindow(QWidget* window, Form& form);
    // A control's widget and the widgets inside it.
    void watch(QWidget* widget, Control& control);
    // A screen's window has gone.
    void forget(const Form& form);

    // For the bindings' keys.
    void pressFocused(Control& control);
    // Selects the next (step > 0) or previous option of the group, and the
    // focus goes to the one the forms layer returns.
    void arrowKey(Control& option, int step);
    // Lets the widget handle `event` first (a button shows itself released),
    // then runs `then`.
    void afterWidget(QWidget* widget, QEvent* event, const std::function<void()>& then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Owner {
        Form* form = nullptr;
        Control* control = nullptr;  // nullptr: the window itself
        bool inner = false;          // a part of the control's widget (a scroll bar, a viewport)
    };
    bool mouse(QObject* watched, const Owner& who, QMouseEvent* e);
    void tab(const Owner& who, bool backwards);

    QtHost& host_;
    std::map<const QObject*, Owner> owners_;
    const QObject* pressed_ = nullptr;
};

}  // namespace rt::qt
