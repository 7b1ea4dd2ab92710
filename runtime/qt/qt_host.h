// The Qt 6 Widgets host: real windows for the screens.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QFont>
#include <QObject>
#include <QPointer>

#include "runtime/beep_queue.h"
#include "runtime/handler_depth.h"
#include "runtime/host.h"
#include "runtime/runtime.h"
#include "runtime/tick_schedule.h"
#include "runtime/timer_queue.h"
#include "runtime/window_place.h"

class QMessageBox;
class QTimer;
class QWidget;

namespace rt::qt {

class FormWindow;
class Input;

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
    // A virtual clock for tools and tests that must land on the same tick
    // every run: from now on time stands still (at zero) unless
    // advanceVirtualClock moves it, and no platform timer is armed.
    void useVirtualClock();
    // Moves the virtual clock on by `by`, running every tick due meanwhile,
    // earliest deadline first, each through the same path as a platform
    // timer's. A tick that opens a box waits in it as it would anyway; a
    // call from inside the box's loop goes on with the time still owed
    // (VirtualClock).
    void advanceVirtualClock(std::chrono::nanoseconds by);

    // Views, for tests and tools.
    FormWindow* window(const Form& form) const;
    QWidget* widget(const Control& control) const;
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
    void focusChanged(Form& form, Control* focused) override;
    void showPressed(Control& button, bool down) override;
    float textWidth(const FontSpec& font, std::string_view text) override;

    // Every call into the forms layer goes through here: the windows of
    // unloaded screens are destroyed only once no handler is running any
    // more.
    void call(const std::function<void()>& fn);

private:
    struct View {
        FormWindow* window = nullptr;
        std::map<const Control*, QWidget*> widgets;
    };

    void placeWindow(Form& form, FormWindow* w);
    // What the window manager adds around a screen's client area.
    FrameMargins frameMargins(bool framed) const;
    void playNextBeep();
    void ringBell();

    std::unique_ptr<Input> input_;
    std::map<const Form*, View> views_;
    // A timer on the platform's clock: a single-shot QTimer armed for each
    // deadline of its schedule.
    struct Ticker {
        std::unique_ptr<QTimer> timer;
        TickSchedule schedule;
        bool running = false;
        unsigned long long started = 0;  // which came first, kept on a switch to the virtual clock
    };
    std::chrono::nanoseconds now() const;
    // A deadline has come: on to the next one, re-armed, then the tick.
    void fire(Ticker& t, Control& timer);

    std::map<const Control*, Ticker> timers_;
    std::function<std::chrono::nanoseconds()> clock_;
    bool virtualClock_ = false;
    unsigned long long starts_ = 0;
    VirtualClock virtual_;  // the timers on the virtual clock
    std::vector<std::pair<MessageBox*, QMessageBox*>> boxes_;
    // The fonts measured so far, by what the design asked for.
    std::vector<std::pair<FontSpec, QFont>> measured_;
    HandlerDepth depth_;
    BeepQueue beeps_;
    int beepsRequested_ = 0;
    QTimer* beepTimer_ = nullptr;
    std::function<void()> onQuit_;
    std::function<void()> bell_;
};

}  // namespace rt::qt
