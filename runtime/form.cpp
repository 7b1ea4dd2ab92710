#include "runtime/form.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/runtime.h"

namespace rt {

Form::Form(Runtime& runtime, const FormDesign& design) : runtime_(runtime), design_(design) {
    controls_.reserve(design_.controls.size());
    for (std::size_t i = 0; i < design_.controls.size(); ++i)
        controls_.push_back(std::make_unique<Control>(*this, design_.controls[i], int(i)));
    handlers_.resize((controls_.size() + 1) * kEvents);
    for (auto& c : controls_) {
        if (c->design().container.empty()) continue;
        Control* frame = peek(c->design().container);
        if (!frame || frame->kind() != Kind::Frame)
            throw std::logic_error(design_.name + ": " + c->key() + " lies in unknown frame " + c->design().container);
        c->setContainer(frame);
    }
    for (const auto& entry : design_.tabOrder) {
        auto open = entry.find('(');
        const bool found = open == std::string::npos
                               ? peek(entry) != nullptr
                               : peek(entry.substr(0, open), std::stoi(entry.substr(open + 1))) != nullptr;
        if (!found) throw std::logic_error(design_.name + ": tab order names unknown control " + entry);
    }
    runtime_.add(*this);
}

Form::~Form() = default;

void Form::Show() { runtime_.show(*this); }
void Form::Unload() { runtime_.unload(*this); }

void Form::load() { runtime_.load(*this); }

// A plain scan of fewer than 40 controls. bench_lookup measured it at 8.7 ns
// a lookup against 4.7 for the open-addressed table it replaced, a road of
// five clicks on the simulated host at 12.7 µs against 12.1, and a million
// random events at 1.24 s either way: not worth a table.
Control* Form::peek(std::string_view name, int index) const {
    for (const auto& c : controls_)
        if (c->index() == index && c->name() == name) return c.get();
    return nullptr;
}

Control& Form::loadedControl(std::string_view name, int index) {
    Control* c = peek(name, index);
    if (!c) throw std::logic_error(design_.name + " has no control " + std::string(name));
    ensureLoaded();
    return *c;
}

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> order;
    for (const auto& entry : design_.tabOrder) {
        auto open = entry.find('(');
        Control* c =
            open == std::string::npos ? peek(entry) : peek(entry.substr(0, open), std::stoi(entry.substr(open + 1)));
        if (c && c->focusableKind()) order.push_back(c);
    }
    return order;
}

namespace {
bool sameGroup(const Control& a, const Control& b) {
    return a.kind() == Kind::OptionButton && b.kind() == Kind::OptionButton && a.container() == b.container();
}
}  // namespace

std::vector<Control*> Form::groupOf(const Control& option) const {
    std::vector<Control*> group;
    for (Control* c : tabOrder())
        if (sameGroup(*c, option) && c->canFocus()) group.push_back(c);
    return group;
}

namespace {
// The stops of the tab chain: one control each, a group of option buttons
// standing once, at the place of its first member.
std::vector<Control*> stopsOf(const Form& form) {
    std::vector<Control*> stops;
    for (Control* c : form.tabOrder()) {
        if (!c->canFocus()) continue;
        bool seen = false;
        for (Control* s : stops) seen = seen || sameGroup(*s, *c);
        if (!seen) stops.push_back(c);
    }
    return stops;
}
}  // namespace

Control* Form::nextFocus(const Control* from, bool backwards) const {
    const std::vector<Control*> stops = stopsOf(*this);
    if (stops.empty()) return nullptr;
    std::size_t at = stops.size();
    for (std::size_t i = 0; from && i < stops.size(); ++i)
        if (stops[i] == from || sameGroup(*stops[i], *from)) at = i;
    std::size_t next;
    if (at == stops.size() && from) {
        // From a control that is no stop now (disabled or hidden): the stop
        // that follows it (or precedes it) in the tab order.
        const std::vector<Control*> order = tabOrder();
        const auto pos = std::find(order.begin(), order.end(), from);
        next = backwards ? stops.size() - 1 : 0;
        if (pos != order.end()) {
            const std::size_t n = order.size(), p = std::size_t(pos - order.begin());
            bool found = false;
            for (std::size_t k = 1; k < n && !found; ++k) {
                const Control* c = order[backwards ? (p + n - k) % n : (p + k) % n];
                for (std::size_t i = 0; i < stops.size() && !found; ++i)
                    if (stops[i] == c || sameGroup(*stops[i], *c)) {
                        next = i;
                        found = true;
                    }
            }
        }
    } else if (at == stops.size()) {
        next = backwards ? stops.size() - 1 : 0;
    } else {
        next = backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
    }
    Control* stop = stops[next];
    if (stop->kind() != Kind::OptionButton) return stop;
    // A group is entered at its selected button, or at its first one.
    for (Control* member : groupOf(*stop))
        if (member->Selected()) return member;
    return stop;
}

Control* Form::firstFocus() const { return nextFocus(nullptr); }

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
    std::unique_ptr<Handler>& slot = handlers_[handlerSlot(c, event)];
    if (running_ > 0 && slot) retired_.push_back(std::move(slot));
    slot = handler ? std::make_unique<Handler>(std::move(handler)) : nullptr;
}

// Kept out of dispatch(), which runs on every tick, and rarely needed.
[[gnu::noinline, gnu::cold]] void Form::releaseRetired() { retired_.clear(); }

void Form::dispatch(Control* control, Event event) {
    if (control && &control->form() != this) return;
    Handler* bound = handlers_[handlerSlot(control, event)].get();
    if (!bound) return;
    struct Running {
        Form& form;
        explicit Running(Form& f) : form(f) { ++form.running_; }
        ~Running() {
            if (--form.running_ == 0 && !form.retired_.empty()) form.releaseRetired();
        }
    } running{*this};
    (*bound)();
}

}  // namespace rt
