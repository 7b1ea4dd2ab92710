// The Win32 host: the screens as real windows of the Windows API alone
// (user32, gdi32, comctl32; the splash picture through OLE).
//
// Push buttons, option buttons, text boxes and progress bars are native
// child windows; labels, frames, shapes, lines, images and picture boxes are
// drawn on their screen, back to front in table order. The mouse and the
// keys, on a screen or on a native control, go to the forms layer's raw
// input, which decides what they mean; the host shows the focus and the
// pressed look where the layer says. Timers are SetTimer timers armed from
// the layer's tick schedule, which keep ticking inside the nested loop of
// MessageBoxW. Everything is laid out at the screen's DPI.
//
// By subject: win32_host.cpp set-up and lookups, screens.cpp the screens'
// windows, input.cpp the mouse, keys and focus, drawing.cpp a screen's
// picture, boxes.cpp message boxes, timers.cpp timers and the beep; each
// kind's binding (binding.h) in native_controls.cpp or drawn_controls.cpp.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The forms layer has a MessageBox of its own; the API is called by its
// wide name.
#undef MessageBox

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "runtime/beep_queue.h"
#include "runtime/handler_depth.h"
#include "runtime/host.h"
#include "runtime/runtime.h"
#include "runtime/tick_schedule.h"
#include "runtime/timer_queue.h"
#include "runtime/win32/binding.h"
#include "runtime/win32/drawing.h"

namespace rt::win32 {

class Win32Host : public Host {
public:
    explicit Win32Host(HINSTANCE instance = GetModuleHandleW(nullptr));
    ~Win32Host() override;
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    // The message loop until quit(); the exit code.
    int run();
    // Called when the last screen has gone; by default ends run() with 0.
    void setQuitHandler(std::function<void()> onQuit) { onQuit_ = std::move(onQuit); }
    // What rings for a beep; by default MessageBeep.
    void setBell(std::function<void()> bell) { bell_ = std::move(bell); }
    // A virtual clock for tests that must land on the same tick every run:
    // while it is on, time stands still (at zero when it was turned on)
    // unless advanceVirtualClock moves it, and neither the timers nor the
    // beeps' spacing arm a platform timer. Turned off, the running timers
    // start over on the real clock.
    void useVirtualClock(bool on = true);
    // Moves the virtual clock on by `by`, running every tick and spacing due
    // meanwhile in the layer's timer order (runtime/timer_queue.h), each tick
    // through the same path as a platform timer's. A tick that opens a box
    // waits in it as it would anyway.
    void advanceVirtualClock(std::chrono::nanoseconds by);

    // Views, for tests and tools.
    HWND window(const Form& form) const;
    // The native window of a control; nullptr for the kinds drawn on the
    // screen and for timers.
    HWND handle(const Control& control) const;
    // A control's box in its screen's client pixels.
    RECT controlRect(const Control& control) const;
    // The control that holds the keyboard focus on a screen.
    Control* focused(const Form& form) const;
    std::vector<HWND> openBoxes() const;  // first opened first
    HWND boxWindow(const MessageBox& box) const;
    int beepsRequested() const { return beepsRequested_; }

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

private:
    struct View {
        Form* form = nullptr;
        HWND hwnd = nullptr;
        std::map<const Control*, HWND> children;
    };
    struct Timer {
        Control* control;
        TickSchedule schedule;
        bool running = false;
        unsigned long long started = 0;  // the order of starting, kept when the clock changes
    };
    struct Box {
        MessageBox* box;
        HWND hwnd;
    };

    static LRESULT CALLBACK formProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK childProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK serviceProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK cbtProc(int, WPARAM, LPARAM);

    LRESULT onForm(View& v, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    // The input among a screen's messages: true when handled, with `result`.
    bool onFormInput(View& v, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    LRESULT onChild(View& v, Control& c, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    // The picture of a native control the host draws itself (painted_controls.cpp):
    // true when `msg` was that, with `result`.
    bool paintChild(const Control& c, HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    LRESULT onService(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    // Every call into the forms layer: a handler runs under it.
    void call(const std::function<void()>& fn) { depth_.call(fn); }
    View* viewOf(HWND formWindow);
    View* viewOf(const Form& form);
    const View* viewOf(const Form& form) const;
    Control* controlOf(const View& v, HWND child) const;

    HWND makeChild(View& v, Control& c);
    void place(View& v, Control& c);
    void refreshTree(View& v, Control& c);
    void placeWindow(View& v);
    SIZE frameSize(const View& v) const;
    // The keyboard focus where the layer has it.
    void showFocus(View& v);
    // A mouse message at a point of the screen's client area into the
    // layer; `capture` takes the mouse while the button is held (nullptr:
    // a window that captures it itself). True when it was one.
    bool pointer(Form& form, HWND capture, UINT msg, POINT client);
    // A key message into the layer; true when the layer took it.
    bool keyboard(Form& form, UINT msg, WPARAM wp, LPARAM lp);
    void paint(View& v, HDC dc);
    void paintContainer(View& v, HDC dc, const Control* container);
    void reap();
    void ringNext();
    void ring();
    TickSchedule::Time now() const;
    // A timer's deadline has come on the real clock: on to the next one,
    // re-armed, then the tick.
    void fire(UINT_PTR id);

    HINSTANCE instance_;
    HWND service_ = nullptr;  // timers, deferred work
    HWND owner_ = nullptr;    // hidden owner: screens without a taskbar button
    HHOOK cbt_ = nullptr;
    HICON iconBig_ = nullptr, iconSmall_ = nullptr;
    std::map<const Form*, View> views_;
    std::map<HWND, Form*> windows_;
    std::map<UINT_PTR, Timer> timers_;
    std::map<const Control*, UINT_PTR> timerIds_;
    UINT_PTR nextTimer_ = 100;
    unsigned long long starts_ = 0;
    bool virtualClock_ = false;
    VirtualClock virtual_;  // the timers and the beeps' spacing, on the virtual clock
    std::vector<HWND> graveyard_;
    std::vector<Box> boxes_;
    MessageBox* opening_ = nullptr;  // the box MessageBoxW is creating
    Gdi gdi_;
    bool applying_ = false;
    bool keyTaken_ = false;  // the layer took the last key down
    HandlerDepth depth_;
    bool reapPosted_ = false;
    int beepsRequested_ = 0;
    BeepQueue beeps_;
    std::function<void()> onQuit_;
    std::function<void()> bell_;
};

}  // namespace rt::win32
