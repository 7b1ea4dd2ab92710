// The forms layer's centre: the screens of the program, the lifecycle of
// each, event dispatch, message boxes and the end of the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/form.h"
#include "runtime/host.h"
#include "runtime/random.h"

namespace rt {

class Runtime {
public:
    explicit Runtime(Host& host);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Host& host() const { return host_; }

    void add(Form& form);
    const std::vector<Form*>& forms() const { return forms_; }
    Form* find(std::string_view name) const;
    int loadedCount() const;
    // Set once the last screen has been unloaded.
    bool ended() const { return ended_; }

    void load(Form& form);
    void show(Form& form);
    void unload(Form& form);

    void messageBox(Form& owner, const std::string& text, int style, const std::string& title);
    // Boxes open now, first opened first.
    const std::vector<MessageBox*>& openBoxes() const { return boxes_; }
    void beep();
    float rnd() { return random_.next(); }

    // Entry points for hosts.
    // An event of a control (Click, MouseMove), or of the screen itself when
    // control is nullptr.
    void fire(Form& form, Control* control, Event event);
    void fire(Control& control, Event event) { fire(control.form(), &control, event); }
    // One tick of a timer; ignored unless its screen is loaded and it is on.
    void tick(Control& timer);
    // The user picked an option button: select it, then its Click.
    void userSelect(Control& option);
    // The window manager asked to close a screen's window.
    void closeRequested(Form& form);

    // How many handlers are running (nested through message boxes).
    int depth() const { return depth_; }

    // Called by controls.
    void changed(Control& control, Prop prop);
    void timerSwitched(Control& timer);

private:
    Host& host_;
    std::vector<Form*> forms_;
    std::vector<MessageBox*> boxes_;
    Random random_;
    int nextBoxId_ = 1;
    int depth_ = 0;
    bool ended_ = false;
};

}  // namespace rt
