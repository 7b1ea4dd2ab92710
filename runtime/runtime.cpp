#include "runtime/runtime.h"

#include <algorithm>

#include "runtime/hit_test.h"
#include "runtime/units.h"

namespace rt {

Runtime::Runtime(Host& host) : host_(host) {}

void Runtime::add(Form& form) { forms_.push_back(&form); }

// Plain ==: bench_lookup measured 7.2 ns a lookup against 5.6 for a loop of
// our own in place of memcmp, nothing beside a click.
Form* Runtime::find(std::string_view name) const {
    for (Form* f : forms_)
        if (f->name() == name) return f;
    return nullptr;
}

int Runtime::loadedCount() const {
    return int(std::count_if(forms_.begin(), forms_.end(), [](const Form* f) { return f->loaded(); }));
}

// loaded_ is set before the host or a handler runs, so a Load handler that calls load() or show()
// on its own form does not start a second load. The view exists before the timers start, and both
// are in place when Load fires.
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
    // The Load handler may have unloaded this form or shown it already; either way nothing is left
    // to do here.
    if (!form.loaded_ || form.shown_) return;
    form.shown_ = true;
    // Set directly and not through focusOn(), so the host gets no focusChanged for a form it has
    // not shown yet.
    form.focus_ = form.firstFocus();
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
    if (pointer_ && pointer_->form == &form) pointer_.reset();
    if (hover_ && hover_->form == &form) hover_.reset();
    if (pressedLook_ && &pressedLook_->form() == &form) pressedLook_ = nullptr;
    if (space_ && &space_->form() == &form) space_ = nullptr;
    host_.destroyView(form);
    form.loaded_ = false;
    form.shown_ = false;
    form.focus_ = nullptr;
    for (auto& c : form.controls_) c->reset();
    if (loadedCount() == 0 && !ended_) {
        ended_ = true;
        host_.quit();
    }
}

void Runtime::messageBox(Form& owner, const std::string& text, int style, const std::string& title) {
    if (ended_ || boxes_.size() >= kMaxOpenBoxes) return;
    // The box takes the input: a press under way ends without a click.
    endPresses();
    // The box lives in this stack frame, and boxes_ holds only its address. The guard below takes
    // that address out on every way out, an exception included.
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

// The last gate before a handler: events for an unloaded form, or after the end, are dropped
// silently.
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
    // Only the sign of step counts. Adding n keeps the sum from going negative: in a group of 3,
    // going back from index 0 gives (0 - 1 + 3) % 3 = 2, the last button.
    const auto i = ((at - group.begin()) + (step > 0 ? 1 : -1) + n) % n;
    Control* next = group[std::size_t(i)];
    click(next->form(), next);
    return next;
}

// ---- raw input ------------------------------------------------------------------

namespace {
bool isButton(const Control* c) { return c && (c->kind() == Kind::PushButton || c->kind() == Kind::OptionButton); }
}  // namespace

// Keeps at most one button looking pressed. A press on another control first releases the old one,
// and a release for a control that is not the one shown pressed, or for nullptr, does nothing.
void Runtime::showPressed(Control* control, bool down) {
    if (down) {
        if (pressedLook_ == control) return;
        if (pressedLook_) host_.showPressed(*pressedLook_, false);
        pressedLook_ = control;
        if (control) host_.showPressed(*control, true);
    } else if (control && pressedLook_ == control) {
        pressedLook_ = nullptr;
        host_.showPressed(*control, false);
    }
}

void Runtime::endPresses() {
    pointer_.reset();
    space_ = nullptr;
    showPressed(pressedLook_, false);
}

void Runtime::focusOn(Form& form, Control* control) {
    if (form.focus_ == control) return;
    form.focus_ = control;
    // Space pressed on the control the focus leaves clicks nothing.
    if (space_ && space_ != control) {
        showPressed(space_, false);
        space_ = nullptr;
    }
    if (form.shown_) host_.focusChanged(form, control);
}

void Runtime::keepFocusTakable(Form& form) {
    Control* f = form.focus_;
    if (!f || f->canFocus()) return;
    Control* next = form.nextFocus(f);
    // nextFocus() may yield nothing usable, and then the form is left with no focus.
    focusOn(form, next && next->canFocus() ? next : nullptr);
}

void Runtime::pointerMoved(Form& form, float x, float y, Pointer kind) {
    if (!boxes_.empty() || !form.loaded_ || ended_) return;
    const bool pressing = pointer_ && pointer_->form == &form;
    if (kind == Pointer::Touch) {
        if (!pressing) return;
    } else {
        hover_ = Hover{&form, x, y};
    }
    Control* under = hitTest(form, x, y);
    if (pressing) {
        // The pressed control holds the pointer until the button is let go.
        Control* held = pointer_->control;
        if (isButton(held)) showPressed(held, under == held);
        under = held;
    }
    mouseMove(form, under);
}

namespace {
// Where a control stands and whether it shows: what a pointer's arrival
// may change of the control under it.
struct Standing {
    float x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
    friend bool operator==(const Standing&, const Standing&) = default;
};
Standing standingOf(const Control* c) {
    if (!c) return {};
    Standing s{0, 0, c->Width(), c->Height(), c->effectivelyVisible()};
    clientOrigin(*c, s.x, s.y);
    return s;
}
}  // namespace

bool Runtime::arrive(Form& form, float x, float y, Control* under) {
    const Standing before = standingOf(under);
    const int boxesBefore = nextBoxId_;
    mouseMove(form, under);
    if (nextBoxId_ != boxesBefore || !boxes_.empty() || !form.loaded_ || ended_) return false;
    return hitTest(form, x, y) == under && standingOf(under) == before;
}

void Runtime::pointerPressed(Form& form, float x, float y, Pointer kind) {
    endPresses();
    if (!boxes_.empty() || !form.loaded_ || ended_) return;
    Control* under = hitTest(form, x, y);
    const bool hovered = hover_ && hover_->form == &form && hover_->x == x && hover_->y == y;
    const bool arrives = kind == Pointer::Touch || (kind == Pointer::Pen && !hovered);
    // A mouse or pen is where it pressed; a finger that lifts hovers nowhere.
    if (kind == Pointer::Touch) {
        hover_.reset();
    } else {
        hover_ = Hover{&form, x, y};
    }
    if (arrives && !arrive(form, x, y, under)) return;
    if (!takesInput(form, under)) return;
    pointer_ = Press{&form, under};
    if (under && under->canFocus()) focusOn(form, under);
    if (isButton(under)) showPressed(under, true);
}

void Runtime::pointerReleased(Form& form, float x, float y) {
    if (!pointer_ || pointer_->form != &form) return;
    // Copied and cleared before the click, because its handler may run a nested event loop in
    // which new presses arrive.
    const Press press = *pointer_;
    pointer_.reset();
    showPressed(press.control, false);
    if (!boxes_.empty() || !form.loaded_) return;
    // Let go outside the client area (the pointer is captured while held):
    // over neither a control nor the screen, so no click, not even the
    // screen's own.
    const FormDesign& d = form.design();
    // The far edges are outside: with a clientWidth of 4800, x = 4799.5 can still click and x =
    // 4800 cannot.
    if (x < 0 || y < 0 || x >= d.clientWidth || y >= d.clientHeight) return;
    if (hitTest(form, x, y) == press.control) click(form, press.control);
}

namespace {
// A text box keeps the keys it edits with; on any other control (or on the
// screen itself) every key the layer knows is the layer's, whether or not
// it means anything there, so that no platform acts on it by itself (a
// toolkit's button moving the focus on an arrow key, say).
bool takes(const Control* focused, Key key) {
    // Escape means something on a box only (it closes it).
    if (key == Key::Other || key == Key::Escape) return false;
    return key == Key::Tab || !focused || focused->kind() != Kind::TextBox;
}
}  // namespace

bool Runtime::takesKey(const Form& form, Key key, Modifiers mods, bool down) const {
    if (!form.loaded_ || ended_) return false;
    if (!boxes_.empty()) return true;
    // Ctrl, Alt and Meta combinations are the platform's and the desktop's.
    if (down && mods.command()) return false;
    return takes(form.focus_, key);
}

bool Runtime::keyDown(Form& form, Key key, Modifiers mods, bool repeat) {
    const bool taken = takesKey(form, key, mods, true);
    if (!form.loaded_ || ended_ || !boxes_.empty() || mods.command()) return taken;
    Control* f = form.focus_;
    switch (key) {
    case Key::Tab:
        if (Control* next = form.nextFocus(f, mods.shift)) focusOn(form, next);
        break;
    case Key::Enter:
        if (isButton(f) && !repeat) pressFocused(*f);
        break;
    case Key::Space:
        if (isButton(f) && !repeat && f->canFocus()) {
            space_ = f;
            showPressed(f, true);
        }
        break;
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
        if (f && f->kind() == Kind::OptionButton) {
            Control* next = arrowKey(*f, key == Key::Down || key == Key::Right ? 1 : -1);
            if (form.loaded_ && next) focusOn(form, next);
        }
        break;
    case Key::Escape:
    case Key::Other: break;
    }
    return taken;
}

bool Runtime::keyUp(Form& form, Key key, Modifiers mods) {
    const bool taken = takesKey(form, key, mods, false);
    if (!form.loaded_ || ended_ || !boxes_.empty()) return taken;
    Control* f = form.focus_;
    if (key == Key::Space && space_) {
        Control* pressed = space_;
        space_ = nullptr;
        showPressed(pressed, false);
        if (pressed == f) pressFocused(*f);
    }
    return taken;
}

// Unlike mouse and keys, ticks still arrive while boxes are open, up to kMaxOpenBoxes.
void Runtime::tick(Control& timer) {
    if (timer.kind() != Kind::Timer || !timer.form().loaded_ || !timer.Enabled()) return;
    if (boxes_.size() >= kMaxOpenBoxes || ended_) return;
    timer.form().dispatch(&timer, Event::Timer);
}

void Runtime::closeRequested(Form& form) { unload(form); }

std::vector<LineSpan> Runtime::captionLines(const Control& control, const std::string& caption, float width) const {
    // A control with an empty font is measured in its form's font.
    const FontSpec& font = control.design().font.empty() ? control.form().design().font : control.design().font;
    return breakLines(caption, width, [&](std::string_view piece) { return host_.textWidth(font, piece); });
}

float Host::textWidth(const FontSpec& font, std::string_view text) {
    int chars = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "é" in two bytes
    // counts once. At a font height of 12 pixels each takes 6, making two characters 12 wide, or
    // 13 in bold.
    for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const float advance = float(pointsToPixels(font.size)) / 2;
    return chars * advance * (font.bold ? 13.0f / 12.0f : 1.0f);
}

void Runtime::changed(Control& control, Prop prop) {
    Form& form = control.form();
    if (!form.loaded_) return;
    host_.controlChanged(control, prop);
    // The tests below look at the held controls, not at the one that changed, because disabling or
    // hiding a frame also puts the controls inside it out of use.
    if (prop == Prop::Enabled || prop == Prop::Visible) {
        // A control that can no longer be used lets go of the pointer, the
        // keyboard and the focus.
        if (pointer_ && pointer_->control &&
            !(pointer_->control->effectivelyVisible() && pointer_->control->effectivelyEnabled()))
            endPresses();
        if (space_ && !space_->canFocus()) {
            showPressed(space_, false);
            space_ = nullptr;
        }
        keepFocusTakable(form);
    }
}

void Runtime::timerSwitched(Control& timer) {
    if (!timer.form().loaded_) return;
    // The same condition load() starts timers on: an enabled timer with an interval of 0 does not
    // run.
    if (timer.Enabled() && timer.Interval() > 0) {
        host_.startTimer(timer);
    } else {
        host_.stopTimer(timer);
    }
}

}  // namespace rt
