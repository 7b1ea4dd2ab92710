// A control of a screen: its design settings and the properties that handlers
// read and write. Control objects live as long as their screen object; an
// unload puts them back to their design state, so a reference to one never
// dangles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/design.h"

namespace rt {

class Form;

// Properties whose change a host must show.
enum class Prop : std::uint8_t { Caption, Left, Top, Visible, Enabled, ForeColor, Selected, Value };

const char* toString(Prop p);

class Control {
public:
    Control(Form& form, const ControlDesign& design, int order);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& form() const { return form_; }
    const ControlDesign& design() const { return design_; }
    Kind kind() const { return design_.kind; }
    const std::string& name() const { return design_.name; }
    int index() const { return design_.index; }
    // Place in the design table: 0 lies in front of everything else.
    int order() const { return order_; }
    // "Name" or "Name(index)".
    std::string key() const;
    // The frame this control lies in, or nullptr for the screen.
    Control* container() const { return container_; }

    // Caption of a label, button, frame or option button; text of a text box.
    const std::string& Caption() const { return caption_; }
    void setCaption(std::string_view value);
    const std::string& Text() const { return caption_; }
    // Moves on whenever the caption changes (a reset included): a caption
    // read at the same version is the same caption, found without comparing.
    std::uint64_t captionVersion() const { return captionVersion_; }
    void setText(std::string_view value) { setCaption(value); }

    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return design_.width; }
    float Height() const { return design_.height; }
    void setLeft(float twips);
    void setTop(float twips);

    bool Visible() const { return visible_; }
    void setVisible(bool value);
    // For a timer, whether it ticks.
    bool Enabled() const { return enabled_; }
    void setEnabled(bool value);

    Color ForeColor() const { return foreColor_; }
    void setForeColor(Color value);
    Color BackColor() const;
    Color FillColor() const;
    Color BorderColor() const;

    // Option button: whether it is the selected one of its group.
    bool Selected() const { return selected_; }
    void setSelected(bool value);

    // Progress bar.
    float Value() const { return value_; }
    void setValue(float value);
    float Min() const { return design_.min; }
    float Max() const { return design_.max; }

    int Interval() const { return design_.interval; }

    // Visible here and in every frame around it.
    bool effectivelyVisible() const;
    bool effectivelyEnabled() const;
    // Whether the kind can hold the keyboard focus at all.
    bool focusableKind() const;
    // Whether it can take the focus now.
    bool canFocus() const;

    // Back to the design settings (used on load and unload).
    void reset();
    void setContainer(Control* frame) { container_ = frame; }

private:
    void changed(Prop p);

    Form& form_;
    const ControlDesign& design_;
    int order_;
    Control* container_ = nullptr;

    std::string caption_;
    std::uint64_t captionVersion_ = 0;
    float left_ = 0, top_ = 0;
    bool visible_ = true, enabled_ = true, selected_ = false;
    Color foreColor_;
    float value_ = 0;
};

// Cuts a UTF-8 text to its first `maxChars` characters (0: no limit).
std::string cutToChars(std::string_view text, int maxChars);
// How many bytes the first `maxChars` characters of a UTF-8 text take.
std::size_t charsLength(std::string_view text, int maxChars);

}  // namespace rt
