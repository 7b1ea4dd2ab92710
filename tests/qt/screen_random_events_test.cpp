// Random real Qt events for the whole program in offscreen windows, checked
// after every event with the same rules as on the simulated host.
//
// How time passes: the events come from a 0 ms timer, so that between two
// of them Qt's loop runs once and delivers whatever is due. Half the programs
// (two in every four) run on the real clock: the timers keep their
// intervals, nothing waits, and an "advance" event sends no input and lets
// one such turn pass. The program runs for as long as the events take, a few
// seconds, so the long runs (the formatting's 30 s) are reached by starting
// every other program at the next of the thirteen screens, as if the road
// there had been taken; which screens the events meet is seeded, when timers
// tick between them is not. The other half run on the host's virtual clock,
// which an "advance" moves on by its time as on the simulated host: there
// the backup counts down to its end, and the compression run, left alone,
// stacks a box on every tick up to the bound, each turn of a box's loop
// going on with the time still owed.
//
// Boxes are nested loops: a click that opens one returns only once it has
// closed. The driver's timer is re-armed before each event, so that the
// events go on from inside the box's loop, as a user's would.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

#include <QAbstractButton>
#include <QEventLoop>
#include <QThread>

#include "app/registry.h"
#include "runtime/qt/widgets.h"
#include "tests/core/random_events.h"
#include "tests/qt/support.h"

namespace {

using app::kScreens;

class QtRandomEvents {
public:
    QtRandomEvents(std::uint64_t seed, std::size_t count) : seed_(seed), count_(count), rng_(seed) {
        drive_.setSingleShot(true);
        QObject::connect(&drive_, &QTimer::timeout, [this] { turn(); });
    }
    // These events in place of random ones, for one program started at
    // `start`: a failure's events, replayed.
    QtRandomEvents(std::string start, std::vector<fuzz::Event> script, bool virtualClock = false)
        : QtRandomEvents(0, script.size()) {
        script_ = std::move(script);
        scriptStart_ = std::move(start);
        scriptVirtual_ = virtualClock;
    }

    // Runs every event; returns "" or the broken rule with what led to it.
    std::string run() {
        const auto t0 = std::chrono::steady_clock::now();
        QEventLoop loop;
        outer_ = &loop;
        drive_.start(0);
        loop.exec();
        tally_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return failure_;
    }

    std::size_t events() const { return started_; }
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
    int level() const { return QThread::currentThread()->loopLevel(); }

    void turn() {
        // QTest's mouse functions process events themselves: a turn that
        // comes from there, not from a new (box) loop, waits for the next.
        if (!levels_.empty() && level() <= levels_.back()) {
            drive_.start(0);
            return;
        }
        levels_.push_back(level());
        drive_.start(0);
        step();
        levels_.pop_back();
        if (!drive_.isActive()) drive_.start(0);
    }

    bool outermost() const { return levels_.size() == 1; }

    void step() {
        // Boxes that the events inside their loops close again are counted
        // here, as each turn meets them.
        if (app_) tally_.maxBoxes = std::max(tally_.maxBoxes, app_->host.openBoxes().size());
        if (app_ && virtual_ && !app_->ended && !endedByRun_ && failure_.empty()) {
            // The ticks still owed, the last "advance"'s time, come first,
            // wherever the loop is; one that opens a box runs the next turns
            // inside it, and they go on with the rest.
            app_->host.advanceVirtualClock(std::chrono::nanoseconds::zero());
        }
        const bool finished = !failure_.empty() || started_ >= count_;
        if (finished || (app_ && app_->ended)) {
            // Let the boxes' loops unwind first; the program goes (or a new
            // one starts) only with no handler on the stack.
            if (app_ && !app_->ended) endProgram();
            if (!outermost()) return;
            app_.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (finished) {
                drive_.stop();
                outer_->quit();
                return;
            }
        }
        if (!app_) startProgram();
        // Counted as it starts: while a box that it opened is open, the
        // events after it run before it returns.
        const fuzz::Event e = script_.empty() ? fuzz::generate(rng_, shape()) : script_[started_];
        ++started_;
        life_.push_back(e);
        const std::string broken = apply(e);
        if (!broken.empty() && failure_.empty()) {
            failure_ = fuzz::failureReport(seed_, started_ - 1, broken, fuzz::lifeHeading(natural_, start_, virtual_),
                                           life_, {}, !virtual_);
        }
    }

    void startProgram() {
        ++tally_.programs;
        life_.clear();
        endedByRun_ = endCounted_ = false;
        // Every other program starts at the splash; the others at each
        // screen in turn.
        natural_ = tally_.programs % 2 == 1;
        start_ = natural_ ? "Form4" : kScreens[(tally_.programs / 2) % app::kScreenCount];
        virtual_ = (tally_.programs / 2) % 2 == 1;
        if (!script_.empty()) {
            start_ = scriptStart_;
            natural_ = start_ == "Form4";
            virtual_ = scriptVirtual_;
        }
        app_ = std::make_unique<test::QtApp>();
        if (virtual_) app_->host.useVirtualClock();
        if (start_ != "Form4") {
            (*app_)[start_].Show();
            (*app_)["Form4"].Unload();
        }
    }

    void endProgram() {
        endedByRun_ = true;
        for (rt::Form* f : app_->program.runtime().forms()) f->Unload();
    }

    fuzz::Shape shape() { return fuzz::shapeOf(app_->program, int(app_->host.openBoxes().size()), virtual_); }

    static QPoint pixel(QWidget* w, float x, float y) {
        return {std::min(int(x) / rt::kTwipsPerPixel, w->width() - 1),
                std::min(int(y) / rt::kTwipsPerPixel, w->height() - 1)};
    }

    // Where the keyboard goes: the box in front, else the focused control of
    // the active screen, else of the screen the event names.
    QWidget* keyboardTarget(const fuzz::Event& e) {
        const auto boxes = app_->host.openBoxes();
        if (!boxes.empty()) return boxes.back()->focusWidget() ? boxes.back()->focusWidget() : boxes.back();
        QWidget* active = QApplication::activeWindow();
        if (!qobject_cast<rt::qt::FormWindow*>(active)) {
            rt::Form* f = fuzz::screenOf(app_->program, e);
            active = f ? app_->host.window(*f) : nullptr;
        }
        if (!active) return nullptr;
        return active->focusWidget() ? active->focusWidget() : active;
    }

    // The control whose widget `w` is, on any screen shown.
    const rt::Control* controlOf(const QWidget* w) const {
        for (rt::Form* f : app_->program.runtime().forms())
            for (const auto& c : f->controls())
                if (app_->host.widget(*c) == w) return c.get();
        return nullptr;
    }

    std::string apply(const fuzz::Event& e) {
        test::QtApp& a = *app_;
        // Events run inside a box's loop before this one returns: the
        // rules see the latest event, whichever loop ran it.
        fuzz::Observed& o = last_;
        o = fuzz::Observed{};
        o.last = e.act;
        o.naturalStart = natural_;
        const bool boxes = !a.program.runtime().openBoxes().empty();
        switch (e.act) {
        case fuzz::Act::Click:
        case fuzz::Act::Move: {
            rt::Form* f = fuzz::screenOf(a.program, e);
            QWidget* w = f ? a.host.window(*f) : nullptr;
            if (!w) break;
            float x, y;
            fuzz::aim(*f, e, x, y);
            const rt::Control* c = rt::hitTest(*f, x, y);
            o.lastTarget = fuzz::targetName(*f, c);
            o.lastTargetTookInput = !boxes && (!c || c->effectivelyEnabled());
            if (e.act == fuzz::Act::Click) {
                QTest::mouseClick(w, Qt::LeftButton, {}, pixel(w, x, y));
            } else {
                QTest::mouseMove(w, pixel(w, x, y));
            }
            break;
        }
        case fuzz::Act::Press:
        case fuzz::Act::Tab:
        case fuzz::Act::Arrow: {
            QWidget* k = keyboardTarget(e);
            if (!k) break;
            if (e.act == fuzz::Act::Press) {
                if (const rt::Control* c = controlOf(k)) o.lastTarget = fuzz::targetName(c->form(), c);
                QTest::keyClick(k, Qt::Key_Space);
            } else if (e.act == fuzz::Act::Tab) {
                QTest::keyClick(k, e.back ? Qt::Key_Backtab : Qt::Key_Tab, e.back ? Qt::ShiftModifier : Qt::NoModifier);
            } else {
                QTest::keyClick(k, e.back ? Qt::Key_Up : Qt::Key_Down);
            }
            break;
        }
        case fuzz::Act::Dismiss: {
            const auto open = a.host.openBoxes();
            if (open.empty()) break;
            const std::size_t nth = e.box % open.size();
            if (nth + 1 == open.size() && e.back) {
                test::clickOkOnTopBox(a.host);  // a mouse click on OK of the box in front
            } else {
                open[nth]->done(QMessageBox::Ok);  // as the host closes a box
            }
            break;
        }
        case fuzz::Act::Advance:  // on the real clock, one turn of the loop with no input
            if (virtual_) a.host.advanceVirtualClock(std::chrono::milliseconds(e.ms));
            break;
        case fuzz::Act::Close:
            if (rt::Form* f = fuzz::screenOf(a.program, e)) {
                o.lastTarget = f->name();
                if (QWidget* w = a.host.window(*f)) w->close();
            }
            break;
        }
        // The events whose boxes were open when the run ended the program
        // return to nothing that is theirs to judge.
        if (endedByRun_) return "";
        o.ended = a.ended;
        // The screen with the keyboard as the window system says now: the
        // events that ran inside a box's loop before this one returned saw
        // another, and the activation of the next may still be on its way.
        o.active = nullptr;
        o.activeKnown = false;
        if (auto* fw = qobject_cast<rt::qt::FormWindow*>(QApplication::activeWindow())) {
            o.active = &fw->form();
            o.activeKnown = true;
        }
        tally_.maxBoxes = std::max(tally_.maxBoxes, a.host.openBoxes().size());
        for (const rt::Form* f : fuzz::shownScreens(a.program)) tally_.seen.insert(f->name());
        if (o.ended && !endCounted_) {
            endCounted_ = true;
            tally_.endings[o.lastTarget]++;
        }
        std::string broken = fuzz::check(a.program, o);
        if (broken.empty()) broken = checkWindows(a);
        return broken;
    }

    // What the windows show agrees with the model.
    static std::string checkWindows(test::QtApp& a) {
        for (rt::Form* f : a.program.runtime().forms()) {
            QWidget* w = a.host.window(*f);
            if (f->loaded() != (w != nullptr)) return "shown: " + f->name() + " has a window only while loaded";
            if (w && w->isVisible() != f->shown()) return "shown: the window of " + f->name() + " is visible iff shown";
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* fw = qobject_cast<rt::qt::FormWindow*>(w);
            if (fw && fw->isVisible() && !fw->form().loaded())
                return "shown: a window of " + fw->form().name() + " is visible after its unload";
        }
        std::size_t modelBoxes = 0;
        for (const rt::MessageBox* b : a.program.runtime().openBoxes()) modelBoxes += b->dismissed ? 0 : 1;
        if (a.host.openBoxes().size() > modelBoxes) return "boxes: a box is on show that the layer has closed";
        if (a.ended && !a.host.openBoxes().empty()) return "boxes: a box is on show after the end";
        return "";
    }

    std::uint64_t seed_;
    std::size_t count_;
    fuzz::Rng rng_;
    QTimer drive_;
    QEventLoop* outer_ = nullptr;
    std::vector<int> levels_;
    std::unique_ptr<test::QtApp> app_;
    bool natural_ = true, virtual_ = false, scriptVirtual_ = false;
    bool endedByRun_ = false, endCounted_ = false;
    std::string start_;
    std::vector<fuzz::Event> life_;
    fuzz::Observed last_;
    std::size_t started_ = 0;
    fuzz::Tally tally_;  // but its events, counted above
    std::string failure_;
    std::vector<fuzz::Event> script_;
    std::string scriptStart_;
};

fuzz::Event key(fuzz::Act act) {
    fuzz::Event e;
    e.act = act;
    return e;
}

}  // namespace

TEST(QtRandomEvents, EveryRuleHoldsAfterEveryRealEvent) {
    const std::uint64_t seed = fuzz::envOr("ZORNEX_RANDOM_SEED", fuzz::kDefaultSeed);
    const std::size_t count = fuzz::envOr("ZORNEX_QT_RANDOM_EVENTS", 10000);
    QtRandomEvents r(seed, count);
    const std::string failure = r.run();
    std::printf("%s\n", fuzz::summary("Qt", r.tally()).c_str());
    RecordProperty("events_per_second", int(double(r.events()) / r.seconds()));
    ASSERT_EQ(failure, "");
    EXPECT_EQ(r.events(), count);
    if (count < 10000) return;
    EXPECT_EQ(r.seen().size(), 13u) << "every screen met";
    EXPECT_GT(r.maxBoxes(), 0u) << "boxes opened";
    EXPECT_GT(r.endings().size(), 2u) << "the program ended in several ways";
    if (count < 100000) return;
    // A long run leaves the compression run alone somewhere on the virtual
    // clock for long enough.
    EXPECT_EQ(r.maxBoxes(), rt::Runtime::kMaxOpenBoxes) << "boxes stacked up to the bound";
}

// Short lists of events from the compression screen: two that once broke
// the rules on this host only, and its run left to stack boxes on the
// virtual clock.
TEST(QtRandomEvents, ShortListsFromTheCompressionScreen) {
    using fuzz::Act;
    const fuzz::Event press = key(Act::Press), tab = key(Act::Tab), dismiss = key(Act::Dismiss);
    auto advance = [](std::int64_t ms) {
        fuzz::Event e = key(Act::Advance);
        e.ms = ms;
        return e;
    };
    fuzz::Event okOnTop = dismiss;
    okOnTop.back = true;  // a click on OK of the box in front
    struct Case {
        const char* what;
        std::vector<fuzz::Event> events;
        bool virtualClock;
        std::size_t boxes;                  // most open at once
        std::optional<bool> backAtOptions;  // where the run's end is sure to come after the way back, or before it
    } cases[] = {
        // Space on "Запустить", Tab, Space on "Выйти": the box, then back to
        // the options screen once it is dismissed.
        {"a box that a key opened, dismissed", {press, tab, press, dismiss}, false, 1, true},
        // The run's last event opens a box, and the run ends the program
        // with the box open.
        {"the last event opens a box", {press, tab, press}, false, 1, false},
        // 13 s after "Запустить": the fatal box at 12.58 s and one more at
        // 12.92 s on it; OK on the top one leaves with both, as the box's
        // loop unwinds (before or after the next event).
        {"two fatal boxes, OK on the top one", {press, advance(13000), okOnTop, tab}, true, 2, std::nullopt},
        // Ten minutes: a box a tick up to the bound, then the ticks held.
        {"ten minutes of fatal boxes", {press, advance(600000)}, true, rt::Runtime::kMaxOpenBoxes, false},
    };
    for (const Case& c : cases) {
        QtRandomEvents r("drvspase", c.events, c.virtualClock);
        EXPECT_EQ(r.run(), "") << c.what;
        EXPECT_EQ(r.events(), c.events.size()) << c.what;
        EXPECT_EQ(r.maxBoxes(), c.boxes) << c.what;
        if (c.backAtOptions) {
            EXPECT_EQ(r.seen().count("Form3"), *c.backAtOptions ? 1u : 0u) << c.what;
        }
    }
}
