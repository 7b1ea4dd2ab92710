// Basic value types of the forms layer: colours, fonts and the enumerations
// that a design table uses.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace rt {

// A colour is either a 24-bit RGB value or one of the desktop's system
// colours, which the host resolves to its palette.
struct Color {
    enum class Sys : std::uint8_t { None, ButtonFace, ButtonText, Window, WindowText };

    std::uint32_t rgb = 0;  // 0xRRGGBB when sys == None
    Sys sys = Sys::None;

    static constexpr Color Rgb(int r, int g, int b) {
        return Color{(std::uint32_t(r & 0xff) << 16) | (std::uint32_t(g & 0xff) << 8) | std::uint32_t(b & 0xff),
                     Sys::None};
    }
    static constexpr Color System(Sys s) { return Color{0, s}; }
    static constexpr Color ButtonFace() { return System(Sys::ButtonFace); }
    static constexpr Color ButtonText() { return System(Sys::ButtonText); }
    static constexpr Color Window() { return System(Sys::Window); }
    static constexpr Color WindowText() { return System(Sys::WindowText); }

    constexpr bool isSystem() const { return sys != Sys::None; }
    constexpr int red() const { return int((rgb >> 16) & 0xff); }
    constexpr int green() const { return int((rgb >> 8) & 0xff); }
    constexpr int blue() const { return int(rgb & 0xff); }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

std::string toString(const Color& c);

// Font of a control or a screen. An empty name means "the screen's font".
// Built by constructors rather than as an aggregate: GCC 12 at -O3 takes the
// name of an aggregate font inside a design table for "maybe uninitialized" on
// the path that unwinds the table if a later member throws.
struct FontSpec {
    std::string name;
    float size = 0;  // points
    bool bold = false;
    FontSpec() = default;
    FontSpec(std::string name, float size, bool bold) : name(std::move(name)), size(size), bold(bold) {}
    bool empty() const { return name.empty(); }
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class Kind : std::uint8_t {
    PushButton,
    Label,
    TextBox,
    Frame,
    OptionButton,
    Shape,
    Line,
    Image,
    PictureBox,
    Timer,
    ProgressBar,
};

const char* toString(Kind k);

enum class Align : std::uint8_t { Left, Right, Center };
enum class Border : std::uint8_t { None, FixedSingle };
enum class BackStyle : std::uint8_t { Opaque, Transparent };
enum class ScrollBars : std::uint8_t { None, Horizontal, Vertical, Both };
enum class ShapeKind : std::uint8_t { Rectangle, Circle };
enum class FillStyle : std::uint8_t { Transparent, Solid };

// Window decoration of a screen.
enum class FormBorder : std::uint8_t { None, FixedSingle, FixedDialog };

enum class Event : std::uint8_t { Load, Click, MouseMove, Timer };

const char* toString(Event e);

// One logical pixel is 15 twips.
inline constexpr int kTwipsPerPixel = 15;

// The keys the forms layer gives a meaning to, whatever the platform calls
// them (Escape on a message box only); every other key is Other and stays
// the platform's (typing into a text box). The modifiers held travel beside
// the key.
enum class Key : std::uint8_t { Other, Tab, Enter, Space, Left, Right, Up, Down, Escape };

// The modifier keys held when a key goes down or up, as the platform says.
struct Modifiers {
    bool shift = false, ctrl = false, alt = false, meta = false;
    // Ctrl, Alt or Meta: a combination the platform and the desktop have
    // their own meanings for (Alt+F4, Ctrl+C, a window manager's keys).
    constexpr bool command() const { return ctrl || alt || meta; }
    friend constexpr bool operator==(const Modifiers&, const Modifiers&) = default;
};
inline constexpr Modifiers kShift{true};

const char* toString(Key k);

// What a press of the pointer comes from, as the platform says: a mouse and
// a pen that hovers are over a place before they press there; a finger
// arrives where it comes down.
enum class Pointer : std::uint8_t { Mouse, Pen, Touch };

const char* toString(Pointer p);

}  // namespace rt
