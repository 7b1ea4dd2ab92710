// The one route of Qt's input into the forms layer: the pointer over a
// screen's window and its controls, reported at its place in the window;
// the keys that the layer gives a meaning to; and the window manager's
// close. The rules (what is hit, what a click is, the focus, the keys) are
// the layer's.
#pragma once

#include <map>
#include <set>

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

    // A screen's window: the pointer over it, its keys, its close.
    void watchWindow(QWidget* window, Form& form);
    // A control's widget and the widgets inside it.
    void watch(QWidget* widget, Control& control);
    // A screen's window has gone.
    void forget(const Form& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Owner {
        Form* form = nullptr;
        QWidget* window = nullptr;  // the screen's window
        bool inner = false;         // a part of a control's widget (a scroll bar, a viewport)
        bool control = false;       // a control's widget, not the window
    };
    bool mouse(QWidget* watched, const Owner& who, QMouseEvent* e);
    bool key(const Owner& who, QKeyEvent* e);

    QtHost& host_;
    std::map<const QObject*, Owner> owners_;
    // The keys down now on each screen's window, by their native code: with
    // the server's detectable auto-repeat a held key comes as presses alone,
    // which Qt does not mark as repeats. A window's keys go with the window,
    // as their releases may never arrive (a press that closed it).
    std::map<const QWidget*, std::set<quint32>> held_;
};

}  // namespace rt::qt
