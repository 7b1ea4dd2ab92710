// The shared scenarios on the simulated host, whose transcripts are the ones
// written in the scenario files (and the ones every other host must give).
//
// ZORNEX_SCENARIOS_WRITE=1 writes this host's transcripts back into the
// files instead of comparing, for a scenario that was added or changed; read
// the difference before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "runtime/hit_test.h"
#include "tests/scenarios/embedded.h"
#include "tests/sim/sim_app.h"

namespace {

using scenario::Step;
using scenario::Verb;

// Plays the steps of the shared scenarios on the simulated host and compares what can then be seen
// with the lines in their files. SimPort does the work: act performs one step, look gathers the
// shown screens, open boxes, beeps and end, and the difference between two looks gives a step's
// transcript lines. One parameterised test compares those lines with the file, another with the
// host's own log; the last two tests exercise the parser and the diff without a program. A port
// owns one running program, so each scenario needs a fresh port.
class SimPort : public scenario::Port {
public:
    test::SimApp app;

    std::string act(const Step& s) override {
        rt::sim::SimHost& host = app.host;
        switch (s.verb) {
        // Nothing to do: constructing app has already started the program.
        case Verb::Start: break;
        case Verb::Click:
        case Verb::Move: {
            rt::Form& f = shownScreen(s);
            float x, y;
            centre(f, s, x, y);
            // The pointer moves to the spot before the click, so a Click step also has the effects
            // of a Move to the same control.
            host.moveAt(f, x, y);
            if (s.verb == Verb::Click) host.clickAt(f, x, y);
            break;
        }
        case Verb::Key:
            key(s.key, true);
            key(s.key, false);
            break;
        case Verb::KeyDown: key(s.key, true); break;
        case Verb::KeyUp: key(s.key, false); break;
        case Verb::Wait: host.advance(s.ms); break;
        case Verb::Dismiss: host.dismiss(); break;
        case Verb::Close: host.closeWindow(shownScreen(s)); break;
        case Verb::Read: return control(shownScreen(s), s).Caption();
        }
        return "";
    }

    scenario::View look() override {
        scenario::View v;
        // A loaded but hidden screen is left out, so a screen enters the view when it is shown,
        // not when it is loaded.
        for (const rt::Form* f : app.program.runtime().forms())
            if (f->shown()) v.screens.push_back({f->name(), f->design().caption});
        for (const rt::MessageBox& b : app.host.boxes()) v.boxes.push_back({b.style, b.title, b.text});
        v.beeps = app.host.beeps();
        v.ended = app.host.ended();
        // Sorting gives the view a fixed order that does not depend on the order in which screens
        // and boxes came up.
        v.sort();
        return v;
    }

private:
    rt::Form& shownScreen(const Step& s) {
        rt::Form& f = app[s.screen];
        // Fails at the step that names the screen, with its place in the scenario, instead of
        // acting on a screen the user could not reach.
        if (!f.shown()) throw std::runtime_error(s.source + ": " + s.screen + " is not on show");
        return f;
    }
    static rt::Control& control(rt::Form& f, const Step& s) {
        std::string name;
        int index;
        // A key may carry an index: "Label1(2)" splits into the name Label1 and the index 2.
        scenario::splitKey(s.control, name, index);
        rt::Control* c = f.peek(name, index);
        if (!c) throw std::runtime_error(s.source + ": no such control");
        return *c;
    }
    static void centre(rt::Form& f, const Step& s, float& x, float& y) {
        const rt::Control& c = control(f, s);
        // effectivelyVisible is asked before the position is worked out, so a step cannot aim at a
        // control that the user would not see.
        if (!c.effectivelyVisible()) throw std::runtime_error(s.source + ": the control is hidden");
        rt::clientOrigin(c, x, y);
        x += c.Width() / 2;
        y += c.Height() / 2;
    }
    // As on the desktop: a button goes down with Space and is pressed when
    // it comes up; Enter, Tab and the arrows act as the key goes down.
    void key(const std::string& k, bool down) {
        rt::sim::SimHost& host = app.host;
        if (k == "Space") {
            // Space acts on release alone, so a KeyDown step for it changes nothing until its
            // KeyUp. The empty branch after this one swallows the release of the other keys;
            // without it a Key step, which sends down and up, would act twice.
            if (!down) host.press();
        } else if (!down) {
        } else if (k == "Enter") {
            host.press();
        } else if (k == "Tab" || k == "BackTab") {
            host.tab(k == "BackTab");
        } else {
            // Any name not handled above lands here: Up and Left step back, and whatever is left
            // steps forward.
            host.arrow(k == "Up" || k == "Left" ? -1 : +1);
        }
    }
};

class Scenarios : public testing::TestWithParam<std::string> {};

const scenario::Scenario& find(const std::string& name) {
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid in the tests.
    static const std::vector<scenario::Scenario> all = scenario::all();
    for (const auto& s : all)
        if (s.name == name) return s;
    throw std::runtime_error("no scenario " + name);
}

TEST_P(Scenarios, GiveTheTranscriptOfTheirFile) {
    const scenario::Scenario& s = find(GetParam());
    SimPort port;
    const auto got = scenario::run(s, port);
    // The variable merely has to be set; its value is not looked at, so even 0 selects writing.
    if (std::getenv("ZORNEX_SCENARIOS_WRITE")) {
        // Binary mode keeps the line ends as write made them on any platform. The unnamed stream
        // is closed at the end of this statement, before GTEST_SKIP returns from the test and so
        // bypasses the comparison.
        std::ofstream(std::string(ZORNEX_SCENARIO_DIR) + "/" + s.name + ".scn", std::ios::binary)
            << scenario::write(s, got);
        GTEST_SKIP() << "written";
    }
    EXPECT_EQ(scenario::compare(s, got), "");
}

// The views miss nothing the host itself logged: per step, the same screens
// shown and unloaded, the same boxes opened and gone, the same beeps and end
// (the host logs them in the order they came, the views in a fixed one).
TEST_P(Scenarios, TheirViewsAgreeWithTheHostsOwnLog) {
    const scenario::Scenario& s = find(GetParam());
    SimPort port;
    scenario::Transcript t;
    for (const Step& st : s.steps) {
        // The start was logged while port was being constructed, so clearing at the Start step
        // would lose those entries. Before any other step the log is emptied, leaving just what
        // that step causes.
        if (st.verb != Verb::Start) port.app.host.clearTranscript();
        const std::string read = port.act(st);
        // Counts per line rather than lists: the order is ignored, but two beeps in a step must
        // still match two beeps.
        std::map<std::string, int> logged, viewed;
        for (const rt::sim::Entry& e : port.app.host.transcript()) {
            const std::string& l = e.what;
            // rfind with position 0 tests for a prefix. Log entries of other kinds are passed
            // over, as this comparison does not cover them. A box that was dismissed and one that
            // closed with its screen look alike in a view, so both are counted as close: "dismiss
            // Two" becomes "close Two".
            if (l.rfind("show ", 0) == 0 || l.rfind("unload ", 0) == 0 || l.rfind("box ", 0) == 0 || l == "beep" ||
                l == "end")
                ++logged[l];
            else if (l.rfind("dismiss ", 0) == 0 || l.rfind("close ", 0) == 0)
                ++logged["close " + l.substr(l.find(' ') + 1)];
        }
        for (const std::string& l : t.after(st, port.look(), read)) {
            // What a read returned is the scenario's own question, with no counterpart among the
            // log entries counted above.
            if (l.rfind("read ", 0) == 0) continue;
            // "show NAME "caption"" is logged as "show NAME".
            if (l.rfind("show ", 0) == 0) {
                // The search starts at 5, just past "show ", and so finds the blank after the
                // name: in show Form4 "Form4" it is at 10, leaving "show Form4".
                ++viewed[l.substr(0, l.find(' ', 5))];
            } else {
                ++viewed[l];
            }
        }
        EXPECT_EQ(viewed, logged) << s.name << ": " << st.source;
    }
}

// The scenario name is used unchanged as the test's name, so it must be unique and keep to
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Shared, Scenarios, testing::ValuesIn(scenario::names()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

// The reader itself: what it takes and what it refuses.
TEST(ScenarioFiles, ReadStepsScheduleAndTranscriptLines) {
    const scenario::Scenario s = scenario::parse("t",
                                                 "# a comment\nstart\n  show Form4 \"Form4\"\n\nwait 300\n"
                                                 "click Form4 Command1\n  unload Form4\nread calc Label1(2)\nwait 5\n"
                                                 "read calc Label1\nwait 7\n");
    // The steps are start, wait, click, read, wait, read, wait. Comment, blank and indented lines
    // make no step of their own; an indented line belongs to the step above it.
    ASSERT_EQ(s.steps.size(), 7u);
    EXPECT_EQ(s.header, std::vector<std::string>{"# a comment"});
    EXPECT_EQ(s.steps[0].expected, std::vector<std::string>{"show Form4 \"Form4\""});
    EXPECT_EQ(s.steps[2].verb, Verb::Click);
    // at is the scenario's clock after the step's own wait: 300 at the click, 300 + 5 = 305, then
    // 305 + 7 = 312.
    EXPECT_EQ(s.steps[2].at, 300);
    EXPECT_EQ(s.steps[4].at, 305);
    EXPECT_EQ(s.steps[1].since, 300);
    EXPECT_EQ(s.steps[4].since, 5) << "counted from the click";
    EXPECT_EQ(s.steps[6].since, 12) << "and on across the read";
    EXPECT_EQ(s.steps[6].at, 312);
    std::string name;
    int index;
    scenario::splitKey(s.steps[3].control, name, index);
    EXPECT_EQ(name, "Label1");
    EXPECT_EQ(index, 2);
    // In order: no start first, a second start, an unknown key, a wait of zero, a click without a
    // control, a word too many, a transcript line before any step, an unknown verb and an empty
    // text.
    const char* const bad[] = {"wait 300\n",
                               "start\nstart\n",
                               "start\nkey Escape\n",
                               "start\nwait 0\n",
                               "start\nclick Form4\n",
                               "start\ndismiss now\n",
                               "  show Form4\nstart\n",
                               "start\nhop\n",
                               ""};
    for (const char* b : bad) EXPECT_THROW(scenario::parse("bad", b), std::runtime_error) << b;
}

TEST(ScenarioFiles, ADiffListsEachChangeInItsPlace) {
    scenario::View a, b;
    a.screens = {{"Form2", "Main"}, {"drvspase", "Z"}};
    a.boxes = {{16, "One", "first"}, {16, "Two", "second"}};
    a.beeps = 1;
    b.screens = {{"Form3", "Options"}, {"drvspase", "Z2"}};
    b.boxes = {{16, "One", "first"}, {64, "Three", "third"}};
    b.beeps = 3;
    b.ended = true;
    // The kinds come in a fixed order: beeps, closed boxes, shown screens, unloaded screens,
    // changed captions, opened boxes, end. Beeps are running totals, so 1 to 3 gives two lines;
    // the box "One" is in both views and gives none.
    EXPECT_EQ(scenario::diff(a, b),
              (std::vector<std::string>{"beep", "beep", "close Two", "show Form3 \"Options\"", "unload Form2",
                                        "caption drvspase \"Z2\"", "box 64 Three | third", "end"}));
    // Equal views give nothing even with beeps at 3 and ended set, since totals and flags count
    // only where they change.
    EXPECT_TRUE(scenario::diff(b, b).empty());
}

}  // namespace
