// What the forms layer needs from a host: windows for screens, a clock for
// timers, message boxes with a nested event loop, and the beep.
#pragma once

#include <string>

#include "runtime/control.h"

namespace rt {

class Form;

struct MessageBox {
    int id = 0;
    Form* owner = nullptr;  // the screen whose handler opened it
    std::string text;
    int style = 0;  // 16 stop, 32 question, 48 exclamation, 64 information
    std::string title;
    bool dismissed = false;
};

class Host {
public:
    virtual ~Host() = default;

    // A screen was created; build its window hidden.
    virtual void createView(Form& form) = 0;
    virtual void showView(Form& form) = 0;
    // A screen was unloaded; its window must go (the host may defer the
    // actual destruction until no handler is running).
    virtual void destroyView(Form& form) = 0;
    virtual void controlChanged(Control& control, Prop prop) = 0;

    // Start ticking every control.Interval() ms from now, or stop.
    virtual void startTimer(Control& timer) = 0;
    virtual void stopTimer(Control& timer) = 0;

    // Shows a modal box and returns when it is dismissed; timers keep ticking
    // meanwhile, in a nested loop.
    virtual void runMessageBox(MessageBox& box) = 0;
    // Closes an open box as if dismissed; its runMessageBox returns once
    // every box opened after it has returned too.
    virtual void closeMessageBox(MessageBox& box) = 0;

    virtual void beep() = 0;
    // No screen is loaded any more: end the program.
    virtual void quit() = 0;
};

}  // namespace rt
