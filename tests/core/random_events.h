// Random events for the whole program, and the rules that must hold after
// every one of them, whatever the host.
//
// An event names what it does relative to the screens on show when it runs
// (the n-th shown screen, a point at fractions of its area or of one of its
// controls, the n-th open box), so that a list of events can be replayed
// with some of them removed: that is how a failing list is shrunk.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "runtime/form.h"
#include "runtime/hit_test.h"
#include "runtime/runtime.h"

namespace fuzz {

// A small seeded generator of our own, so that a seed means the same run
// with any standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    std::uint32_t below(std::uint32_t n) { return n ? std::uint32_t(next() % n) : 0; }

private:
    std::uint64_t s_;
};

enum class Act : std::uint8_t { Click, Move, Press, Tab, Arrow, Dismiss, Advance, Close };

struct Event {
    Act act = Act::Advance;
    std::uint32_t screen = 0;   // which shown screen, modulo their number
    std::int32_t control = -1;  // aim inside a control (modulo their number), or -1: anywhere on the screen
    float fx = 0, fy = 0;       // where, as fractions of the area aimed at
    std::uint32_t box = 0;      // Dismiss: which open box, modulo their number
    std::int64_t ms = 0;        // Advance
    bool back = false;          // Tab: Shift+Tab; Arrow: up/left
};

inline const char* name(Act a) {
    switch (a) {
    case Act::Click: return "click";
    case Act::Move: return "move";
    case Act::Press: return "press";
    case Act::Tab: return "tab";
    case Act::Arrow: return "arrow";
    case Act::Dismiss: return "dismiss";
    case Act::Advance: return "advance";
    case Act::Close: return "close";
    }
    return "?";
}

// The state that the choice of the next event looks at.
struct Shape {
    int boxes = 0;
    bool backupCounting = false;
    int minutesLeft = 0;
};

// The shape of a program now. The backup's countdown counts only where time
// is virtual: a real clock would take hours to its end.
inline Shape shapeOf(app::Program& p, int boxes, bool virtualTime) {
    Shape s;
    s.boxes = boxes;
    if (!virtualTime) return s;
    const rt::Form& save = p.screen("save");
    const rt::Control* timer = save.loaded() ? save.peek("Timer1") : nullptr;
    s.backupCounting = timer && timer->Enabled();
    s.minutesLeft = p.module1.MinutesLeft;
    return s;
}

// The mix: mostly the mouse, then time, the keyboard and the boxes; the
// window manager's close rarely, since on most screens it ends the program.
inline Event generate(Rng& r, const Shape& s) {
    Event e;
    struct W {
        Act act;
        std::uint32_t weight;
    };
    const W mix[] = {{Act::Click, 280},   {Act::Move, 220}, {Act::Press, 90},
                     {Act::Tab, 60},      {Act::Arrow, 60}, {Act::Dismiss, s.boxes > 0 ? 130u : 0u},
                     {Act::Advance, 150}, {Act::Close, 4}};
    std::uint32_t total = 0;
    for (const W& w : mix) total += w.weight;
    std::uint32_t pick = r.below(total);
    for (const W& w : mix) {
        if (pick < w.weight) {
            e.act = w.act;
            break;
        }
        pick -= w.weight;
    }
    e.screen = std::uint32_t(r.next());
    e.control = r.below(2) ? std::int32_t(r.below(1u << 20)) : -1;
    e.fx = float(r.unit());
    e.fy = float(r.unit());
    e.box = std::uint32_t(r.next());
    e.back = r.below(2) != 0;
    // From a millisecond to ten minutes, evenly on a log scale; and while
    // the backup counts, now and then far enough to reach its end.
    e.ms = std::int64_t(std::llround(std::exp(r.unit() * std::log(600000.0))));
    if (s.backupCounting && r.below(4) == 0)
        e.ms = 1 + std::int64_t(r.below(std::uint32_t(s.minutesLeft) * 10000u + 30000u));
    return e;
}

// Shown screens in registry order.
inline std::vector<rt::Form*> shownScreens(app::Program& p) {
    std::vector<rt::Form*> out;
    for (rt::Form* f : p.runtime().forms())
        if (f->shown()) out.push_back(f);
    return out;
}

inline rt::Form* screenOf(app::Program& p, const Event& e) {
    const auto shown = shownScreens(p);
    return shown.empty() ? nullptr : shown[e.screen % shown.size()];
}

// The point an event aims at, in client twips: inside one of the visible
// controls that the mouse can meet, or anywhere on the screen.
inline void aim(const rt::Form& form, const Event& e, float& x, float& y) {
    std::vector<const rt::Control*> targets;
    for (const auto& c : form.controls()) {
        const rt::Kind k = c->kind();
        if (k != rt::Kind::Timer && k != rt::Kind::Line && c->effectivelyVisible() && c->Width() > 0 && c->Height() > 0)
            targets.push_back(c.get());
    }
    const float w = form.design().clientWidth, h = form.design().clientHeight;
    if (e.control >= 0 && !targets.empty()) {
        const rt::Control& c = *targets[std::size_t(e.control) % targets.size()];
        rt::clientOrigin(c, x, y);
        x += e.fx * c.Width();
        y += e.fy * c.Height();
    } else {
        x = e.fx * w;
        y = e.fy * h;
    }
    // Inside the client area, on a whole twip.
    x = std::floor(std::fmin(std::fmax(x, 0.0f), w - 1));
    y = std::floor(std::fmin(std::fmax(y, 0.0f), h - 1));
}

// What an event met, found before it ran: "Form4.Command2", "Form3" for the
// screen itself, "" for nothing of a screen (a box, time).
inline std::string targetName(const rt::Form& form, const rt::Control* c) {
    return c ? form.name() + "." + c->key() : form.name();
}

// The four ways out of the program; the fourth is the about box's close
// box, one of the window manager's closes.
inline bool isWayOut(const std::string& target) {
    return target == "Form4.Command2" || target == "save2.Command1" || target == "Formlast.Command1";
}

// What the host reports beside the model.
struct Observed {
    Act last = Act::Advance;
    std::string lastTarget;            // see targetName
    bool lastTargetTookInput = false;  // enabled, no box open: a click there runs its handler
    bool ended = false;
    const rt::Form* active = nullptr;  // the screen with the keyboard, if the host knows one
    bool activeKnown = true;
    bool naturalStart = true;  // this run of the program started at the splash
};

// The rules. Returns "" when they hold, else "<rule>: <what>". They run
// after every event of a million: one pass over the screens gathers what
// they look at, and each rule is then judged in its order, naming what the
// screens' order finds first.
inline std::string check(app::Program& p, const Observed& o) {
    rt::Runtime& rt = p.runtime();
    // The screens whose Counter has bounds, in the order they are judged.
    struct Bound {
        const char* screen;
        int lo, hi;
        bool loaded;
    };
    const int low = o.naturalStart ? 1 : 0;  // Form2 is reached through the welcome box, which sets 1
    Bound bounds[] = {
        {"Form2", low, 4, false}, {"Form5", low, 4, false}, {"titri", 0, 5, false}, {"format", 0, 32767, false}};
    int loaded = 0;
    bool anyShown = false;
    const rt::Form* shownNotLoaded = nullptr;
    const rt::Form* barForm = nullptr;
    const rt::Control* bar = nullptr;
    for (const rt::Form* f : rt.forms()) {
        if (f->shown()) {
            anyShown = true;
            if (!f->loaded() && !shownNotLoaded) shownNotLoaded = f;
        }
        if (!f->loaded()) continue;
        ++loaded;
        // A name found first is the one rt.find() gives.
        for (Bound& b : bounds)
            if (!b.loaded && f->name() == b.screen && rt.find(b.screen) == f) b.loaded = true;
        if (bar) continue;
        for (const auto& c : f->controls()) {
            if (c->kind() != rt::Kind::ProgressBar) continue;
            if (!(c->Value() >= c->Min() && c->Value() <= c->Max())) {
                barForm = f;
                bar = c.get();
                break;
            }
        }
    }
    if (shownNotLoaded) return "shown: " + shownNotLoaded->name() + " is shown but not loaded";
    if (o.ended || rt.ended()) {
        if (o.ended != rt.ended()) return "end: the host and the layer disagree about the end";
        if (loaded != 0) return "end: ended with " + std::to_string(loaded) + " screens loaded";
        if (o.last != Act::Close && !(isWayOut(o.lastTarget) && (o.last == Act::Click || o.last == Act::Press)))
            return std::string("end: the program ended on ") + name(o.last) + " " + o.lastTarget +
                   ", which is no way out";
    } else {
        if (loaded == 0) return "loaded: no screen loaded, and the program goes on";
        // Every shown screen is loaded here (see the first rule).
        if (!anyShown) return "loaded: screens are loaded but none is shown";
        if (o.activeKnown && !o.active) return "active: no screen is active";
        if (o.last == Act::Click && o.lastTargetTookInput && isWayOut(o.lastTarget))
            return "end: a click on the way out " + o.lastTarget + " did not end the program";
    }
    if (o.active && !(o.active->loaded() && o.active->shown()))
        return "active: the active screen " + o.active->name() + " is not shown";

    const app::Module1& m = p.module1;
    for (const Bound& b : bounds)
        if (b.loaded && (m.Counter < b.lo || m.Counter > b.hi))
            return "counter: Counter = " + std::to_string(m.Counter) + " while " + b.screen + " is loaded (" +
                   std::to_string(b.lo) + ".." + std::to_string(b.hi) + ")";
    if (m.MinutesLeft < 0 || m.MinutesLeft >= 5870) return "minutes: MinutesLeft = " + std::to_string(m.MinutesLeft);

    if (bar)
        return "bar: " + barForm->name() + "." + bar->key() + " = " + std::to_string(bar->Value()) + " outside " +
               std::to_string(bar->Min()) + ".." + std::to_string(bar->Max());
    if (rt.openBoxes().size() > rt::Runtime::kMaxOpenBoxes) return "boxes: more boxes than the bound";
    for (const rt::MessageBox* b : rt.openBoxes())
        if (!b->dismissed && !(b->owner && b->owner->loaded()))
            return "boxes: the box \"" + b->title + "\" is open, its screen " + (b->owner ? b->owner->name() : "?") +
                   " is not loaded";
    return "";
}

inline std::string describe(const Event& e) {
    char buf[160];
    switch (e.act) {
    case Act::Click:
    case Act::Move:
        std::snprintf(buf, sizeof buf, "%s screen#%u %s%d at (%.3f, %.3f)", name(e.act), e.screen,
                      e.control >= 0 ? "control#" : "anywhere", e.control >= 0 ? e.control : 0, e.fx, e.fy);
        break;
    case Act::Tab: std::snprintf(buf, sizeof buf, "tab%s", e.back ? " backwards" : ""); break;
    case Act::Arrow: std::snprintf(buf, sizeof buf, "arrow %s", e.back ? "-1" : "+1"); break;
    case Act::Dismiss: std::snprintf(buf, sizeof buf, "dismiss box#%u", e.box); break;
    case Act::Advance: std::snprintf(buf, sizeof buf, "advance %lld ms", static_cast<long long>(e.ms)); break;
    case Act::Close: std::snprintf(buf, sizeof buf, "close screen#%u", e.screen); break;
    case Act::Press: std::snprintf(buf, sizeof buf, "press Space"); break;
    }
    return buf;
}

// The rule a failure message names ("counter", "end", ...).
inline std::string ruleOf(const std::string& failure) { return failure.substr(0, failure.find(':')); }

// ---- what every host's checker reports ----------------------------------------

// The seed of a run when ZORNEX_RANDOM_SEED names none.
inline constexpr std::uint64_t kDefaultSeed = 20261221;

// A number from the environment (the seed, the number of events), or the
// fallback when it is unset or empty.
inline std::uint64_t envOr(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// What a run went through.
struct Tally {
    std::size_t events = 0;
    std::size_t programs = 0;  // started, the last one perhaps still running
    double seconds = 0;
    std::size_t maxBoxes = 0;            // most open at once
    std::set<std::string> seen;          // screens met
    std::map<std::string, int> endings;  // what ended a program (see targetName), and how often
};

// One line: "20000 sim events in 1.52 s (13158 a second), 41 programs, most
// boxes open at once: 16, screens met: 13; ended by: Form4.Command2 x12 ...".
inline std::string summary(const char* host, const Tally& t) {
    char head[200];
    std::snprintf(head, sizeof head,
                  "%zu %s events in %.2f s (%.0f a second), %zu programs, most boxes open at once: %zu, "
                  "screens met: %zu; ended by:",
                  t.events, host, t.seconds, t.seconds > 0 ? double(t.events) / t.seconds : 0.0, t.programs, t.maxBoxes,
                  t.seen.size());
    std::string s = head;
    for (const auto& [how, n] : t.endings) s += " " + how + " x" + std::to_string(n);
    return s;
}

// A broken rule with the events that led to it, one a line, each with what
// it met when that is known:
//   seed 20261221, event 4711: counter: ...
//   <heading>:
//     1. click screen#3 control#12 at (0.250, 0.500)  -> Form4.Command1
// `turnsForAdvance`: the host's real clock, on which an "advance" is one
// turn of its loop rather than a time.
inline std::string failureReport(std::uint64_t seed, std::size_t at, const std::string& what,
                                 const std::string& heading, const std::vector<Event>& events,
                                 const std::vector<std::string>& met = {}, bool turnsForAdvance = false) {
    std::string s =
        "seed " + std::to_string(seed) + ", event " + std::to_string(at) + ": " + what + "\n" + heading + ":\n";
    for (std::size_t i = 0; i < events.size(); ++i) {
        const bool turn = turnsForAdvance && events[i].act == Act::Advance;
        s += "  " + std::to_string(i + 1) + ". " + (turn ? "one turn of the loop" : describe(events[i])) +
             (i < met.size() && !met[i].empty() ? "  -> " + met[i] : "") + "\n";
    }
    return s;
}

// The heading of the events of one program's life on a host that starts
// programs at any screen, on either clock.
inline std::string lifeHeading(bool naturalStart, const std::string& start, bool virtualClock) {
    return std::string("events since this program started") + (naturalStart ? "" : " at " + start) +
           (virtualClock ? " on the virtual clock" : "");
}

}  // namespace fuzz
