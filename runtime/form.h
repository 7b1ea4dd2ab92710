// A screen: its design description, its controls and its event handlers.
// A screen object lives for the whole run; being loaded is its state.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/control.h"
#include "runtime/design.h"

namespace rt {

class Runtime;

class Form {
public:
    using Handler = std::function<void()>;

    Form(Runtime& runtime, const FormDesign& design);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return design_.name; }
    const FormDesign& design() const { return design_; }
    Runtime& runtime() const { return runtime_; }

    bool loaded() const { return loaded_; }
    bool shown() const { return shown_; }

    // Creates the screen if needed (running Load), then shows it.
    void Show();
    // Destroys the window, stops the timers and forgets every change.
    void Unload();

    // A control by name, its screen loaded first: on a screen that is not
    // loaded, this creates it hidden and runs its Load (as the screens' code
    // expects of any use of a control). Throws when there is no such control.
    Control& loadedControl(std::string_view name, int index = -1);
    // A control by name as it stands, loading nothing; nullptr when there is
    // none.
    Control* peek(std::string_view name, int index = -1) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    // Focusable controls in tab order.
    std::vector<Control*> tabOrder() const;
    // The control that gets the focus when the screen opens.
    Control* firstFocus() const;
    // Where Tab (or Shift+Tab, backwards) moves the focus from `from`
    // (nullptr: from nowhere; a control that cannot take the focus now: the
    // stop after it in the tab order). A group of option buttons is one
    // stop, entered at its selected button. nullptr when nothing can take it.
    Control* nextFocus(const Control* from, bool backwards = false) const;
    // The option buttons of one group (the same direct container) that can
    // take the focus, in tab order.
    std::vector<Control*> groupOf(const Control& option) const;
    // The control that holds the keyboard focus (nullptr: the screen
    // itself). The layer moves it (Runtime): firstFocus() when the screen is
    // shown, a press on a control that can take it, Tab, the arrows in an
    // option group, and away from a control that is disabled or hidden.
    Control* focused() const { return focus_; }

    void MsgBox(const std::string& text, int style, const std::string& title);
    void Beep();
    float Rnd();

    // Handlers, bound by the screen classes. An empty control name means the
    // screen itself.
    void on(std::string_view control, Event event, Handler handler);
    void on(std::string_view control, int index, Event event, Handler handler);
    // Runs the handler of a control (nullptr: the screen), if it has one.
    void dispatch(Control* control, Event event);

    // Creates the screen hidden if it is not loaded.
    void ensureLoaded() {
        if (!loaded_) load();
    }

private:
    friend class Runtime;

    void load();

    Runtime& runtime_;
    const FormDesign& design_;
    std::vector<std::unique_ptr<Control>> controls_;
    // One slot per event of the screen and of each control, in table order:
    // a tick finds its handler without a search. Each handler lives on its
    // own, and one bound anew while handlers run is kept until they are all
    // done: a handler may be waiting in a box, or running again inside one,
    // and is called where it lies, not copied first.
    std::vector<std::unique_ptr<Handler>> handlers_;
    std::vector<std::unique_ptr<Handler>> retired_;
    int running_ = 0;  // handlers of this screen under way
    void releaseRetired();
    static constexpr std::size_t kEvents = 4;
    std::size_t handlerSlot(const Control* control, Event event) const {
        static_assert(std::size_t(Event::Timer) + 1 == kEvents, "a slot for every event");
        return (control ? std::size_t(control->order()) + 1 : 0) * kEvents + std::size_t(event);
    }
    bool loaded_ = false;
    bool shown_ = false;
    Control* focus_ = nullptr;
};

}  // namespace rt
