// The forms layer's centre: the screens of the program, the lifecycle of
// each, event dispatch, message boxes and the end of the program.
#pragma once

#include <cstddef>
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
    // Each open box is a nested event loop on the one stack. Beyond this many
    // the runtime opens no further box and delivers no timer tick (a tick is
    // what would open one) until a box closes; far below any stack's limit.
    static constexpr std::size_t kMaxOpenBoxes = 500;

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

    // Entry points for hosts. The rules every host shares live here: no
    // input reaches a screen while a box is open (boxes are modal), a
    // disabled control swallows the mouse, and an option button is selected
    // before its Click.

    // The pointer moved over a control (nullptr: the screen itself), the one
    // under it as the host's own routing or hitTest() found it.
    void mouseMove(Form& form, Control* control);
    // A click on a control (nullptr: the screen itself).
    void click(Form& form, Control* control);
    // Space or Enter on the control that holds the focus: a push button's
    // Click, or an option button's selection.
    void pressFocused(Control& focused);
    // An arrow key on an option button: selects the next (step > 0) or the
    // previous button of its group, wrapping round, and fires its Click, as
    // a click would. Returns the button that now holds the focus.
    Control* arrowKey(Control& option, int step);
    // One tick of a timer; ignored unless its screen is loaded and it is on.
    void tick(Control& timer);
    // The window manager asked to close a screen's window.
    void closeRequested(Form& form);

    // A screen's own event (Load), or a control's event as it is, with no
    // input rule applied.
    void fire(Form& form, Control* control, Event event);
    void fire(Control& control, Event event) { fire(control.form(), &control, event); }

    // Called by controls.
    void changed(Control& control, Prop prop);
    void timerSwitched(Control& timer);

private:
    Host& host_;
    std::vector<Form*> forms_;
    std::vector<MessageBox*> boxes_;
    Random random_;
    int nextBoxId_ = 1;
    bool ended_ = false;
};

}  // namespace rt
