#include "runtime/form.h"

#include <stdexcept>

#include "runtime/runtime.h"

namespace rt {

Form::Form(Runtime& runtime, const FormDesign& design) : runtime_(runtime), design_(design) {
    controls_.reserve(design_.controls.size());
    for (std::size_t i = 0; i < design_.controls.size(); ++i)
        controls_.push_back(std::make_unique<Control>(*this, design_.controls[i], int(i)));
    for (auto& c : controls_) {
        if (c->design().container.empty()) continue;
        Control* frame = peek(c->design().container);
        if (!frame || frame->kind() != Kind::Frame)
            throw std::logic_error(design_.name + ": " + c->key() + " lies in unknown frame " + c->design().container);
        c->setContainer(frame);
    }
    for (const auto& entry : design_.tabOrder) {
        auto open = entry.find('(');
        const bool found = open == std::string::npos ? peek(entry) != nullptr
                                                     : peek(entry.substr(0, open), std::stoi(entry.substr(open + 1))) != nullptr;
        if (!found) throw std::logic_error(design_.name + ": tab order names unknown control " + entry);
    }
    runtime_.add(*this);
}

Form::~Form() = default;

void Form::Show() { runtime_.show(*this); }
void Form::Unload() { runtime_.unload(*this); }

void Form::ensureLoaded() {
    if (!loaded_) runtime_.load(*this);
}

Control* Form::peek(std::string_view name, int index) const {
    for (const auto& c : controls_)
        if (c->name() == name && c->index() == index) return c.get();
    return nullptr;
}

Control& Form::ctl(std::string_view name, int index) {
    Control* c = peek(name, index);
    if (!c) throw std::logic_error(design_.name + " has no control " + std::string(name));
    ensureLoaded();
    return *c;
}

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> order;
    for (const auto& entry : design_.tabOrder) {
        auto open = entry.find('(');
        Control* c = open == std::string::npos ? peek(entry)
                                               : peek(entry.substr(0, open), std::stoi(entry.substr(open + 1)));
        if (c && c->focusableKind()) order.push_back(c);
    }
    return order;
}

Control* Form::firstFocus() const {
    for (Control* c : tabOrder()) {
        if (!c->canFocus()) continue;
        // A group of option buttons is entered at its selected button.
        if (c->kind() == Kind::OptionButton && !c->Selected()) {
            for (const auto& other : controls_)
                if (other->kind() == Kind::OptionButton && other->container() == c->container() &&
                    other->Selected() && other->canFocus())
                    return other.get();
        }
        return c;
    }
    return nullptr;
}

void Form::MsgBox(const std::string& text, int style, const std::string& title) {
    runtime_.messageBox(*this, text, style, title);
}

void Form::Beep() { runtime_.beep(); }
float Form::Rnd() { return runtime_.rnd(); }

void Form::on(std::string_view control, Event event, Handler handler) { on(control, -1, event, std::move(handler)); }

void Form::on(std::string_view control, int index, Event event, Handler handler) {
    const Control* c = nullptr;
    if (!control.empty()) {
        c = peek(control, index);
        if (!c) throw std::logic_error(design_.name + ": handler for unknown control " + std::string(control));
    }
    handlers_[{c, event}] = std::move(handler);
}

bool Form::handles(const Control* control, Event event) const { return handlers_.count({control, event}) != 0; }

void Form::dispatch(Control* control, Event event) {
    auto it = handlers_.find({control, event});
    if (it == handlers_.end()) return;
    // Copy: the handler may run again re-entrantly while this run waits in a box.
    Handler h = it->second;
    h();
}

}  // namespace rt
