// Random events for the whole program on the simulated host: the run, its
// replay and the shrinking of a failing list of events.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/hit_test.h"
#include "tests/core/random_events.h"
#include "tests/sim/sim_app.h"

namespace fuzz {

// One program after another on the simulated host, each started anew when
// the one before has ended.
class SimRunner {
public:
    // An extra rule for tests of the runner itself; "" when it holds.
    using Rule = std::function<std::string(test::SimApp&)>;
    explicit SimRunner(Rule extra = {}) : extra_(std::move(extra)) {}

    test::SimApp& app() { return *app_; }
    std::size_t restarts() const { return restarts_; }

    Shape shape() {
        restartIfEnded();
        return shapeOf(app_->program, int(app_->host.boxCount()), true);
    }

    // Runs one event and checks every rule; "" when they hold. `what`
    // receives what the event met.
    std::string step(const Event& e, std::string* what = nullptr) {
        restartIfEnded();
        test::SimApp& a = *app_;
        rt::sim::SimHost& host = a.host;
        Observed o;
        o.last = e.act;
        const bool boxes = host.boxCount() != 0;
        try {
            switch (e.act) {
            case Act::Click:
            case Act::Move: {
                rt::Form* f = screenOf(a.program, e);
                if (!f) break;
                float x, y;
                aim(*f, e, x, y);
                const rt::Control* c = rt::hitTest(*f, x, y);
                o.lastTarget = targetName(*f, c);
                o.lastTargetTookInput = !boxes && (!c || c->effectivelyEnabled());
                if (e.act == Act::Click) {
                    host.clickAt(*f, x, y);
                } else {
                    host.moveAt(*f, x, y);
                }
                break;
            }
            case Act::Press:
                if (!boxes)
                    if (const rt::Control* c = host.focus()) o.lastTarget = targetName(c->form(), c);
                host.press();
                break;
            case Act::Tab: host.tab(e.back); break;
            case Act::Arrow: host.arrow(e.back ? -1 : +1); break;
            case Act::Dismiss:
                if (boxes) host.dismiss(int(e.box % host.boxCount()));
                break;
            case Act::Advance: host.advance(e.ms); break;
            case Act::Close:
                if (rt::Form* f = screenOf(a.program, e)) {
                    o.lastTarget = f->name();
                    host.closeWindow(*f);
                }
                break;
            }
        } catch (const std::exception& ex) {
            return std::string("exception: ") + ex.what();
        }
        if (what) *what = o.lastTarget;
        host.clearTranscript();
        maxBoxes_ = std::max(maxBoxes_, host.boxCount());
        o.ended = host.ended();
        o.active = host.active();
        std::string broken = check(a.program, o);
        if (broken.empty()) broken = checkHost(a);
        if (broken.empty() && extra_) broken = extra_(a);
        if (o.ended) endings_[o.lastTarget]++;
        for (const rt::Form* f : shownScreens(a.program)) seen_.insert(f->name());
        return broken;
    }

    const std::set<std::string>& screensSeen() const { return seen_; }
    const std::map<std::string, int>& endings() const { return endings_; }
    std::size_t maxBoxes() const { return maxBoxes_; }

private:
    void restartIfEnded() {
        if (app_ && !app_->host.ended()) return;
        if (app_) ++restarts_;
        app_.reset();
        app_ = std::make_unique<test::SimApp>();
    }

    // What only this host can tell.
    static std::string checkHost(test::SimApp& a) {
        const rt::MessageBox* outlived = nullptr;
        a.host.forEachBox([&](const rt::MessageBox& b) {
            if (!outlived && (!b.owner || !b.owner->loaded())) outlived = &b;
        });
        if (outlived) return "boxes: the box \"" + outlived->title + "\" outlived its screen";
        // The running timers are few and every screen's controls many: look
        // at those, and name the culprit in the screens' order if one is found.
        bool strayTimer = false;
        a.host.forEachRunningTimer([&](const rt::Control& c) {
            strayTimer = strayTimer || (c.kind() == rt::Kind::Timer && !c.form().loaded());
        });
        if (!strayTimer) return "";
        for (const rt::Form* f : a.program.runtime().forms())
            for (const auto& c : f->controls())
                if (c->kind() == rt::Kind::Timer && a.host.timerRunning(*c) && !f->loaded())
                    return "timer: " + f->name() + "." + c->key() + " ticks while its screen is not loaded";
        return "";
    }

    Rule extra_;
    std::unique_ptr<test::SimApp> app_;
    std::size_t restarts_ = 0;
    std::size_t maxBoxes_ = 0;
    std::set<std::string> seen_;
    std::map<std::string, int> endings_;
};

struct Failure {
    std::uint64_t seed = 0;
    std::size_t at = 0;            // events run before the failing one, over the whole run
    std::string what;              // the broken rule
    std::vector<Event> shortest;   // from a fresh program
    std::vector<std::string> met;  // what each event of `shortest` met, on its replay
    std::size_t replays = 0;

    std::string report() const {
        return failureReport(seed, at, what,
                             "shortest list found (" + std::to_string(shortest.size()) + " events from the start, " +
                                 std::to_string(replays) + " replays)",
                             shortest, met);
    }
};

// Replays a list from a fresh program; the index and rule of the first
// failure, if any.
struct Replay {
    std::optional<std::size_t> failedAt;
    std::string what;
    std::vector<std::string> met;
};

inline Replay replay(const std::vector<Event>& events, const SimRunner::Rule& extra) {
    SimRunner r(extra);
    Replay out;
    for (std::size_t i = 0; i < events.size(); ++i) {
        std::string met;
        std::string broken = r.step(events[i], &met);
        out.met.push_back(met);
        if (!broken.empty()) {
            out.failedAt = i;
            out.what = broken;
            return out;
        }
    }
    return out;
}

// Removes events, chunks first, as long as the same rule still breaks.
inline void shrink(Failure& f, const SimRunner::Rule& extra, std::chrono::seconds budget = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + budget;
    const std::string rule = ruleOf(f.what);
    std::vector<Event> best = f.shortest;
    auto stillFails = [&](std::vector<Event>& candidate) {
        ++f.replays;
        const Replay r = replay(candidate, extra);
        if (!r.failedAt || ruleOf(r.what) != rule) return false;
        candidate.resize(*r.failedAt + 1);
        f.what = r.what;
        return true;
    };
    for (std::size_t chunk = std::max<std::size_t>(1, best.size() / 2); chunk >= 1;) {
        bool removed = false;
        for (std::size_t i = 0; i < best.size() && std::chrono::steady_clock::now() < until;) {
            std::vector<Event> candidate(best.begin(), best.begin() + std::ptrdiff_t(i));
            candidate.insert(candidate.end(), best.begin() + std::ptrdiff_t(std::min(best.size(), i + chunk)),
                             best.end());
            if (!candidate.empty() && stillFails(candidate)) {
                best = std::move(candidate);
                removed = true;
            } else {
                i += chunk;
            }
        }
        if (std::chrono::steady_clock::now() >= until) break;
        if (chunk == 1 && !removed) break;
        if (!removed || chunk > 1) chunk = std::max<std::size_t>(1, chunk / 2);
    }
    f.shortest = best;
    f.met = replay(best, extra).met;
}

struct Run : Tally {
    std::optional<Failure> failure;
};

// `count` random events from `seed`; stops at the first broken rule, and
// shrinks the events of that program's life to the shortest list found.
inline Run runRandomEvents(std::uint64_t seed, std::size_t count, const SimRunner::Rule& extra = {},
                           std::chrono::seconds shrinkBudget = std::chrono::seconds(60)) {
    Rng rng(seed);
    SimRunner runner(extra);
    Run run;
    std::vector<Event> life;  // events since the program last started
    std::size_t restartsSeen = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < count; ++i) {
        const Shape s = runner.shape();
        if (runner.restarts() != restartsSeen) {
            restartsSeen = runner.restarts();
            life.clear();
        }
        const Event e = generate(rng, s);
        life.push_back(e);
        const std::string broken = runner.step(e);
        ++run.events;
        if (!broken.empty()) {
            Failure f;
            f.seed = seed;
            f.at = i;
            f.what = broken;
            f.shortest = life;
            run.failure = f;
            break;
        }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.programs = runner.restarts() + 1;
    run.seen = runner.screensSeen();
    run.endings = runner.endings();
    run.maxBoxes = runner.maxBoxes();
    if (run.failure) shrink(*run.failure, extra, shrinkBudget);
    return run;
}

}  // namespace fuzz
