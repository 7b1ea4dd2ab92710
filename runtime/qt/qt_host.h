// The Qt 6 Widgets host: real windows for the screens.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>

#include "runtime/host.h"
#include "runtime/qt/tick_schedule.h"
#include "runtime/runtime.h"

class QMessageBox;
class QTimer;
class QWidget;

namespace rt::qt {

class FormWindow;

class QtHost : public QObject, public Host {
    Q_OBJECT
public:
    // Needs a QApplication. Sets the application up the way the screens
    // expect it (no quit when the last window closes).
    QtHost();
    ~QtHost() override;

    // Called when the last screen has gone; by default ends the event loop
    // with exit code 0.
    void setQuitHandler(std::function<void()> onQuit) { onQuit_ = std::move(onQuit); }
    // What rings for a beep; by default the desktop's bell.
    void setBell(std::function<void()> bell) { bell_ = std::move(bell); }
    // The clock the timers keep their deadlines on; by default the monotonic
    // clock. Tests give their own.
    void setClock(std::function<std::chrono::nanoseconds()> clock) { clock_ = std::move(clock); }

    // Views, for tests and tools.
    FormWindow* window(const Form& form) const;
    QWidget* widget(const Control& control) const;
    const Control* controlOf(const QObject* widget) const;
    std::vector<QMessageBox*> openBoxes() const;  // first opened first
    int beepsRequested() const { return beepsRequested_; }
    // How long a running timer waits for its next tick, in ms; -1 if stopped.
    int timerDelay(const Control& timer) const;

    // Host.
    void createView(Form& form) override;
    void showView(Form& form) override;
    void destroyView(Form& form) override;
    void controlChanged(Control& control, Prop prop) override;
    void startTimer(Control& timer) override;
    void stopTimer(Control& timer) override;
    void runMessageBox(MessageBox& box) override;
    void closeMessageBox(MessageBox& box) override;
    void beep() override;
    void quit() override;

    // From the widgets: calls into the forms layer. Windows of unloaded
    // screens are destroyed only once no handler is running any more.
    void fire(Form& form, Control* control, Event event);
    void select(Control& option);
    void requestClose(Form& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct View {
        FormWindow* window = nullptr;
        std::map<const Control*, QWidget*> widgets;
    };

    template <class Fn>
    void call(Fn&& fn);
    QWidget* makeWidget(Control& c, QWidget* parent);
    void applyAll(Control& c, QWidget* w);
    void watch(QWidget* w, const Control* c);
    void placeWindow(Form& form, FormWindow* w);
    void playNextBeep();

    std::map<const Form*, View> views_;
    std::map<const QObject*, const Control*> owners_;
    struct Ticker {
        std::unique_ptr<QTimer> timer;
        TickSchedule schedule;
    };
    std::chrono::nanoseconds now() const;

    std::map<const Control*, Ticker> timers_;
    std::function<std::chrono::nanoseconds()> clock_;
    std::vector<QPointer<FormWindow>> graveyard_;
    std::vector<std::pair<MessageBox*, QMessageBox*>> boxes_;
    const QObject* pressed_ = nullptr;
    bool applying_ = false;
    int depth_ = 0;
    int beepsRequested_ = 0;
    int beepsQueued_ = 0;
    QTimer* beepTimer_ = nullptr;
    std::function<void()> onQuit_;
    std::function<void()> bell_;
};

// Resolves a colour of the forms layer against the application's palette.
QColor toQColor(const Color& c);
// The font of a control, or of its screen when the control has none.
QFont fontOf(const Control& c);
QFont fontOf(const FormDesign& form);
// Twips to logical pixels.
int px(float twips);

}  // namespace rt::qt
