#include "runtime/runtime.h"

#include <algorithm>

namespace rt {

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
    if (ended_ || boxes_.size() >= kMaxOpenBoxes) return;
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
    form.dispatch(control, event);
}

namespace {
bool takesInput(const Form& form, const Control* control) {
    return form.loaded() && (!control || control->effectivelyEnabled());
}
}  // namespace

void Runtime::mouseMove(Form& form, Control* control) {
    if (!boxes_.empty() || !takesInput(form, control)) return;
    fire(form, control, Event::MouseMove);
}

void Runtime::click(Form& form, Control* control) {
    if (!boxes_.empty() || !takesInput(form, control)) return;
    if (control && control->kind() == Kind::OptionButton) control->setSelected(true);
    fire(form, control, Event::Click);
}

void Runtime::pressFocused(Control& focused) {
    if (!focused.canFocus()) return;
    if (focused.kind() == Kind::PushButton || focused.kind() == Kind::OptionButton) click(focused.form(), &focused);
}

Control* Runtime::arrowKey(Control& option, int step) {
    if (option.kind() != Kind::OptionButton || step == 0 || !boxes_.empty() || !takesInput(option.form(), &option))
        return &option;
    const std::vector<Control*> group = option.form().groupOf(option);
    auto at = std::find(group.begin(), group.end(), &option);
    if (at == group.end() || group.size() < 2) return &option;
    const auto n = std::ptrdiff_t(group.size());
    const auto i = ((at - group.begin()) + (step > 0 ? 1 : -1) + n) % n;
    Control* next = group[std::size_t(i)];
    click(next->form(), next);
    return next;
}

void Runtime::tick(Control& timer) {
    if (timer.kind() != Kind::Timer || !timer.form().loaded_ || !timer.Enabled()) return;
    if (boxes_.size() >= kMaxOpenBoxes) return;
    fire(timer, Event::Timer);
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
