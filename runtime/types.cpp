/*
 * Gives colours and the layer's enumerations their text. A colour is built into a new string,
 * while the enumeration overloads return string literals, which stay valid for the whole run and
 * must not be freed. Their switches have no default, so a compiler can warn when a new enumerator
 * lacks a case; a value that matches no case comes out as "?".
 */
#include "runtime/types.h"

#include <cstdio>

#include "runtime/control.h"

namespace rt {

std::string toString(const Color& c) {
    switch (c.sys) {
    case Color::Sys::ButtonFace: return "ButtonFace";
    case Color::Sys::ButtonText: return "ButtonText";
    case Color::Sys::Window: return "Window";
    case Color::Sys::WindowText: return "WindowText";
    // None means a plain RGB value, so it leaves the switch to be written as numbers below.
    case Color::Sys::None: break;
    }
    // Each channel is masked to 0..255, so the longest text, "(255, 255, 255)", takes 16 bytes
    // with its terminator; 0xFF8000 gives "(255, 128, 0)".
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d)", c.red(), c.green(), c.blue());
    return buf;
}

const char* toString(Kind k) {
    switch (k) {
    case Kind::PushButton: return "push button";
    case Kind::Label: return "label";
    case Kind::TextBox: return "text box";
    case Kind::Frame: return "frame";
    case Kind::OptionButton: return "option button";
    case Kind::Shape: return "shape";
    case Kind::Line: return "line";
    case Kind::Image: return "image";
    case Kind::PictureBox: return "picture box";
    case Kind::Timer: return "timer";
    case Kind::ProgressBar: return "progress bar";
    }
    return "?";
}

const char* toString(Event e) {
    switch (e) {
    case Event::Load: return "Load";
    case Event::Click: return "Click";
    case Event::MouseMove: return "MouseMove";
    case Event::Timer: return "Timer";
    }
    return "?";
}

const char* toString(Key k) {
    switch (k) {
    case Key::Other: return "Other";
    case Key::Tab: return "Tab";
    case Key::Enter: return "Enter";
    case Key::Space: return "Space";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Up: return "Up";
    case Key::Down: return "Down";
    case Key::Escape: return "Escape";
    }
    return "?";
}

const char* toString(Pointer p) {
    switch (p) {
    case Pointer::Mouse: return "mouse";
    case Pointer::Pen: return "pen";
    case Pointer::Touch: return "touch";
    }
    return "?";
}

const char* toString(Prop p) {
    switch (p) {
    case Prop::Caption: return "Caption";
    case Prop::Left: return "Left";
    case Prop::Top: return "Top";
    case Prop::Visible: return "Visible";
    case Prop::Enabled: return "Enabled";
    case Prop::ForeColor: return "ForeColor";
    // Shares its text with Prop::Value, so the text alone does not tell the two apart.
    case Prop::Selected: return "Value";
    case Prop::Value: return "Value";
    }
    return "?";
}

}  // namespace rt
