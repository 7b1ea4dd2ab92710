#include "runtime/sim/sim_host.h"

#include <algorithm>
#include <chrono>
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
            // This loop ends only by an exception, normally the Shutdown thrown once stopping_ is
            // set.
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
    // The screens go after this: their changes become lines while they are there.
    writeOut();
    if (stepping_) throw std::logic_error("the simulated host cannot shut down from a step");
    stopping_ = true;
    // Wakes the strand inside its innermost wait, where Shutdown is thrown. It unwinds each
    // handler waiting in a box, so the body has finished before reset() destroys the strand.
    strand_->resume();
    strand_.reset();
}

void SimHost::post(std::function<void()> step) {
    if (!strand_ || stopping_ || strand_->finished()) throw std::logic_error("simulated host is not running");
    // stepping_ is false while a handler waits in a box, since the turn is then back with the
    // test; only code running on the strand right now is refused.
    if (stepping_) throw std::logic_error("a step cannot post another step");
    pending_ = std::move(step);
    stepReady_ = true;
    stepping_ = true;
    strand_->resume();
    stepping_ = false;
    if (error_) {
        auto e = error_;
        // Cleared first, so that the next step does not report the same exception again.
        error_ = nullptr;
        std::rethrow_exception(e);
    }
}

void SimHost::runNextStep() {
    // The step before has run its course: the test may go on.
    while (!stepReady_ && !stopping_) strand_->suspend();
    if (stopping_) throw Shutdown{};
    // Moved to a local because the step may open a box, and the steps run from there use pending_
    // again while this one is still unfinished.
    std::function<void()> step = std::move(pending_);
    pending_ = nullptr;
    stepReady_ = false;
    try {
        step();
    } catch (const Shutdown&) {
        // Shutdown must pass through every nested step to the strand's body; kept as an error, it
        // would leave the outer handlers waiting.
        throw;
    } catch (...) {
        error_ = std::current_exception();
    }
}

// Plain lines and property changes share one list, so the transcript keeps the order in which they
// happened.
void SimHost::log(std::string what) { unwritten_.push_back(Record{now_, std::move(what)}); }

void SimHost::writeOut() const {
    for (Record& r : unwritten_) {
        // A record without a control is a finished line. The others are built as form.key.prop =
        // value: the value was stored at the change, but the names are read here, so the control
        // must still be alive.
        if (!r.control) {
            transcript_.push_back({r.time, std::move(r.text)});
            continue;
        }
        std::string value;
        switch (r.prop) {
        case Prop::Caption: value = "\"" + r.text + "\""; break;
        case Prop::Left:
        case Prop::Top:
        case Prop::Value: value = Str(r.number); break;
        case Prop::Visible:
        case Prop::Enabled:
        case Prop::Selected: value = r.flag ? "true" : "false"; break;
        case Prop::ForeColor: value = toString(r.color); break;
        }
        transcript_.push_back(
            {r.time, r.control->form().name() + "." + r.control->key() + "." + toString(r.prop) + " = " + value});
    }
    unwritten_.clear();
}

std::vector<std::string> SimHost::lines(std::string_view prefix) const {
    writeOut();
    std::vector<std::string> out;
    for (const auto& e : transcript_)
        if (e.what.compare(0, prefix.size(), prefix) == 0) out.push_back(e.what);
    return out;
}

std::vector<MessageBox> SimHost::boxes() const {
    std::vector<MessageBox> out;
    // A dismissed box stays in open_ until its own loop returns. With A and then B open,
    // dismissing A leaves it listed beneath B, so readers skip it by its flag.
    for (const MessageBox* b : open_)
        if (!b->dismissed) out.push_back(*b);
    return out;
}

std::size_t SimHost::boxCount() const {
    return std::size_t(std::count_if(open_.begin(), open_.end(), [](const MessageBox* b) { return !b->dismissed; }));
}

Control* SimHost::focus() const { return active_ ? active_->focused() : nullptr; }

// ---- steps ----------------------------------------------------------------

void SimHost::centreOf(const Control& c, float& x, float& y) {
    // A control of 600 by 300 with its client origin at (200, 100) gives (500, 250).
    clientOrigin(c, x, y);
    x += c.Width() / 2;
    y += c.Height() / 2;
}

void SimHost::click(Form& form, std::string_view control, int index) {
    post([this, &form, name = std::string(control), index] {
        float x, y;
        centreOf(form.loadedControl(name, index), x, y);
        routeClick(form, x, y);
    });
}

void SimHost::clickAt(Form& form, float x, float y) {
    post([this, &form, x, y] { routeClick(form, x, y); });
}

void SimHost::moveOver(Form& form, std::string_view control, int index) {
    post([&form, name = std::string(control), index] {
        float x, y;
        centreOf(form.loadedControl(name, index), x, y);
        form.runtime().pointerMoved(form, x, y);
    });
}

void SimHost::moveAt(Form& form, float x, float y, Pointer kind) {
    post([&form, x, y, kind] { form.runtime().pointerMoved(form, x, y, kind); });
}

void SimHost::tap(Form& form, std::string_view control, int index) {
    post([&form, name = std::string(control), index] {
        float x, y;
        centreOf(form.loadedControl(name, index), x, y);
        form.runtime().pointerPressed(form, x, y, Pointer::Touch);
        form.runtime().pointerReleased(form, x, y);
    });
}

void SimHost::tapAt(Form& form, float x, float y) {
    post([&form, x, y] {
        form.runtime().pointerPressed(form, x, y, Pointer::Touch);
        form.runtime().pointerReleased(form, x, y);
    });
}

void SimHost::press() {
    post([this] {
        if (boxCount() != 0) {
            for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
                if (!(*it)->dismissed) {
                    (*it)->dismissed = true;
                    log("dismiss " + (*it)->title);
                    break;
                }
            }
            return;
        }
        key(Key::Space, {});
    });
}

// A key pressed and let go on the active screen.
void SimHost::key(Key k, Modifiers mods) {
    if (!active_) return;
    Form& form = *active_;
    keyTaken_ = form.runtime().keyDown(form, k, mods);
    // The handler of the key down may have moved on to another screen or
    // opened a box that is closed by now; the key comes up where it went down.
    if (form.loaded()) form.runtime().keyUp(form, k, mods);
}

void SimHost::tab(bool backwards) {
    post([this, backwards] { key(Key::Tab, Modifiers{backwards}); });
}

void SimHost::arrow(int step) {
    post([this, step] { key(step > 0 ? Key::Down : Key::Up, {}); });
}

void SimHost::keyDown(Key k, Modifiers mods, bool repeat) {
    post([this, k, mods, repeat] { keyTaken_ = active_ && active_->runtime().keyDown(*active_, k, mods, repeat); });
}

void SimHost::keyUp(Key k, Modifiers mods) {
    post([this, k, mods] { keyTaken_ = active_ && active_->runtime().keyUp(*active_, k, mods); });
}

void SimHost::pointerDown(Form& form, float x, float y, Pointer kind) {
    post([&form, x, y, kind] { form.runtime().pointerPressed(form, x, y, kind); });
}

void SimHost::pointerUp(Form& form, float x, float y) {
    post([&form, x, y] { form.runtime().pointerReleased(form, x, y); });
}

void SimHost::advance(std::int64_t ms) {
    post([this, ms] {
        // The goal never moves back. If an exception out of a tick stops the clock at 200 on its
        // way to 1000, a following advance(100) still runs to 1000, not 300.
        target_ = std::max(target_, now_ + ms);
        advanceTo(target_);
    });
}

void SimHost::dismiss() {
    post([this] {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            if (!(*it)->dismissed) {
                (*it)->dismissed = true;
                // The box's loop sees the flag as soon as this step ends, so the waiting handler
                // goes on within the same turn, before dismiss() returns to the test.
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
            // Counts only boxes still open: after dismiss(0) on A and B, B is number 0 even if A
            // is still listed.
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
    const TickSchedule::Time until = std::chrono::milliseconds(target);
    while (!timers_.empty() && timers_.nextDeadline() <= until) {
        // Deadlines lie on whole virtual milliseconds.
        now_ = std::max(
            now_, std::int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(timers_.nextDeadline()).count()));
        // Re-armed before the handler runs, so a handler waiting in a box
        // does not hold its timer back.
        Control& timer = const_cast<Control&>(timers_.advanceNext(std::chrono::milliseconds(now_)));
        timer.form().runtime().tick(timer);
    }
    now_ = std::max(now_, target);
}

void SimHost::routeClick(Form& form, float x, float y) {
    form.runtime().pointerPressed(form, x, y);
    form.runtime().pointerReleased(form, x, y);
}

// ---- host -----------------------------------------------------------------

void SimHost::createView(Form& form) { log("load " + form.name()); }

void SimHost::showView(Form& form) {
    log("show " + form.name());
    // Removed before it is appended, so a screen shown again moves to the end and is listed once.
    shownOrder_.erase(std::remove(shownOrder_.begin(), shownOrder_.end(), &form), shownOrder_.end());
    shownOrder_.push_back(&form);
    active_ = &form;
}

void SimHost::destroyView(Form& form) {
    log("unload " + form.name());
    for (auto it = pressed_.begin(); it != pressed_.end();)
        it = &(*it)->form() == &form ? pressed_.erase(it) : std::next(it);
    shownOrder_.erase(std::remove(shownOrder_.begin(), shownOrder_.end(), &form), shownOrder_.end());
    // The most recently shown screen still there becomes active.
    if (active_ == &form) active_ = shownOrder_.empty() ? nullptr : shownOrder_.back();
}

void SimHost::controlChanged(Control& control, Prop prop) {
    // The value is copied now and formatted later: two moves before the transcript is read give
    // two lines, each with its own position.
    Record r{now_, {}, &control, prop};
    switch (prop) {
    case Prop::Caption: r.text = control.Caption(); break;
    case Prop::Left: r.number = control.Left(); break;
    case Prop::Top: r.number = control.Top(); break;
    case Prop::Value: r.number = control.Value(); break;
    case Prop::Visible: r.flag = control.Visible(); break;
    case Prop::Enabled: r.flag = control.Enabled(); break;
    case Prop::Selected: r.flag = control.Selected(); break;
    case Prop::ForeColor: r.color = control.ForeColor(); break;
    }
    unwritten_.push_back(std::move(r));
}

void SimHost::startTimer(Control& timer) {
    timers_.start(timer, std::chrono::milliseconds(now_), std::chrono::milliseconds(timer.Interval()));
}

void SimHost::stopTimer(Control& timer) { timers_.stop(timer); }

void SimHost::runMessageBox(MessageBox& box) {
    open_.push_back(&box);
    log("box " + std::to_string(box.style) + " " + box.title + " | " + box.text);
    struct Forget {
        std::vector<MessageBox*>& open;
        MessageBox* box;
        // Runs on an exception too, so a box unwound by Shutdown leaves no dangling pointer in
        // open_.
        ~Forget() { open.erase(std::find(open.begin(), open.end(), box)); }
    } forget{open_, &box};
    // Time goes on behind the box: the clock first runs on to where the
    // last advance step asked for, then the box waits for the next step.
    while (!box.dismissed) {
        // True when a tick opened the box midway: with advance(1000) and a box at 200, the other
        // timers run on to 1000 here before the test gets its turn.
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

void SimHost::showPressed(Control& button, bool down) {
    if (down) {
        pressed_.insert(&button);
    } else {
        pressed_.erase(&button);
    }
}

void SimHost::quit() {
    quit_ = true;
    log("end");
    // Lets every waiting handler return, innermost first. The strand itself goes on taking steps
    // until shutdown().
    for (MessageBox* b : open_) b->dismissed = true;
}

}  // namespace rt::sim
