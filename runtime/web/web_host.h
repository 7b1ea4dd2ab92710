// The browser host: the screens as elements of a web page, built with
// Emscripten. The page (page.js) draws, reports raw input and arms one-shot
// delays; this side hands the input to the forms layer, keeps each timer's
// schedule, sends fonts as the layer's plan, captions as the layer's lines
// and boxes as its layout (measuring text on the page for it), all as JSON
// (json.h) with the words for those who hear the page (access.h), and runs
// every call into the layer on a fiber of its own (fibers.h), so that a
// handler waiting in a message box gives the page back (Asyncify unwinds it)
// and resumes later.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/host.h"
#include "runtime/runtime.h"
#include "runtime/tick_schedule.h"
#include "runtime/units.h"
#include "runtime/web/fibers.h"

namespace rt::web {

class WebHost : public Host {
public:
    WebHost();
    ~WebHost() override;

    void attach(Runtime& runtime) { runtime_ = &runtime; }

    // Entries from the page. Each runs its work on a new fiber and returns
    // once every fiber is either done or waiting in a box.
    void start(std::function<void()> startup);
    // The primary button's pointer at a place of a screen's client area, in
    // CSS pixels.
    // kind: the pointer's (0 a mouse, 1 a pen, 2 a finger), as the page's
    // Pointer Events say.
    void pointerMoved(int formId, double x, double y, int kind);
    void pointerPressed(int formId, double x, double y, int kind);
    void pointerReleased(int formId, double x, double y);
    // The page's room changed (a resize, a phone turned): the shown screens
    // go where the layer puts them on the room it has now.
    void refit();
    // A key (the page's KeyboardEvent.key) down or up. keyTaken() then says
    // whether the layer took it, so that the page lets it go no further (a
    // call that switches fibers returns no value to the page).
    void key(int formId, const char* name, bool down, Modifiers mods, bool repeat);
    bool keyTaken() const { return keyTaken_; }
    // A timer's delay, armed by the page, ran out.
    void delayOver(int timerId);
    void dismiss(int boxId);
    // A key (KeyboardEvent.key) on the top box, whose OK shows pressed or
    // not: what the layer's box rule does with it (a BoxKey); it dismisses
    // the box itself.
    int boxKey(int boxId, const char* name, bool down, bool repeat, bool okPressed);
    void closeRequested(int formId);
    void textEdited(int controlId, const char* text);

    // Host.
    void createView(Form& form) override;
    void showView(Form& form) override;
    void destroyView(Form& form) override;
    void controlChanged(Control& control, Prop prop) override;
    void startTimer(Control& timer) override;
    void stopTimer(Control& timer) override;
    void runMessageBox(MessageBox& box) override;
    void closeMessageBox(MessageBox& box) override;
    void beep() override;
    void quit() override;
    void focusChanged(Form& form, Control* focused) override;
    float textWidth(const FontSpec& font, std::string_view text) override;
    void showPressed(Control& button, bool down) override;

    // For the tests and the benchmark: fibers alive now (running or waiting).
    std::size_t fibers() const { return fibers_.count(); }

private:
    void enter(std::function<void()> work);

    Form* form(int id) const;
    Control* control(int id) const;
    int idOf(const Form& f) const;
    int idOf(const Control& c) const;
    void arm(int timerId);
    // The lines of a caption as the layer breaks it in the control's room,
    // as JSON; empty for a kind whose caption is not drawn in lines.
    std::string linesOf(const Control& c, const std::string& caption) const;
    // The dots of the control's focus rectangle as an SVG path; empty for a
    // kind that shows none.
    std::string focusOf(const Control& c) const;
    float textWidthOf(const FontSpec& font, std::string_view text) const;
    // Where a screen goes on the page's room (area_), by the layer's rule;
    // kept as the window's place for the boxes it opens.
    PixelPoint placeOf(const Form& form);
    // The page's room as it says now; whether it changed.
    bool readArea();
    // Every shown screen but `except` to its place again, and the open boxes.
    void placeShown(const Form* except);
    // An open box's window: its outer size, the screen it belongs to and how
    // many boxes lie below it; where the layer puts it on the page's room.
    struct OpenBox {
        int width = 0, height = 0;
        const Form* owner = nullptr;
        int depth = 0;
    };
    PixelPoint boxAt(const OpenBox& box) const;

    Runtime* runtime_ = nullptr;
    Fibers fibers_;

    std::map<const Form*, int> formIds_;
    std::map<const Form*, PixelRect> places_;  // each shown screen's window on the page
    std::map<const Control*, int> controlIds_;
    std::vector<Form*> formById_;
    std::vector<Control*> controlById_;
    std::map<int, TickSchedule> schedules_;  // timer id -> its deadlines, while it runs
    PixelRect area_;                         // the page's room, as last read
    std::map<int, OpenBox> boxes_;           // by box id
    bool ended_ = false;
    bool keyTaken_ = false;
};

}  // namespace rt::web
