// What a host must do for the forms layer: the one list of its duties.
//
// The forms layer (Runtime, Form, Control) keeps the model: every property
// as last written, what is loaded and shown, the open boxes, the rules of
// input. A host shows that model on its platform and turns its platform's
// input into the layer's entry points. A host decides nothing the model
// already says; where a rule is shared, it lives in the layer, not here.
//
// Duties, by subject:
//
// Screens (createView, showView, destroyView)
//   - A screen is one top-level window whose client area is exactly
//     clientWidth x clientHeight twips, at kTwipsPerPixel twips a logical
//     pixel, and fixed in size (a maximise request leaves it unchanged; a
//     screen without a taskbar button never stays minimised).
//   - Title: the caption. FormBorder::None has no title bar and no border;
//     FixedSingle and FixedDialog have a fixed border. The close box (and a
//     system menu) only where controlBox is set; no minimise or maximise box.
//   - Place: StartPosition::CenterScreen centres the client area on the work
//     area, keeping the title bar of a window larger than it on it
//     (centredClientPlace, window_place.h); Manual puts the client area's
//     corner at (left, top) twips from the screen's corner, moved onto the
//     work area where the window would not lie whole on it
//     (keptClientPlace). A taskbar button only where showInTaskbar is set.
//   - Icon: the program icon (32 x 32 and 16 x 16, 16 colours) on screens
//     that have a control box or a title bar, except where the design gives
//     none (the about box shows no icon of its own).
//   - The background picture of the design, if any, at its natural size from
//     the client area's top-left corner.
//   - The window manager's (or the system menu's) close goes to
//     Runtime::closeRequested; nothing else closes a window.
//   - destroyView may defer the real destruction until no handler is on the
//     stack (HandlerDepth, handler_depth.h), but the window disappears at once.
//
// Controls (createView builds them all, controlChanged keeps them current)
//   - One view per control of the design table, inside its container (the
//     screen or a frame), at Left/Top and Width/Height twips inside it.
//   - Z-order is table order: an earlier control lies in front of a later one.
//   - Every property of Prop is shown at once when controlChanged reports it;
//     a host never reads a value back from its views (the model is the
//     truth: Left/Top and the bar's Value as written).
//   - Per kind: push button (caption; looks pressed as showPressed says);
//     label (caption in the layer's lines, alignment, border, opaque or
//     transparent back, colours); text box (text, multi-line, locked
//     against user edits, scroll bars; max length is the model's);
//     frame (etched edge with its caption; contains its controls); option
//     button (its selection is the model's: Control::Selected); progress bar
//     (a horizontal fill from Min to Max by Value); image (a picture of the
//     program's assets, at natural size from the top-left corner, or
//     stretched to fill); picture box (its picture at natural size); shape
//     (rectangle or the largest centred circle, border and fill); line;
//     timer (no view).
//   - Fonts: the control's font, or the screen's when it has none, drawn
//     as planFont (font_plan.h) says: face, pixel size or bitmap strike,
//     the face's own bold or the regular face emboldened. textWidth
//     measures in that font. Colours: RGB as given; system colours from
//     the classic palette (rgbOf, palette.h).
//   - Labels: the caption in the lines Runtime::captionLines gives (the
//     layer breaks them; the host draws each line as it is).
//   - Disabled controls are drawn disabled (grey captions).
//   - Focus: the screen opens with the focus on Form::focused() (its
//     firstFocus()); afterwards the layer moves it and says so through
//     focusChanged. The host shows it where the layer puts it and moves it
//     on its own nowhere (a toolkit's arrow-key or disabled-widget focus
//     moves are kept from happening or overridden).
//   - Pressed buttons: a push or option button looks pressed while
//     showPressed says so (the layer's pointer and Space rules).
//
// Input: a host reports, the layer decides (Runtime, runtime.h)
//   - The pointer: pointerMoved / pointerPressed / pointerReleased with the
//     place in twips of the screen's client area (pixelToTwips of a logical
//     pixel, units.h), primary button only, and the kind of pointer
//     (Pointer: a mouse, a pen or a finger) wherever the platform says it.
//     Hit testing (hitTest(), hit_test.h), press and release pairing,
//     capture while pressed, the focus a press gives, disabled controls,
//     open boxes and what a finger's press means are the layer's.
//   - Keys: keyDown / keyUp with the layer's Key (Key::Other for any other
//     key), Shift, and whether the platform repeats a held key. When the
//     layer returns true the key goes no further (a text box keeps the keys
//     it edits with; everything else is taken). A platform that repeats a
//     held key as up-and-down pairs reports only the downs, as repeats.
//   - Older entry points, for hosts that route natively: Runtime::mouseMove
//     with the control under the pointer (nullptr: the screen), click,
//     pressFocused, arrowKey. The layer drops input while a box is open and
//     input to disabled controls either way.
//   - The window manager's close: Runtime::closeRequested.
//
// Timers (startTimer, stopTimer)
//   - A started timer ticks every Interval() ms, each tick through
//     Runtime::tick, on the GUI thread, against its deadlines (previous
//     deadline plus the interval), not against when its last tick ran:
//     one TickSchedule (tick_schedule.h) per timer, re-armed before the
//     tick runs, missed deadlines skipped without a burst.
//   - Ticks are re-entrant: while a tick's handler waits in a message box,
//     the same timer keeps ticking and its handler may run again.
//
// Message boxes (runMessageBox, closeMessageBox)
//   - runMessageBox shows a modal box, owned by box.owner's window, with the
//     text, the title, the icon of the style (boxIconOf, box_icon.h) and
//     the single button OK, laid out by layoutMessageBox (box_layout.h)
//     where the host draws its own boxes (the system's box keeps the
//     system's layout), and returns when it is dismissed (box.dismissed is
//     then true). Meanwhile a nested loop runs: timers tick, other boxes
//     may open above it.
//   - A box closed under one opened later hides at once, and its
//     runMessageBox returns only after every box opened after it has
//     returned (the nesting is one stack).
//   - closeMessageBox closes an open box as if dismissed (the layer calls it
//     when the box's screen is unloaded; tests use it too).
//   - The layer keeps the bound on open boxes (Runtime::kMaxOpenBoxes).
//
// Sound and the end (beep, quit)
//   - beep: the system's beep, audible where the platform can; several in a
//     row are spaced BeepQueue::kSpacingMs apart (beep_queue.h) so that each
//     is heard. It writes nothing, prints nothing and starts no process.
//   - quit: the last screen has been unloaded; end the program (exit code 0)
//     once the handler on the stack has returned.
#pragma once

#include <string>
#include <string_view>

#include "runtime/control.h"

namespace rt {

class Form;

struct MessageBox {
    int id = 0;
    Form* owner = nullptr;  // the screen whose handler opened it
    std::string text;
    int style = 0;  // 16 stop, 32 question, 48 exclamation, 64 information
    std::string title;
    bool dismissed = false;
};

class Host {
public:
    virtual ~Host() = default;

    // A screen was created: build its window and every control's view,
    // hidden.
    virtual void createView(Form& form) = 0;
    // Show the screen's window, placed, with the focus on firstFocus().
    virtual void showView(Form& form) = 0;
    // A screen was unloaded: its window goes.
    virtual void destroyView(Form& form) = 0;
    // A property of a control changed: show it.
    virtual void controlChanged(Control& control, Prop prop) = 0;

    // Start ticking every control.Interval() ms from now, or stop.
    virtual void startTimer(Control& timer) = 0;
    virtual void stopTimer(Control& timer) = 0;

    // Shows a modal box and returns when it is dismissed; timers keep ticking
    // meanwhile, in a nested loop.
    virtual void runMessageBox(MessageBox& box) = 0;
    // Closes an open box as if dismissed; its runMessageBox returns once
    // every box opened after it has returned too.
    virtual void closeMessageBox(MessageBox& box) = 0;

    virtual void beep() = 0;
    // No screen is loaded any more: end the program.
    virtual void quit() = 0;

    // ---- duties with a default, for hosts that have nothing to show for them.

    // The layer moved the focus of a shown screen (Form::focused()) to
    // `focused`, nullptr: to the screen itself. Show it there, so that the
    // platform's keys come from that control. Not called for the focus a
    // screen opens with (showView puts it on Form::focused()).
    virtual void focusChanged(Form& /*form*/, Control* /*focused*/) {}
    // Show a push or option button pressed (down) or not, as the layer's
    // pointer and Space rules say; the click itself comes from the layer.
    virtual void showPressed(Control& /*button*/, bool /*down*/) {}

    // The width in logical pixels of `text` drawn on one line in `font` (as
    // the font plan draws it, font_plan.h): what the layer's line breaker
    // (text_layout.h, Runtime::captionLines) measures with. The default is
    // a fixed estimate (half the font's pixel size a character, bold a
    // twelfth wider), for hosts that do not measure.
    virtual float textWidth(const FontSpec& font, std::string_view text);
};

}  // namespace rt
