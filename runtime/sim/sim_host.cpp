#include "runtime/sim/sim_host.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/convert.h"
#include "runtime/hit_test.h"

namespace rt::sim {

SimHost::SimHost() = default;

SimHost::~SimHost() { shutdown(); }

void SimHost::start(std::function<void()> startup) {
    if (strand_) throw std::logic_error("simulated host already started");
    strand_ = std::make_unique<Strand>([this] {
        try {
            for (;;) runNextStep();
        } catch (const Shutdown&) {
        } catch (...) {
            // Nothing may leave the strand's own stack; the next step's
            // caller gets it.
            error_ = std::current_exception();
        }
    });
    post(std::move(startup));
}

void SimHost::shutdown() {
    if (!strand_) return;
    if (stepping_) throw std::logic_error("the simulated host cannot shut down from a step");
    stopping_ = true;
    strand_->resume();
    strand_.reset();
}

void SimHost::post(std::function<void()> step) {
    if (!strand_ || stopping_ || strand_->finished()) throw std::logic_error("simulated host is not running");
    if (stepping_) throw std::logic_error("a step cannot post another step");
    pending_ = std::move(step);
    stepReady_ = true;
    stepping_ = true;
    strand_->resume();
    stepping_ = false;
    if (error_) {
        auto e = error_;
        error_ = nullptr;
        std::rethrow_exception(e);
    }
}

void SimHost::runNextStep() {
    // The step before has run its course: the test may go on.
    while (!stepReady_ && !stopping_) strand_->suspend();
    if (stopping_) throw Shutdown{};
    std::function<void()> step = std::move(pending_);
    pending_ = nullptr;
    stepReady_ = false;
    try {
        step();
    } catch (const Shutdown&) {
        throw;
    } catch (...) {
        error_ = std::current_exception();
    }
}

void SimHost::log(std::string what) { transcript_.push_back({now_, std::move(what)}); }

std::vector<std::string> SimHost::lines(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& e : transcript_)
        if (e.what.compare(0, prefix.size(), prefix) == 0) out.push_back(e.what);
    return out;
}

std::vector<MessageBox> SimHost::boxes() const {
    std::vector<MessageBox> out;
    for (const MessageBox* b : open_)
        if (!b->dismissed) out.push_back(*b);
    return out;
}

Control* SimHost::focus() const {
    if (!active_) return nullptr;
    auto it = focus_.find(active_);
    return it == focus_.end() ? nullptr : it->second;
}

// ---- steps ----------------------------------------------------------------

void SimHost::centreOf(const Control& c, float& x, float& y) {
    clientOrigin(c, x, y);
    x += c.Width() / 2;
    y += c.Height() / 2;
}

void SimHost::click(Form& form, std::string_view control, int index) {
    post([this, &form, name = std::string(control), index] {
        float x, y;
        centreOf(form.ctl(name, index), x, y);
        routeClick(form, x, y);
    });
}

void SimHost::clickAt(Form& form, float x, float y) {
    post([this, &form, x, y] { routeClick(form, x, y); });
}

void SimHost::moveOver(Form& form, std::string_view control, int index) {
    post([this, &form, name = std::string(control), index] {
        float x, y;
        centreOf(form.ctl(name, index), x, y);
        routeMove(form, x, y);
    });
}

void SimHost::moveAt(Form& form, float x, float y) {
    post([this, &form, x, y] { routeMove(form, x, y); });
}

void SimHost::press() {
    post([this] {
        if (!boxes().empty()) {
            for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
                if (!(*it)->dismissed) {
                    (*it)->dismissed = true;
                    log("dismiss " + (*it)->title);
                    break;
                }
            }
            return;
        }
        if (Control* c = focusedIfActive()) c->form().runtime().pressFocused(*c);
    });
}

Control* SimHost::focusedIfActive() const {
    Control* c = focus();
    return c && c->form().loaded() ? c : nullptr;
}

void SimHost::tab(bool backwards) {
    post([this, backwards] {
        if (!active_ || !boxes().empty()) return;
        if (Control* next = active_->nextFocus(focus(), backwards)) focus_[active_] = next;
    });
}

void SimHost::arrow(int step) {
    post([this, step] {
        Control* c = focusedIfActive();
        if (!c || !boxes().empty()) return;
        focus_[&c->form()] = c->form().runtime().arrowKey(*c, step);
    });
}

void SimHost::advance(std::int64_t ms) {
    post([this, ms] {
        target_ = std::max(target_, now_ + ms);
        advanceTo(target_);
    });
}

void SimHost::dismiss() {
    post([this] {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            if (!(*it)->dismissed) {
                (*it)->dismissed = true;
                log("dismiss " + (*it)->title);
                return;
            }
        }
        throw std::logic_error("no message box is open");
    });
}

void SimHost::dismiss(int nth) {
    post([this, nth] {
        int i = 0;
        for (MessageBox* b : open_) {
            if (b->dismissed) continue;
            if (i++ == nth) {
                b->dismissed = true;
                log("dismiss " + b->title);
                return;
            }
        }
        throw std::logic_error("no such message box");
    });
}

void SimHost::closeWindow(Form& form) {
    post([&form] { form.runtime().closeRequested(form); });
}

void SimHost::run(std::function<void()> fn) { post(std::move(fn)); }

void SimHost::advanceTo(std::int64_t target) {
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due > target) continue;
            if (next == timers_.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.seq < next->second.seq))
                next = it;
        }
        if (next == timers_.end()) break;
        Control& timer = const_cast<Control&>(*next->first);
        now_ = std::max(now_, next->second.due);
        // Re-armed before the handler runs, so a handler waiting in a box
        // does not hold its timer back.
        next->second.due += timer.Interval();
        next->second.seq = seq_++;
        timer.form().runtime().tick(timer);
    }
    now_ = std::max(now_, target);
}

void SimHost::routeMove(Form& form, float x, float y) {
    form.runtime().mouseMove(form, hitTest(form, x, y));
}

void SimHost::routeClick(Form& form, float x, float y) {
    if (!form.loaded() || !boxes().empty()) return;
    Control* c = hitTest(form, x, y);
    if (c && c->canFocus()) focus_[&form] = c;
    form.runtime().click(form, c);
}

// ---- host -----------------------------------------------------------------

void SimHost::createView(Form& form) { log("load " + form.name()); }

void SimHost::showView(Form& form) {
    log("show " + form.name());
    shownOrder_.erase(std::remove(shownOrder_.begin(), shownOrder_.end(), &form), shownOrder_.end());
    shownOrder_.push_back(&form);
    active_ = &form;
    focus_[&form] = form.firstFocus();
}

void SimHost::destroyView(Form& form) {
    log("unload " + form.name());
    focus_.erase(&form);
    shownOrder_.erase(std::remove(shownOrder_.begin(), shownOrder_.end(), &form), shownOrder_.end());
    // The most recently shown screen still there becomes active.
    if (active_ == &form) active_ = shownOrder_.empty() ? nullptr : shownOrder_.back();
}

void SimHost::controlChanged(Control& control, Prop prop) {
    std::string value;
    switch (prop) {
    case Prop::Caption: value = "\"" + control.Caption() + "\""; break;
    case Prop::Left: value = Str(control.Left()); break;
    case Prop::Top: value = Str(control.Top()); break;
    case Prop::Value: value = Str(control.Value()); break;
    case Prop::Visible: value = control.Visible() ? "true" : "false"; break;
    case Prop::Enabled: value = control.Enabled() ? "true" : "false"; break;
    case Prop::Selected: value = control.Selected() ? "true" : "false"; break;
    case Prop::ForeColor: value = toString(control.ForeColor()); break;
    }
    log(control.form().name() + "." + control.key() + "." + toString(prop) + " = " + value);
}

void SimHost::startTimer(Control& timer) {
    timers_[&timer] = Timer{now_ + timer.Interval(), seq_++};
}

void SimHost::stopTimer(Control& timer) { timers_.erase(&timer); }

void SimHost::runMessageBox(MessageBox& box) {
    open_.push_back(&box);
    log("box " + std::to_string(box.style) + " " + box.title + " | " + box.text);
    struct Forget {
        std::vector<MessageBox*>& open;
        MessageBox* box;
        ~Forget() { open.erase(std::find(open.begin(), open.end(), box)); }
    } forget{open_, &box};
    // Time goes on behind the box: the clock first runs on to where the
    // last advance step asked for, then the box waits for the next step.
    while (!box.dismissed) {
        if (now_ < target_) {
            advanceTo(target_);
        } else {
            runNextStep();
        }
    }
}

void SimHost::closeMessageBox(MessageBox& box) { log("close " + box.title); }

void SimHost::beep() {
    ++beeps_;
    log("beep");
}

void SimHost::quit() {
    quit_ = true;
    log("end");
    for (MessageBox* b : open_) b->dismissed = true;
}

}  // namespace rt::sim
