// The forms layer's rules for raw input (a pointer pressed, moved and let go
// at a place; keys down and up), on a small screen of its own, reported as
// a platform would through the simulated host.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/sim/sim_host.h"

using namespace rt;
using Names = std::vector<std::string>;

namespace {

// Places in twips, all on whole pixels. Beside each other: two buttons, a
// text box, a label, a disabled button, a frame with a button and two
// options; below, two options on the screen itself.
FormDesign panelDesign() {
    FormDesign d;
    d.name = "panel";
    d.caption = "Panel";
    // The literal places the tests use depend on these sizes. The controls end at x = 5700 (Off:
    // 4800 + 900) and y = 2400 (the options: 2100 + 300), which leaves a strip of bare screen on
    // the right and at the bottom. A control added there would catch the presses meant for the
    // screen.
    d.clientWidth = 6000;
    d.clientHeight = 3000;
    // clang-format off
    d.controls = {
        {.kind = Kind::PushButton, .name = "A", .left = 0, .top = 0, .width = 900, .height = 300, .caption = "A"},
        {.kind = Kind::PushButton, .name = "B", .left = 1200, .top = 0, .width = 900, .height = 300, .caption = "B"},
        {.kind = Kind::TextBox, .name = "Text", .left = 2400, .top = 0, .width = 900, .height = 300},
        {.kind = Kind::Label, .name = "Note", .left = 3600, .top = 0, .width = 900, .height = 300},
        {.kind = Kind::PushButton, .name = "Off", .left = 4800, .top = 0, .width = 900, .height = 300, .enabled = false},
        {.kind = Kind::Frame, .name = "Box", .left = 0, .top = 600, .width = 3000, .height = 1200},
        {.kind = Kind::PushButton, .name = "InBox", .container = "Box", .left = 150, .top = 150, .width = 900, .height = 300},
        {.kind = Kind::OptionButton, .name = "Opt1", .left = 0, .top = 2100, .width = 900, .height = 300, .selected = true},
        {.kind = Kind::OptionButton, .name = "Opt2", .left = 1200, .top = 2100, .width = 900, .height = 300},
        {.kind = Kind::OptionButton, .name = "Opt3", .left = 2400, .top = 2100, .width = 900, .height = 300},
    };
    // clang-format on
    d.tabOrder = {"A", "B", "Text", "Off", "InBox", "Opt1", "Opt2", "Opt3"};
    // The tab order lists the disabled Off and all three options, so skipping the one and treating
    // the others as a single stop is left to the forms layer, not arranged by the list. Note and
    // Box are not in it.
    return d;
}

// A screen that writes down each handler call as text, such as "click A" or "move panel", in the
// order they ran. The tests act through the host and then compare this log, so a call too many,
// one missing or one out of order all show.
class Panel : public Form {
public:
    // The handlers capture this, so a Panel has to stay where it was built. design() is static
    // because the base class is constructed before any member of Panel exists.
    explicit Panel(Runtime& rt) : Form(rt, design()) {
        for (const char* name : {"A", "B", "Text", "Note", "Off", "InBox", "Opt1", "Opt2", "Opt3"}) {
            const std::string n = name;
            // The name is captured by value: the handler runs long after the loop variable is
            // gone. The entry is logged before the box opens, because MsgBox waits and the log has
            // to show the click while the box is still up.
            on(n, Event::Click, [this, n] {
                events.push_back("click " + n);
                if (n == boxOn) MsgBox("box", 64, "Info");
            });
            // The move is logged before its extra action, so it is on record even when that action
            // hides the control or opens a box. find() is used rather than [] so that a move over
            // a control without an action adds no empty function to the map, which would throw
            // when called.
            on(n, Event::MouseMove, [this, n] {
                events.push_back("move " + n);
                if (const auto it = onMove.find(n); it != onMove.end()) it->second();
            });
        }
        // An empty name registers the handler for the screen itself, and onMove uses the same key
        // for it.
        on("", Event::Click, [this] { events.push_back("click panel"); });
        on("", Event::MouseMove, [this] {
            events.push_back("move panel");
            if (const auto it = onMove.find(""); it != onMove.end()) it->second();
        });
    }
    static const FormDesign& design() {
        // Built on the first call and kept until the program ends, so one design serves the Panel
        // of every test, and a reference to it stays valid longer than any of them.
        static const FormDesign d = panelDesign();
        return d;
    }
    Names events;
    // Empty matches none of the control names, so by default no click opens a box.
    std::string boxOn;  // the control whose Click opens a box
    // What a pointer coming over a control ("": the screen) does besides
    // being heard.
    std::map<std::string, std::function<void()>> onMove;
};

// Each test gets a fresh host, runtime and panel. Their order matters: each is built from the one
// before it, and they are destroyed in reverse, so the panel goes while its runtime still exists.
struct RawInput : ::testing::Test {
    sim::SimHost host;
    Runtime rt{host};
    Panel panel{rt};
    void SetUp() override {
        host.start([this] { panel.Show(); });
    }
    // The host is shut down while the runtime and the panel are still alive; the members are
    // destroyed only after this returns.
    void TearDown() override { host.shutdown(); }

    // The centre of a control, in client twips.
    void centre(const char* name, float& x, float& y) {
        // The name must be one of the panel's controls, since the pointer is used unchecked. A
        // control's place is relative to its container, so the container's is added: InBox gives x
        // = 150 + 450 + 0 = 600 and y = 150 + 150 + 600 = 900. One level is added, which is as
        // deep as this design nests.
        const Control& c = *panel.peek(name);
        x = c.Left() + c.Width() / 2 + (c.container() ? c.container()->Left() : 0);
        y = c.Top() + c.Height() / 2 + (c.container() ? c.container()->Top() : 0);
    }
    void down(const char* name) {
        float x, y;
        centre(name, x, y);
        host.pointerDown(panel, x, y);
    }
    void up(const char* name) {
        float x, y;
        centre(name, x, y);
        host.pointerUp(panel, x, y);
    }
    void move(const char* name) {
        float x, y;
        centre(name, x, y);
        host.moveAt(panel, x, y);
    }
    std::string focus() const { return panel.focused() ? panel.focused()->key() : "(screen)"; }
    // Swapping with an empty list hands over the log and clears it in one step, so each check sees
    // just what happened since the last take(). A forgotten take() makes earlier events turn up in
    // a later check.
    Names take() {
        Names e;
        e.swap(panel.events);
        return e;
    }
};

// A place for "nowhere": the screen itself, right of every control.
constexpr const char* kScreen = "";
// Right of the screen's client area (6000 twips wide).
constexpr const char* kOutside = "(outside)";

}  // namespace

TEST_F(RawInput, APressAndAReleaseOnTheSameControlAreItsClick) {
    struct Case {
        const char* press;
        const char* release;
        Names events;
    };
    // The cases share one panel and run in order. Opt2 has to be the only option clicked here,
    // since the checks after the loop look at the selection it leaves.
    const std::vector<Case> cases{
        {"A", "A", {"click A"}},
        {"A", "B", {}},  // let go elsewhere: no click, on either
        {"Note", "Note", {"click Note"}},
        {"Off", "Off", {}},  // a disabled control swallows the mouse
        {"InBox", "InBox", {"click InBox"}},
        {"Opt2", "Opt2", {"click Opt2"}},
        {kScreen, kScreen, {"click panel"}},
        {kScreen, "A", {}},
        {kScreen, kOutside, {}},  // let go outside the window: not the screen's click
        {"A", kOutside, {}},
    };
    for (const Case& c : cases) {
        const auto at = [&](const char* name, float& x, float& y) {
            // This compares pointers, not characters: it works because the table uses the constant
            // itself. A literal "(outside)" written in a case might not match, and would then be
            // looked up as a control.
            if (name == kOutside) {
                x = 6200;
                y = 1000;
            } else if (*name) {
                centre(name, x, y);
            } else {
                // Inside the client area of 6000 by 3000, but right of and below every control.
                x = 5900;
                y = 2900;
            }
        };
        float x, y;
        at(c.press, x, y);
        host.pointerDown(panel, x, y);
        // The pointer jumps to the place of release without a moveAt() between, which is why no
        // case expects a "move" entry.
        at(c.release, x, y);
        host.pointerUp(panel, x, y);
        EXPECT_EQ(take(), c.events) << "pressed on '" << c.press << "', let go on '" << c.release << "'";
    }
    EXPECT_TRUE(panel.peek("Opt2")->Selected()) << "an option is selected by its click";
    EXPECT_FALSE(panel.peek("Opt1")->Selected());
}

TEST_F(RawInput, APressGivesTheFocusToAControlThatCanTakeIt) {
    struct Case {
        const char* press;
        const char* focus;
    };
    // The order of the cases matters. Note and Off expect "Text" because neither takes the focus,
    // and it stays where the case before them put it.
    for (const Case& c : {Case{"B", "B"}, Case{"Text", "Text"}, Case{"Note", "Text"}, Case{"Off", "Text"},
                          Case{"Opt3", "Opt3"}, Case{"InBox", "InBox"}}) {
        down(c.press);
        up(c.press);
        EXPECT_EQ(focus(), c.focus) << "after a click on " << c.press;
    }
}

TEST_F(RawInput, ThePressedControlHoldsThePointerAndLooksPressedOnlyUnderIt) {
    // The log is not taken until after the release, so it gathers all three moves: to B, back to A
    // and to Note. Each is expected as "move A", because A holds the pointer throughout.
    down("A");
    EXPECT_TRUE(host.shownPressed(*panel.peek("A")));
    move("B");
    EXPECT_FALSE(host.shownPressed(*panel.peek("A"))) << "pointer off the button";
    move("A");
    EXPECT_TRUE(host.shownPressed(*panel.peek("A")));
    move("Note");
    up("Note");
    EXPECT_FALSE(host.shownPressed(*panel.peek("A")));
    EXPECT_EQ(take(), (Names{"move A", "move A", "move A"})) << "moves go to the held control; no click";
    move("Note");
    EXPECT_EQ(take(), (Names{"move Note"})) << "let go: moves go where the pointer is";
}

TEST_F(RawInput, SpaceShowsTheButtonPressedOnKeyDownAndClicksOnKeyUp) {
    ASSERT_EQ(focus(), "A");
    host.keyDown(Key::Space);
    EXPECT_TRUE(host.keyTaken());
    EXPECT_TRUE(host.shownPressed(*panel.peek("A")));
    host.keyDown(Key::Space, {}, true);  // held: the platform repeats it
    host.keyDown(Key::Space, {}, true);
    EXPECT_EQ(take(), Names{}) << "nothing until the key comes up";
    host.keyUp(Key::Space);
    EXPECT_FALSE(host.shownPressed(*panel.peek("A")));
    EXPECT_EQ(take(), Names{"click A"});

    // Space down, then Tab on: the key coming up on B clicks neither.
    host.keyDown(Key::Space);
    // Tab takes the focus to B while Space is still down. A loses its press at once, and B must
    // not click on a key-up whose key-down it did not get, so the log stays empty.
    host.keyDown(Key::Tab);
    EXPECT_FALSE(host.shownPressed(*panel.peek("A")));
    EXPECT_EQ(focus(), "B");
    host.keyUp(Key::Space);
    EXPECT_EQ(take(), Names{});
}

TEST_F(RawInput, EnterClicksOnKeyDownOnceHoweverLongItIsHeld) {
    host.keyDown(Key::Enter);
    // Checked before the key comes up, which shows that Enter acts on the way down, unlike Space.
    // The repeat and the release that follow must then add nothing.
    EXPECT_EQ(take(), Names{"click A"});
    host.keyDown(Key::Enter, {}, true);
    host.keyUp(Key::Enter);
    EXPECT_EQ(take(), Names{});
    host.tab();
    host.tab();  // to the text box: Enter and Space are its own
    ASSERT_EQ(focus(), "Text");
    for (Key k : {Key::Enter, Key::Space, Key::Left, Key::Down}) {
        host.keyDown(k);
        EXPECT_FALSE(host.keyTaken()) << toString(k) << " stays the text box's";
    }
    // Tab is the exception among the text box's keys: the layer takes it even here, or the
    // keyboard could not leave the box.
    host.keyDown(Key::Tab);
    EXPECT_TRUE(host.keyTaken());
    EXPECT_EQ(take(), Names{});
}

TEST_F(RawInput, EveryKnownKeyOffATextBoxIsTheLayersWhetherOrNotItMeansAnything) {
    struct Case {
        Key key;
        bool taken;
    };
    // The arrows mean nothing on a push button and are still expected to be taken; only Key::Other
    // is passed on. Both halves of a key are checked, so a platform does not see a key-up whose
    // key-down was kept from it.
    for (const Case& c : {Case{Key::Tab, true}, Case{Key::Enter, true}, Case{Key::Space, true}, Case{Key::Left, true},
                          Case{Key::Down, true}, Case{Key::Other, false}}) {
        host.keyDown(c.key);
        EXPECT_EQ(host.keyTaken(), c.taken) << toString(c.key) << " on a push button";
        host.keyUp(c.key);
        EXPECT_EQ(host.keyTaken(), c.taken) << toString(c.key) << " up on a push button";
        // Tab has moved the focus from A to B, so it is taken back for the next case to start on
        // A, as the check after the loop assumes.
        if (c.key == Key::Tab) host.tab(true);
    }
    EXPECT_EQ(focus(), "A") << "the arrows leave a push button where it is";
}

TEST_F(RawInput, WithCtrlAltOrMetaAKeyIsThePlatformsOnEveryHost) {
    struct Case {
        Modifiers mods;
        const char* held;
    };
    // The fields are given by position: Shift, Ctrl, Alt, Meta. Modifiers{true, true} is therefore
    // Shift+Ctrl, which shows that Shift does not bring a Ctrl key back to the layer.
    const Case cases[] = {{Modifiers{false, true}, "Ctrl"},
                          {Modifiers{false, false, true}, "Alt"},
                          {Modifiers{false, false, false, true}, "Meta"},
                          {Modifiers{true, true}, "Shift+Ctrl"}};
    for (const Case& c : cases) {
        for (Key k : {Key::Enter, Key::Space, Key::Tab, Key::Right}) {
            host.keyDown(k, c.mods);
            EXPECT_FALSE(host.keyTaken()) << c.held << "+" << toString(k) << " goes on to the platform";
            EXPECT_FALSE(host.shownPressed(*panel.peek("A"))) << c.held << "+" << toString(k);
            host.keyUp(k, c.mods);
        }
        EXPECT_EQ(focus(), "A") << c.held << ": the focus stays";
        EXPECT_EQ(take(), Names{}) << c.held << ": nothing clicked";
    }
    // Shift is the layer's: Shift+Tab goes back.
    host.keyDown(Key::Tab, kShift);
    EXPECT_TRUE(host.keyTaken());
    EXPECT_NE(focus(), "A");
    // Shift+Tab from A, the first stop, wrapped to the last one; one step forward wraps back to A,
    // where the Space below needs the focus.
    host.tab();
    ASSERT_EQ(focus(), "A");
    // A key that went down plain comes up as itself, whatever is held then.
    host.keyDown(Key::Space);
    host.keyUp(Key::Space, Modifiers{false, true});
    EXPECT_EQ(take(), Names{"click A"});
}

TEST_F(RawInput, TakesKeySaysBeforehandWhatTheKeyCallsAnswer) {
    for (const char* place : {"A", "Text"}) {
        for (Key k : {Key::Tab, Key::Enter, Key::Space, Key::Left, Key::Other}) {
            for (Modifiers m : {Modifiers{}, kShift, Modifiers{false, true}}) {
                while (focus() != place) host.tab();
                bool asked = false;
                // The question is put before the key is sent, since the key itself can change the
                // answer: Tab moves the focus, and Space leaves a press held. For the same reason
                // the key-up is asked about separately, after the key-down.
                host.run([&] { asked = panel.runtime().takesKey(panel, k, m); });
                host.keyDown(k, m);
                EXPECT_EQ(host.keyTaken(), asked) << toString(k) << " down on " << place;
                host.run([&] { asked = panel.runtime().takesKey(panel, k, m, false); });
                host.keyUp(k, m);
                EXPECT_EQ(host.keyTaken(), asked) << toString(k) << " up on " << place;
            }
        }
    }
    // And what it says: the text box keeps all but Tab; Ctrl+Tab is the platform's.
    while (focus() != "Text") host.tab();
    host.run([&] {
        EXPECT_FALSE(panel.runtime().takesKey(panel, Key::Space));
        EXPECT_TRUE(panel.runtime().takesKey(panel, Key::Tab));
        EXPECT_FALSE(panel.runtime().takesKey(panel, Key::Tab, Modifiers{false, true}));
        // The same key with the same Ctrl gets the opposite answer when it comes up: modifiers
        // held at the release do not turn a key over to the platform.
        EXPECT_TRUE(panel.runtime().takesKey(panel, Key::Tab, Modifiers{false, true}, false));
    });
    take();
}

TEST_F(RawInput, TheTabChainAndTheArrowsInAnOptionGroup) {
    // Off is disabled and skipped; the group Opt1..Opt3 is one stop.
    const Names forward{"B", "Text", "InBox", "Opt1", "A"};
    // Five steps from A lead through the other four stops and back to A, so the wrap at the end is
    // covered too.
    for (const std::string& expected : forward) {
        host.tab();
        EXPECT_EQ(focus(), expected);
    }
    host.tab(true);
    EXPECT_EQ(focus(), "Opt1");
    struct Step {
        Key key;
        const char* focus;
    };
    // Right and Down go forward, Left and Up back, and both ways wrap: Opt1 to Opt2, Opt3, round
    // to Opt1, back round to Opt3, then Opt2. Each step starts where the one before ended, so the
    // order of the steps is part of the test.
    for (const Step& s : {Step{Key::Right, "Opt2"}, Step{Key::Down, "Opt3"}, Step{Key::Down, "Opt1"},
                          Step{Key::Up, "Opt3"}, Step{Key::Left, "Opt2"}}) {
        host.keyDown(s.key);
        host.keyUp(s.key);
        EXPECT_EQ(focus(), s.focus) << toString(s.key);
        EXPECT_TRUE(panel.peek(s.focus)->Selected());
        EXPECT_EQ(take(), Names{std::string("click ") + s.focus}) << "an arrow selects like a click";
    }
}

TEST_F(RawInput, TheFocusLeavesAControlThatIsDisabledOrHiddenForTheNextInTheChain) {
    struct Case {
        const char* focusOn;
        const char* change;  // the control changed
        bool hide;           // hidden, or else disabled
        const char* focus;   // where the focus goes
    };
    // The last two cases change the frame, not the focused button in it: InBox must lose the focus
    // when its container is disabled or hidden.
    for (const Case& c : {Case{"A", "A", false, "B"}, Case{"B", "B", true, "Text"}, Case{"InBox", "Box", false, "Opt1"},
                          Case{"InBox", "Box", true, "Opt1"}}) {
        // Undoes what the case before left behind; a control still hidden or disabled would be
        // skipped in the chain and change where the focus goes.
        host.run([&] {
            for (const char* n : {"A", "B", "Box"}) {
                panel.loadedControl(n).setEnabled(true);
                panel.loadedControl(n).setVisible(true);
            }
        });
        down(c.focusOn);
        up(c.focusOn);
        ASSERT_EQ(focus(), c.focusOn);
        host.run([&] {
            if (c.hide) {
                panel.loadedControl(c.change).setVisible(false);
            } else {
                panel.loadedControl(c.change).setEnabled(false);
            }
        });
        EXPECT_EQ(focus(), c.focus) << c.change << (c.hide ? " hidden" : " disabled") << " while " << c.focusOn
                                    << " had the focus";
    }
    take();
    // A button disabled while Space is held on it neither clicks nor looks pressed.
    host.run([&] { panel.loadedControl("A").setEnabled(true); });
    down("A");
    up("A");
    take();
    host.keyDown(Key::Space);
    // Disabling A also sends the focus on to another control, so the empty log after the key-up
    // shows two things: A did not click, and neither did the control that got the focus while
    // Space was down.
    host.run([&] { panel.loadedControl("A").setEnabled(false); });
    EXPECT_FALSE(host.shownPressed(*panel.peek("A")));
    host.keyUp(Key::Space);
    EXPECT_EQ(take(), Names{});
}

TEST_F(RawInput, NothingReachesTheScreenBehindAnOpenBoxAndABoxEndsAPress) {
    panel.boxOn = "B";
    down("B");
    up("B");  // its Click opens a box and waits in it
    ASSERT_EQ(host.boxes().size(), 1u);
    take();
    // A whole click, a move, and Space and Tab are all sent while the box is open. One empty log
    // at the end covers them all.
    down("A");
    up("A");
    move("A");
    host.keyDown(Key::Space);
    EXPECT_TRUE(host.keyTaken()) << "the box takes every key";
    host.keyUp(Key::Space);
    host.keyDown(Key::Tab);
    EXPECT_EQ(take(), Names{});
    EXPECT_EQ(focus(), "B") << "the focus stays where it was";
    host.dismiss();
    EXPECT_EQ(take(), Names{});

    // A box that opens while the pointer is held ends that press.
    panel.boxOn = "";
    down("A");
    host.run([&] { panel.MsgBox("now", 48, "Warning"); });  // the step ends with the box open
    EXPECT_FALSE(host.shownPressed(*panel.peek("A")));
    // The box is closed before the release, so it is not the box that keeps the release from A.
    // The click is missing because the press ended when the box opened.
    host.dismiss();
    up("A");
    EXPECT_EQ(take(), Names{}) << "the release after the box clicks nothing";
}

TEST_F(RawInput, AFingerArrivesWithItsPressAndAPressWhoseArrivalMovedTheControlIsNoPress) {
    // What a pointer's coming over A (or the bare screen) does, by name.
    const std::map<std::string, std::function<void()>> arrivals{
        {"A and B swap",
         [this] {
             Control& a = panel.loadedControl("A");
             Control& b = panel.loadedControl("B");
             const float left = a.Left();
             a.setLeft(b.Left());
             b.setLeft(left);
         }},
        {"A hides", [this] { panel.loadedControl("A").setVisible(false); }},
        {"A moves a pixel", [this] { panel.loadedControl("A").setLeft(panel.loadedControl("A").Left() + 15); }},
        {"the help changes", [this] { panel.loadedControl("Note").setCaption("help for A"); }},
        {"a box opens", [this] { panel.MsgBox("moved", 48, "Warning"); }},
    };
    // A moving by a pixel is the sharpest arrival: the pointer at x = 450 is still well inside A,
    // now 15 to 915, yet the press must be dropped. What counts is that the control moved, not
    // whether the pointer would still hit it.
    struct Case {
        Pointer kind;
        bool hovered;         // the pointer moved to the place before it pressed
        const char* arrival;  // what a move over A does
        Names events;
        const char* focus;
    };
    // A mouse that did not hover presses without any arrival, so the swap does not run and A is
    // clicked. After a hover the swap has already happened, and the press meets B. A finger's
    // arrival comes within its own press: the move is logged, and the press is dropped if A has
    // changed. Changing only Note's caption leaves A as it was, so that press stands.
    const std::vector<Case> cases{
        {Pointer::Mouse, false, "A and B swap", {"click A"}, "A"},
        {Pointer::Mouse, true, "A and B swap", {"move A", "click B"}, "B"},  // as designed: B took A's place
        {Pointer::Touch, false, "A and B swap", {"move A"}, "Text"},
        {Pointer::Touch, false, "A hides", {"move A"}, "Text"},
        {Pointer::Touch, false, "A moves a pixel", {"move A"}, "Text"},
        {Pointer::Touch, false, "the help changes", {"move A", "click A"}, "A"},
        {Pointer::Touch, false, "a box opens", {"move A"}, "Text"},
        {Pointer::Pen, true, "A and B swap", {"move A", "click B"}, "B"},  // a pen that hovered is a mouse
        {Pointer::Pen, false, "A and B swap", {"move A"}, "Text"},         // one that did not, a finger
    };
    // Worked out once, while A is at its first place, giving (450, 150). The pointer must stay
    // there while the controls move under it, so this is not computed again for each case.
    float ax, ay;
    centre("A", ax, ay);
    for (const Case& c : cases) {
        const std::string what = std::string(toString(c.kind)) + (c.hovered ? " that hovered" : "") + ", " + c.arrival;
        // The old action is removed before the panel is put back, and the new one is set only
        // after the click on Text, so that it runs for this case's own pointer and nothing else.
        panel.onMove.clear();
        host.run([&] {
            panel.loadedControl("A").setLeft(0);
            panel.loadedControl("A").setVisible(true);
            panel.loadedControl("B").setLeft(1200);
        });
        // The focus starts on the text box, where no case presses.
        down("Text");
        up("Text");
        take();
        panel.onMove["A"] = arrivals.at(c.arrival);
        if (c.hovered) host.moveAt(panel, ax, ay, c.kind);
        host.pointerDown(panel, ax, ay, c.kind);
        const bool clicksA = std::find(c.events.begin(), c.events.end(), "click A") != c.events.end();
        EXPECT_EQ(host.shownPressed(*panel.peek("A")), clicksA) << what << ": A looks pressed only if pressed";
        // A box still open would keep the release from the screen, and would be left over for the
        // next case.
        if (!host.boxes().empty()) host.dismiss();
        // Released at the same point even if the press was dropped, to show that such a release
        // clicks nothing, neither A nor what is there now.
        host.pointerUp(panel, ax, ay);
        EXPECT_EQ(take(), c.events) << what;
        EXPECT_EQ(focus(), c.focus) << what;
    }
}

TEST_F(RawInput, AFingerOnTheBareScreenIsNoPressWhereItsArrivalBringsAControlBack) {
    float ax, ay;
    centre("A", ax, ay);
    host.run([&] { panel.loadedControl("A").setVisible(false); });
    host.tapAt(panel, ax, ay);
    EXPECT_EQ(take(), (Names{"move panel", "click panel"})) << "nothing changed: the screen's own click";
    // The control under the point changes from none to A during the arrival, so the press belongs
    // neither to the screen nor to A.
    panel.onMove[""] = [this] { panel.loadedControl("A").setVisible(true); };
    host.tapAt(panel, ax, ay);
    EXPECT_EQ(take(), (Names{"move panel"})) << "A came back under the finger";
    // Shows that the arrival's action did run, so the missing click comes from A's return.
    EXPECT_TRUE(panel.peek("A")->Visible());
}

TEST_F(RawInput, AFingerHoversNowhereButItsHeldPressTakesItsMoves) {
    // A trap: a move that reached A by mistake would hide it, so A still being visible proves that
    // none did, beside what the log says.
    panel.onMove["A"] = [this] { panel.loadedControl("A").setVisible(false); };
    float ax, ay, bx, by;
    centre("A", ax, ay);
    centre("B", bx, by);
    host.moveAt(panel, ax, ay, Pointer::Touch);
    EXPECT_EQ(take(), Names{}) << "a finger's move with nothing held is no move";
    EXPECT_TRUE(panel.peek("A")->Visible());
    // Down on B: its arrival, then its moves go to B while it is held, as a mouse's do.
    host.pointerDown(panel, bx, by, Pointer::Touch);
    EXPECT_TRUE(host.shownPressed(*panel.peek("B")));
    host.moveAt(panel, ax, ay, Pointer::Touch);
    EXPECT_FALSE(host.shownPressed(*panel.peek("B"))) << "the finger slid off B";
    host.moveAt(panel, bx, by, Pointer::Touch);
    host.pointerUp(panel, bx, by);
    // Three moves for one held finger: its arrival with the press, the slide over to A and the way
    // back. The release happens over B again, so it counts as B's click.
    EXPECT_EQ(take(), (Names{"move B", "move B", "move B", "click B"}));
    EXPECT_TRUE(panel.peek("A")->Visible()) << "the held finger passed over A as the held B's";
    host.tap(panel, "B");
    EXPECT_EQ(take(), (Names{"move B", "click B"})) << "a tap";
}
