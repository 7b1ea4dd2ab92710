#include "runtime/runtime.h"

#include <algorithm>

namespace rt {

namespace {
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};
}  // namespace

Runtime::Runtime(Host& host) : host_(host) {}

void Runtime::add(Form& form) { forms_.push_back(&form); }

Form* Runtime::find(std::string_view name) const {
    for (Form* f : forms_)
        if (f->name() == name) return f;
    return nullptr;
}

int Runtime::loadedCount() const {
    return int(std::count_if(forms_.begin(), forms_.end(), [](const Form* f) { return f->loaded(); }));
}

void Runtime::load(Form& form) {
    if (form.loaded_ || ended_) return;
    form.loaded_ = true;
    form.shown_ = false;
    for (auto& c : form.controls_) c->reset();
    host_.createView(form);
    for (auto& c : form.controls_)
        if (c->kind() == Kind::Timer && c->Enabled() && c->Interval() > 0) host_.startTimer(*c);
    fire(form, nullptr, Event::Load);
}

void Runtime::show(Form& form) {
    if (ended_) return;
    load(form);
    if (!form.loaded_ || form.shown_) return;
    form.shown_ = true;
    host_.showView(form);
}

void Runtime::unload(Form& form) {
    if (!form.loaded_) return;
    for (auto& c : form.controls_)
        if (c->kind() == Kind::Timer) host_.stopTimer(*c);
    // Boxes opened by this screen's handlers close with it; their handlers
    // resume and find the screen gone.
    for (MessageBox* box : std::vector<MessageBox*>(boxes_)) {
        if (box->owner == &form && !box->dismissed) {
            box->dismissed = true;
            host_.closeMessageBox(*box);
        }
    }
    host_.destroyView(form);
    form.loaded_ = false;
    form.shown_ = false;
    for (auto& c : form.controls_) c->reset();
    if (loadedCount() == 0 && !ended_) {
        ended_ = true;
        host_.quit();
    }
}

void Runtime::messageBox(Form& owner, const std::string& text, int style, const std::string& title) {
    if (ended_) return;
    MessageBox box{nextBoxId_++, &owner, text, style, title, false};
    boxes_.push_back(&box);
    struct Forget {
        std::vector<MessageBox*>& boxes;
        MessageBox* box;
        ~Forget() { boxes.erase(std::find(boxes.begin(), boxes.end(), box)); }
    } forget{boxes_, &box};
    host_.runMessageBox(box);
}

void Runtime::beep() {
    if (!ended_) host_.beep();
}

void Runtime::fire(Form& form, Control* control, Event event) {
    if (ended_ || !form.loaded_) return;
    DepthGuard guard(depth_);
    form.dispatch(control, event);
}

void Runtime::tick(Control& timer) {
    if (timer.kind() != Kind::Timer || !timer.form().loaded_ || !timer.Enabled()) return;
    fire(timer, Event::Timer);
}

void Runtime::userSelect(Control& option) {
    if (ended_ || !option.form().loaded_) return;
    option.setSelected(true);
    fire(option, Event::Click);
}

void Runtime::closeRequested(Form& form) { unload(form); }

void Runtime::changed(Control& control, Prop prop) {
    if (control.form().loaded_) host_.controlChanged(control, prop);
}

void Runtime::timerSwitched(Control& timer) {
    if (!timer.form().loaded_) return;
    if (timer.Enabled() && timer.Interval() > 0) {
        host_.startTimer(timer);
    } else {
        host_.stopTimer(timer);
    }
}

}  // namespace rt
