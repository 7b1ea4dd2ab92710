// Random real input for the whole program on the Win32 host (under Wine
// here), checked after every event with the same rules as on the other
// hosts (tests/core/random_events.h).
//
// Input goes through SendInput (the pointer, its button, the keys) and
// window messages (the window manager's close, a box closed as the host
// closes one); each event is checked once its input has been taken. The
// events come from a thread timer, so that they go on inside the nested loop
// of an open box. Half the programs (two in every four) run on the real
// clock: an "advance" lets up to 50 ms pass, so the long runs are reached by
// starting every other program at the next of the thirteen screens. The
// other half run on the host's virtual clock, which an "advance" moves on by
// its time as on the simulated host: the backup counts down to its end, and
// the compression run, left alone, stacks a box on every tick up to the
// bound, each turn of a box's loop going on with the time still owed. Real
// input is slow here, so the run is short (ZORNEX_WIN32_RANDOM_EVENTS
// chooses another length, ZORNEX_RANDOM_SEED another seed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "app/registry.h"
#include "runtime/form.h"
#include "runtime/hit_test.h"
#include "tests/core/random_events.h"
#include "tests/win32/win32_support.h"

using namespace std::chrono_literals;
using w32test::host;

namespace {

using app::kScreens;

void sendButton(bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
}

class Win32RandomEvents {
public:
    Win32RandomEvents(std::uint64_t seed, std::size_t count) : seed_(seed), count_(count), rng_(seed) {}
    // These events in place of random ones, for one program started at
    // `start`: a failure's events, replayed.
    Win32RandomEvents(std::string start, std::vector<fuzz::Event> script, bool virtualClock)
        : Win32RandomEvents(0, script.size()) {
        script_ = std::move(script);
        scriptStart_ = std::move(start);
        scriptVirtual_ = virtualClock;
    }

    // Runs every event; "" or the broken rule with what led to it.
    std::string run() {
        const auto t0 = std::chrono::steady_clock::now();
        while (done_ < count_ && failure_.empty()) {
            startProgram();
            timer_ = SetTimer(nullptr, 0, 5, tick);
            self() = this;
            // Until this program has ended (every box's loop unwinds by
            // itself then) or the run is over.
            w32test::pumpUntil([&] { return (ended_ && !pending_) || done_ >= count_ || !failure_.empty(); }, 600s);
            KillTimer(nullptr, timer_);
            // Unwinds the boxes' loops before the screens go: up to the
            // bound's worth.
            for (HWND b : host().openBoxes()) PostMessageW(b, WM_COMMAND, IDOK, 0);
            w32test::pumpUntil([] { return host().openBoxes().empty(); }, 60s);
            for (rt::Form* f : program_->runtime().forms())
                if (f->loaded()) f->Unload();
            // The windows' last messages run while the program still lives.
            if (!w32test::settle(60s) && failure_.empty()) failure_ = "settle: the unloaded screens' messages go on";
            program_.reset();
            if (virtual_) host().useVirtualClock(false);
        }
        host().setQuitHandler([] {});
        tally_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return failure_;
    }

    std::size_t events() const { return done_; }
    double seconds() const { return tally_.seconds; }
    std::size_t programs() const { return tally_.programs; }
    std::size_t maxBoxes() const { return tally_.maxBoxes; }
    const std::set<std::string>& seen() const { return tally_.seen; }
    const std::map<std::string, int>& endings() const { return tally_.endings; }
    fuzz::Tally tally() const {
        fuzz::Tally t = tally_;
        t.events = events();
        return t;
    }

private:
    static Win32RandomEvents*& self() {
        static Win32RandomEvents* s = nullptr;
        return s;
    }
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        if (self()) self()->turn();
    }

    void startProgram() {
        ++tally_.programs;
        life_.clear();
        ended_ = false;
        pending_ = false;
        natural_ = tally_.programs % 2 == 1;
        start_ = natural_ ? "Form4" : kScreens[(tally_.programs / 2) % app::kScreenCount];
        virtual_ = (tally_.programs / 2) % 2 == 1;
        if (!script_.empty()) {
            start_ = scriptStart_;
            natural_ = start_ == "Form4";
            virtual_ = scriptVirtual_;
        }
        owed_ = {};
        if (virtual_) host().useVirtualClock(true);
        program_ = std::make_unique<app::Program>(host());
        host().setQuitHandler([this] { ended_ = true; });
        program_->start();
        if (start_ != "Form4") {
            program_->screen(start_).Show();
            program_->screen("Form4").Unload();
        }
        // The first event meets the screen as shown and painted.
        if (!w32test::settle(60s) && failure_.empty()) failure_ = "settle: " + start_ + " does not settle once shown";
    }

    // One turn: check the event in flight once its input is taken, or send
    // the next one.
    void turn() {
        if (busy_) return;
        if (done_ >= count_ || !failure_.empty()) {
            // The run is over: the boxes' loops unwind from inside, down to
            // run().
            for (HWND b : host().openBoxes()) PostMessageW(b, WM_COMMAND, IDOK, 0);
            return;
        }
        if (virtual_ && !ended_) {
            // The time still owed, the last "advance"'s, passes first; a
            // tick that opens a box runs the next turns inside it, and they
            // go on with the rest.
            tally_.maxBoxes = std::max(tally_.maxBoxes, host().openBoxes().size());
            host().advanceVirtualClock(std::exchange(owed_, std::chrono::nanoseconds::zero()));
            if (busy_ || done_ >= count_ || !failure_.empty()) return;
        }
        busy_ = true;
        if (pending_) {
            // The event that ended the program is checked too.
            if (GetQueueStatus(QS_INPUT) == 0 && std::chrono::steady_clock::now() >= settleAt_) {
                pending_ = false;
                checkEvent();
            }
        } else if (!ended_) {
            const fuzz::Event e = script_.empty() ? fuzz::generate(rng_, shape()) : script_[done_];
            life_.push_back(e);
            apply(e);
            pending_ = true;
        }
        busy_ = false;
    }

    fuzz::Shape shape() { return fuzz::shapeOf(*program_, int(host().openBoxes().size()), virtual_); }

    // The screen whose window a point of the screen lies in, if any.
    rt::Form* formAt(POINT p) {
        HWND w = WindowFromPoint(p);
        for (; w; w = GetParent(w))
            for (rt::Form* f : program_->runtime().forms())
                if (f->loaded() && host().window(*f) == w) return f;
        return nullptr;
    }

    rt::Form* foreground() {
        HWND fg = GetForegroundWindow();
        for (rt::Form* f : program_->runtime().forms())
            if (f->loaded() && host().window(*f) == fg) return f;
        return nullptr;
    }

    void apply(const fuzz::Event& e) {
        app::Program& p = *program_;
        fuzz::Observed& o = last_;
        o = fuzz::Observed{};
        o.last = e.act;
        o.naturalStart = natural_;
        const bool boxes = !p.runtime().openBoxes().empty();
        auto wait = 25ms;
        switch (e.act) {
        case fuzz::Act::Click:
        case fuzz::Act::Move: {
            rt::Form* f = fuzz::screenOf(p, e);
            HWND w = f ? host().window(*f) : nullptr;
            if (!w) break;
            float x, y;
            fuzz::aim(*f, e, x, y);
            const rt::Control* c = rt::hitTest(*f, x, y);
            o.lastTarget = fuzz::targetName(*f, c);
            POINT at{int(x) / rt::kTwipsPerPixel, int(y) / rt::kTwipsPerPixel};
            POINT onScreen = at;
            ClientToScreen(w, &onScreen);
            // A window in front (a box, another screen) takes the click there.
            o.lastTargetTookInput = !boxes && (!c || c->effectivelyEnabled()) && formAt(onScreen) == f;
            w32test::pointerTo(w, at.x, at.y);
            if (e.act == fuzz::Act::Click) {
                sendButton(true);
                sendButton(false);
            }
            break;
        }
        case fuzz::Act::Press:
            if (!boxes)
                if (rt::Form* f = foreground())
                    if (const rt::Control* c = host().focused(*f)) o.lastTarget = fuzz::targetName(*f, c);
            w32test::pressKey(VK_SPACE);
            break;
        case fuzz::Act::Tab: w32test::pressKey(VK_TAB, e.back); break;
        case fuzz::Act::Arrow: w32test::pressKey(e.back ? VK_UP : VK_DOWN); break;
        case fuzz::Act::Dismiss: {
            const auto open = host().openBoxes();
            if (open.empty()) break;
            const std::size_t nth = e.box % open.size();
            HWND ok = GetDlgItem(open[nth], IDOK);
            if (nth + 1 == open.size() && e.back && ok) {
                RECT r;
                GetClientRect(ok, &r);
                w32test::pointerTo(ok, r.right / 2, r.bottom / 2);  // a click on OK of the box in front
                sendButton(true);
                sendButton(false);
            } else {
                PostMessageW(open[nth], WM_COMMAND, IDOK, 0);  // as the host closes a box
            }
            break;
        }
        case fuzz::Act::Advance:
            if (virtual_) {
                owed_ = std::chrono::milliseconds(e.ms);
            } else {
                wait = std::chrono::milliseconds(std::min<std::int64_t>(e.ms, 50));
            }
            break;
        case fuzz::Act::Close:
            if (rt::Form* f = fuzz::screenOf(p, e)) {
                o.lastTarget = f->name();
                PostMessageW(host().window(*f), WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            break;
        }
        settleAt_ = std::chrono::steady_clock::now() + wait;
    }

    void checkEvent() {
        app::Program& p = *program_;
        fuzz::Observed& o = last_;
        o.ended = ended_;
        o.activeKnown = false;
        if (rt::Form* f = foreground()) {
            o.active = f;
            o.activeKnown = true;
        }
        tally_.maxBoxes = std::max(tally_.maxBoxes, host().openBoxes().size());
        for (const rt::Form* f : fuzz::shownScreens(p)) tally_.seen.insert(f->name());
        if (o.ended) tally_.endings[o.lastTarget]++;
        std::string broken = fuzz::check(p, o);
        if (broken.empty()) broken = checkWindows();
        ++done_;
        if (broken.empty()) return;
        failure_ = fuzz::failureReport(seed_, done_ - 1, broken, fuzz::lifeHeading(natural_, start_, virtual_), life_);
    }

    // What the windows show agrees with the model.
    std::string checkWindows() {
        for (rt::Form* f : program_->runtime().forms()) {
            HWND w = host().window(*f);
            if (f->loaded() != (w != nullptr)) return "shown: " + f->name() + " has a window only while loaded";
            if (w && (IsWindowVisible(w) != FALSE) != f->shown())
                return "shown: the window of " + f->name() + " is visible iff shown";
        }
        std::size_t modelBoxes = 0;
        for (const rt::MessageBox* b : program_->runtime().openBoxes()) modelBoxes += b->dismissed ? 0 : 1;
        std::size_t visible = 0;
        for (HWND b : host().openBoxes()) visible += IsWindowVisible(b) ? 1 : 0;
        if (visible > modelBoxes) return "boxes: a box is on show that the layer has closed";
        return "";
    }

    std::uint64_t seed_;
    std::size_t count_;
    fuzz::Rng rng_;
    UINT_PTR timer_ = 0;
    std::unique_ptr<app::Program> program_;
    bool ended_ = false, natural_ = true, pending_ = false, busy_ = false, virtual_ = false, scriptVirtual_ = false;
    std::chrono::nanoseconds owed_{};
    std::vector<fuzz::Event> script_;
    std::string scriptStart_;
    std::chrono::steady_clock::time_point settleAt_;
    std::string start_;
    std::vector<fuzz::Event> life_;
    fuzz::Observed last_;
    std::size_t done_ = 0;
    fuzz::Tally tally_;  // but its events, counted above
    std::string failure_;
};

}  // namespace

TEST(Win32RandomEvents, EveryRuleHoldsAfterEveryRealEvent) {
    const std::uint64_t seed = fuzz::envOr("ZORNEX_RANDOM_SEED", fuzz::kDefaultSeed);
    const std::size_t count = fuzz::envOr("ZORNEX_WIN32_RANDOM_EVENTS", 1000);
    Win32RandomEvents r(seed, count);
    const std::string failure = r.run();
    std::printf("%s\n", fuzz::summary("Win32", r.tally()).c_str());
    ASSERT_EQ(failure, "");
    EXPECT_EQ(r.events(), count);
    EXPECT_GT(r.seen().size(), 6u) << "the run met many of the screens";
    EXPECT_FALSE(r.endings().empty()) << "the programs that ended were checked at their end";
    if (count < 20000) return;
    // A long run leaves the compression run alone somewhere on the virtual
    // clock for long enough.
    EXPECT_EQ(r.maxBoxes(), rt::Runtime::kMaxOpenBoxes) << "boxes stacked up to the bound";
}

namespace {

fuzz::Event event(fuzz::Act act, std::int64_t ms = 0) {
    fuzz::Event e;
    e.act = act;
    e.ms = ms;
    return e;
}

}  // namespace

// The compression run left alone on the virtual clock: a box on every tick,
// each in the loop of the one before, up to the bound.
TEST(Win32RandomEvents, TheCompressionRunStacksBoxesUpToTheBound) {
    using fuzz::Act;
    struct Case {
        const char* what;
        std::vector<fuzz::Event> events;
        std::size_t boxes;  // most open at once
    } cases[] = {
        // 13 s after "Запустить": the fatal box at 12.58 s and one more at
        // 12.92 s on it; a key closes the top one, and both go.
        {"two fatal boxes", {event(Act::Press), event(Act::Advance, 13000), event(Act::Press), event(Act::Tab)}, 2},
        {"ten minutes of fatal boxes", {event(Act::Press), event(Act::Advance, 600000)}, rt::Runtime::kMaxOpenBoxes},
    };
    for (const Case& c : cases) {
        Win32RandomEvents r("drvspase", c.events, true);
        EXPECT_EQ(r.run(), "") << c.what;
        EXPECT_EQ(r.events(), c.events.size()) << c.what;
        EXPECT_EQ(r.maxBoxes(), c.boxes) << c.what;
    }
}
