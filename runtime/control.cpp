/*
 * Keeps a control's changeable state apart from its constant design entry, which reset() copies in
 * again. The setters share one path: load the form, return if the value is unchanged, store it,
 * then report the property to the runtime through changed(). Loading has to come first, since a
 * load resets the controls and would wipe a value stored before it. The container chain, set from
 * outside, decides effective visibility, focus and option groups.
 */
#include "runtime/control.h"

#include "runtime/form.h"
#include "runtime/runtime.h"

namespace rt {

Control::Control(Form& form, const ControlDesign& design, int order) : form_(form), design_(design), order_(order) {
    reset();
}

std::string Control::key() const {
    if (design_.index < 0) return design_.name;
    return design_.name + "(" + std::to_string(design_.index) + ")";
}

// Reports nothing to the runtime, unlike the setters, and leaves container_ as it is.
void Control::reset() {
    // In place: a load and an unload reset every control of the screen, and
    // a program starts a hundred times in a run of random events.
    const std::string_view caption = design_.caption;
    // Only a text box has a limit; the 0 lets other kinds keep the whole caption.
    caption_.assign(caption.substr(0, charsLength(caption, design_.kind == Kind::TextBox ? design_.maxLength : 0)));
    // Moves on even if the text came out the same: a needless refetch, but no missed change.
    ++captionVersion_;
    left_ = design_.left;
    top_ = design_.top;
    visible_ = design_.visible;
    enabled_ = design_.enabled;
    selected_ = design_.selected;
    value_ = design_.min;
    if (design_.foreColor) {
        foreColor_ = *design_.foreColor;
    } else {
        foreColor_ = design_.kind == Kind::TextBox ? Color::WindowText() : Color::ButtonText();
    }
}

Color Control::BackColor() const {
    if (design_.backColor) return *design_.backColor;
    return design_.kind == Kind::TextBox ? Color::Window() : Color::ButtonFace();
}

Color Control::FillColor() const { return design_.fillColor.value_or(Color::Rgb(0, 0, 0)); }
Color Control::BorderColor() const { return design_.borderColor.value_or(Color::Rgb(0, 0, 0)); }

void Control::changed(Prop p) { form_.runtime().changed(*this, p); }

// Compared before anything is copied: screens set the same caption on every
// tick of a 5 ms timer.
void Control::setCaption(std::string_view value) {
    form_.ensureLoaded();
    if (design_.kind == Kind::TextBox) {
        // Cut before comparing: with a limit of 3, setting "abcd" over "abc" is no change and
        // reports nothing.
        std::string cut = cutToChars(value, design_.maxLength);
        if (cut == caption_) return;
        caption_ = std::move(cut);
    } else {
        if (value == caption_) return;
        caption_.assign(value);
    }
    ++captionVersion_;
    changed(Prop::Caption);
}

void Control::setLeft(float twips) {
    form_.ensureLoaded();
    if (twips == left_) return;
    left_ = twips;
    changed(Prop::Left);
}

void Control::setTop(float twips) {
    form_.ensureLoaded();
    if (twips == top_) return;
    top_ = twips;
    changed(Prop::Top);
}

void Control::setVisible(bool value) {
    form_.ensureLoaded();
    if (value == visible_) return;
    visible_ = value;
    changed(Prop::Visible);
}

void Control::setEnabled(bool value) {
    form_.ensureLoaded();
    if (value == enabled_) return;
    enabled_ = value;
    // A timer's switch goes to timerSwitched() alone; no Prop::Enabled is reported for it.
    if (design_.kind == Kind::Timer) {
        form_.runtime().timerSwitched(*this);
    } else {
        changed(Prop::Enabled);
    }
}

void Control::setForeColor(Color value) {
    form_.ensureLoaded();
    if (value == foreColor_) return;
    foreColor_ = value;
    changed(Prop::ForeColor);
}

void Control::setSelected(bool value) {
    form_.ensureLoaded();
    if (value == selected_) return;
    selected_ = value;
    changed(Prop::Selected);
    // Clearing a button ends here, so a group can be left with none selected.
    if (!value || design_.kind != Kind::OptionButton) return;
    // One group per direct container: clear the others of this one only.
    for (const auto& other : form_.controls()) {
        // Containers are compared by pointer, so option buttons directly on the screen, whose
        // container is nullptr, form one group too.
        if (other.get() != this && other->kind() == Kind::OptionButton && other->container() == container_ &&
            other->selected_) {
            other->selected_ = false;
            other->changed(Prop::Selected);
        }
    }
}

void Control::setValue(float value) {
    form_.ensureLoaded();
    if (value == value_) return;
    value_ = value;
    changed(Prop::Value);
}

bool Control::effectivelyVisible() const {
    // Starts at the control itself and climbs: a visible button in a hidden frame gives false,
    // while its own flag stays true.
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_) return false;
    return true;
}

bool Control::effectivelyEnabled() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->enabled_) return false;
    return true;
}

bool Control::focusableKind() const {
    switch (design_.kind) {
    case Kind::PushButton:
    case Kind::TextBox:
    case Kind::OptionButton:
    case Kind::PictureBox: return true;
    default: return false;
    }
}

bool Control::canFocus() const { return focusableKind() && effectivelyVisible() && effectivelyEnabled(); }

std::string cutToChars(std::string_view text, int maxChars) {
    return std::string(text.substr(0, charsLength(text, maxChars)));
}

// Steps from lead byte to lead byte: for "é€" a limit of 1 gives 2 bytes and a limit of 2 gives 5,
// so a cut does not split a well-formed character.
std::size_t charsLength(std::string_view text, int maxChars) {
    if (maxChars <= 0) return text.size();
    std::size_t i = 0;
    int chars = 0;
    while (i < text.size() && chars < maxChars) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A sequence broken off at the end counts as one character and is clamped, so the result
        // never exceeds the text's size.
        if (i + len > text.size()) len = text.size() - i;
        i += len;
        ++chars;
    }
    return i;
}

}  // namespace rt
