// The forms layer's centre: the screens of the program, the lifecycle of
// each, event dispatch, message boxes and the end of the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/form.h"
#include "runtime/host.h"
#include "runtime/random.h"
#include "runtime/text_layout.h"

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

    // ---- raw input: what a platform reports, and the rules it goes through.
    //
    // Places are twips (floating point) from the top-left corner of the
    // screen's client area; a host that has whole logical pixels reports the
    // pixel's centre (pixelToTwips, units.h), so that the layer's hit
    // test agrees with where the host drew each control. The pointer is the
    // primary button only; a host drops the others.
    //
    // The rules, once for every host: the control under the pointer is
    // hitTest()'s; a press and a release on the same control are its Click
    // (the screen's own where no control is); while the button is held the
    // pressed control captures the pointer's moves and a push or option
    // button shows itself pressed only while the pointer is over it; a
    // press on a control that can take the focus gives it the focus; a
    // disabled control (or one in a disabled frame) swallows the mouse; no
    // input reaches a screen while a box is open, and a box opening ends a
    // press.
    //
    // The kind of pointer says how it came to the place it presses. A mouse
    // is there before it presses, and so is a pen whose last move was to
    // that very place (it hovered). A finger, and a pen that did not hover,
    // arrive with the press: the arrival is a move first (what reacts to a
    // pointer coming over a control runs where it lands), and a press whose
    // own arrival moved or hid the control under it, put another one there
    // or opened a box is no press at all (the user saw the control go):
    // nothing is pressed, focused or clicked, and its release is nothing. A
    // finger hovers nowhere: its moves count only while its press is held.
    void pointerMoved(Form& form, float x, float y, Pointer kind = Pointer::Mouse);
    void pointerPressed(Form& form, float x, float y, Pointer kind = Pointer::Mouse);
    void pointerReleased(Form& form, float x, float y);

    // A key went down (repeat: held down, the platform's auto-repeat) or up
    // on the screen whose window has the keyboard, with the modifiers held;
    // the form's focus says which control it is for. True when the layer
    // took the key: the host lets it go no further (takesKey says so
    // beforehand). Rules: Tab and Shift+Tab follow Form::nextFocus(); on a
    // push or option button Enter clicks at once, Space shows the button
    // pressed on key down and clicks on key up (a repeat clicks nothing, a
    // focus that moved in between neither); the arrows on an option button
    // select the next or previous button of its group, and the focus goes
    // with the selection. With Ctrl, Alt or Meta held a key going down
    // means nothing here and stays the platform's; a key coming up ends
    // what its going down began, whatever is held by then. While a box is
    // open every key is taken and nothing happens.
    bool keyDown(Form& form, Key key, Modifiers mods = {}, bool repeat = false);
    bool keyUp(Form& form, Key key, Modifiers mods = {});
    // Whether the layer takes the key on `form` now, going down (or, with
    // down false, coming up): a text box keeps every key but Tab;
    // elsewhere every key but Key::Other is taken, meaning something or
    // not, but for one going down with Ctrl, Alt or Meta. For a host that
    // must answer for a key without reporting it (a platform's repeated
    // releases of a held key).
    bool takesKey(const Form& form, Key key, Modifiers mods = {}, bool down = true) const;

    // One tick of a timer; ignored unless its screen is loaded and it is on.
    void tick(Control& timer);
    // The window manager asked to close a screen's window.
    void closeRequested(Form& form);

    // The lines a caption shows in, in the control's font (its own or its
    // screen's), `width` logical pixels wide: breakLines (text_layout.h)
    // measured by the host.
    std::vector<LineSpan> captionLines(const Control& control, const std::string& caption, float width) const;

    // A screen's own event (Load), or a control's event as it is, with no
    // input rule applied.
    void fire(Form& form, Control* control, Event event);
    void fire(Control& control, Event event) { fire(control.form(), &control, event); }

    // Called by controls.
    void changed(Control& control, Prop prop);
    void timerSwitched(Control& timer);

private:
    // The rules' own steps, which raw input goes through. No input reaches
    // a screen while a box is open (boxes are modal), a disabled control
    // swallows the mouse, and an option button is selected before its Click.

    // The pointer moved over a control (nullptr: the screen itself), the
    // one hitTest() found under it.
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

    // Moves the form's focus and tells the host.
    void focusOn(Form& form, Control* control);
    // The focus leaves a control that can no longer take it.
    void keepFocusTakable(Form& form);
    void showPressed(Control* control, bool down);
    // Ends a press of the pointer and of Space, with their pressed looks.
    void endPresses();
    // A press that arrives with the pointer (see pointerPressed): its
    // arrival as a move, and whether the press still stands after it.
    bool arrive(Form& form, float x, float y, Control* under);

    Host& host_;
    std::vector<Form*> forms_;
    std::vector<MessageBox*> boxes_;
    Random random_;
    int nextBoxId_ = 1;
    bool ended_ = false;

    // The pointer's press: on which screen and control (nullptr: the screen).
    struct Press {
        Form* form = nullptr;
        Control* control = nullptr;
    };
    std::optional<Press> pointer_;
    // Where the last mouse or pen move was, which a pen's press needs.
    struct Hover {
        Form* form = nullptr;
        float x = 0, y = 0;
    };
    std::optional<Hover> hover_;
    Control* pressedLook_ = nullptr;  // the button shown pressed, if any
    Control* space_ = nullptr;        // the button Space went down on
};

}  // namespace rt
