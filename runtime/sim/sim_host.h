// A host without windows for tests: a virtual clock, scripted input and a
// transcript of what a user would see and hear.
//
// The screens run on a strand of their own (a coroutine, one per start),
// strictly taking turns with the test: every step (click, move, advance the
// clock, dismiss a box) runs there, and the step call returns once the
// screens wait for the next step, either idle or inside a message box's
// nested loop. A test thus reads naturally, and can look at the screens
// while a box is open.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/host.h"
#include "runtime/runtime.h"
#include "runtime/sim/strand.h"
#include "runtime/timer_queue.h"

namespace rt::sim {

struct Entry {
    std::int64_t time;  // virtual ms
    std::string what;
};

class SimHost : public Host {
public:
    SimHost();
    ~SimHost() override;

    // Starts the screens' strand and runs `startup` on it.
    void start(std::function<void()> startup);
    // Unwinds every handler still waiting in a box and ends the strand. Must
    // run before the screens are destroyed.
    void shutdown();

    // Steps.
    void click(Form& form, std::string_view control, int index = -1);  // at the control's centre
    void clickAt(Form& form, float x, float y);                        // client twips
    void moveOver(Form& form, std::string_view control, int index = -1);
    void moveAt(Form& form, float x, float y, Pointer kind = Pointer::Mouse);
    // A finger's tap at the control's centre (or at client twips): it comes
    // down there and lifts, with no move before.
    void tap(Form& form, std::string_view control, int index = -1);
    void tapAt(Form& form, float x, float y);
    void press();                      // Space on the focused button, or OK on the top box
    void tab(bool backwards = false);  // Tab (Shift+Tab) on the active screen
    void arrow(int step);              // an arrow key on the focused option button (+1 down/right, -1 up/left)
    // The raw input a platform reports, as it is, to the active screen (keys)
    // or to the screen given (the pointer, at client twips).
    void keyDown(Key key, Modifiers mods = {}, bool repeat = false);
    void keyUp(Key key, Modifiers mods = {});
    void pointerDown(Form& form, float x, float y, Pointer kind = Pointer::Mouse);
    void pointerUp(Form& form, float x, float y);
    // Whether the last key step was taken by the layer.
    bool keyTaken() const { return keyTaken_; }
    // Whether the layer shows the button pressed now.
    bool shownPressed(const Control& button) const { return pressed_.count(&button) != 0; }
    void advance(std::int64_t ms);
    void dismiss();                      // the top box
    void dismiss(int nth);               // the nth open box, 0 = first opened
    void closeWindow(Form& form);        // the window manager's close request
    void run(std::function<void()> fn);  // any code on the screens' strand

    // State, read between steps (the transcript while the screens exist).
    std::int64_t now() const { return now_; }
    const std::vector<Entry>& transcript() const {
        writeOut();
        return transcript_;
    }
    // Transcript lines (without times) that start with `prefix`.
    std::vector<std::string> lines(std::string_view prefix = "") const;
    void clearTranscript() {
        unwritten_.clear();
        transcript_.clear();
    }
    std::vector<MessageBox> boxes() const;  // open, first opened first
    // The same without copies, for checks run after every step.
    std::size_t boxCount() const;
    template <class Visit>
    void forEachBox(Visit visit) const {
        for (const MessageBox* b : open_)
            if (!b->dismissed) visit(*b);
    }
    int beeps() const { return beeps_; }
    bool ended() const { return quit_; }
    Form* active() const { return active_; }
    // The focus of the active screen (the layer's, Form::focused()).
    Control* focus() const;
    // Whether the timer would tick now.
    bool timerRunning(const Control& timer) const { return timers_.running(timer); }
    template <class Visit>
    void forEachRunningTimer(Visit visit) const {
        timers_.forEach(visit);
    }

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
    void showPressed(Control& button, bool down) override;

private:
    struct Shutdown {};

    void post(std::function<void()> step);
    // On the screens' strand: waits for the next step and runs it.
    void runNextStep();
    void log(std::string what);
    // A line as it happened. A property's change is written out only when
    // the transcript is read: a long wait changes captions and places on
    // thousands of ticks, and a run of random events reads none of them.
    struct Record {
        std::int64_t time;
        std::string text;                  // the line, or the caption a change set
        const Control* control = nullptr;  // a change of this control's `prop`
        Prop prop = Prop::Caption;
        bool flag = false;
        float number = 0;
        Color color{};
    };
    void writeOut() const;
    void advanceTo(std::int64_t target);
    void routeClick(Form& form, float x, float y);
    static void centreOf(const Control& c, float& x, float& y);
    void key(Key key, Modifiers mods);

    // The strand hands each turn over completely, so these need no lock.
    std::unique_ptr<Strand> strand_;
    std::function<void()> pending_;
    bool stepReady_ = false;
    bool stopping_ = false;
    bool stepping_ = false;  // a step is running on the strand
    std::exception_ptr error_;

    std::int64_t now_ = 0;
    std::int64_t target_ = 0;  // where the clock runs to
    // The running timers, the next to tick at the front (found without a
    // scan on each of the many ticks of a long wait).
    TimerQueue timers_;
    std::vector<MessageBox*> open_;
    // Lines written out, then those not yet.
    mutable std::vector<Entry> transcript_;
    mutable std::vector<Record> unwritten_;
    Form* active_ = nullptr;
    bool keyTaken_ = false;
    std::set<const Control*> pressed_;
    std::vector<Form*> shownOrder_;  // screens shown and still loaded, last shown last
    int beeps_ = 0;
    bool quit_ = false;
};

}  // namespace rt::sim
