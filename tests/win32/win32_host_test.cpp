// The Win32 host with the forms layer alone, in real windows: timers that
// tick behind stacked message boxes, boxes closed in either order, the mouse
// routed through labels, frames and shapes, and the executable's resources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/form.h"
#include "runtime/runtime.h"
#include "runtime/win32/pictures.h"
#include "tests/win32/win32_support.h"

using namespace rt;
using namespace std::chrono_literals;
using w32test::host;
using w32test::pumpUntil;

namespace {

using Log = std::vector<std::string>;

// A screen with a timer whose first three ticks each open a box.
const FormDesign& boxesDesign() {
    // Function-local static, built on the first call, so the reference handed out stays valid for
    // every test that uses it.
    static const FormDesign d{
        .name = "Boxes",
        .caption = "Boxes",
        .clientWidth = 3000,
        .clientHeight = 1500,
        .controls = {{.kind = Kind::Timer, .name = "Timer1", .interval = 40}},
    };
    return d;
}

// Holds one run of the screen. Member order matters: the form is built on the runtime, so it is
// declared after it and destroyed before it. The host behind both is a single object shared by all
// tests, which is why boxes must not be left open on it.
struct BoxesApp {
    Runtime runtime{host()};
    Form form{runtime, boxesDesign()};
    Log log;
    int ticks = 0;
    BoxesApp() {
        // MsgBox returns only when its box has gone, and meanwhile the box's own loop dispatches
        // further ticks. So tick 2 runs this handler again inside tick 1's MsgBox call, and tick 3
        // inside tick 2's. The calls can then unwind only innermost first: "back 3", "back 2",
        // "back 1".
        form.on("Timer1", Event::Timer, [this] {
            // Kept in a local because ticks moves on while the box below is open; reading the
            // member again for the "back" line would give a later number.
            const int n = ++ticks;
            // Later ticks are still counted but open nothing, so a rising count shows that the
            // timer runs behind the boxes.
            if (n > 3) return;
            log.push_back("open " + std::to_string(n));
            form.MsgBox("box " + std::to_string(n), 48, "Box " + std::to_string(n));
            log.push_back("back " + std::to_string(n));
        });
        form.Show();
    }
    ~BoxesApp() {
        // A test that failed midway can leave boxes open. Their MsgBox calls have to return before
        // the form they belong to is unloaded; with none open the wait below ends at once.
        for (MessageBox* b : runtime.openBoxes()) host().closeMessageBox(*b);
        pumpUntil([&] { return runtime.openBoxes().empty(); });
        form.Unload();
    }
    bool visible(std::size_t nth) const {
        const auto& open = runtime.openBoxes();
        return nth < open.size() && IsWindowVisible(host().boxWindow(*open[nth]));
    }
};

struct CloseOrder {
    const char* name;
    std::vector<int> order;  // box numbers, 1 = first opened
    Log expected;            // the log after the first three opens
};

class BoxesClosed : public ::testing::TestWithParam<CloseOrder> {};

}  // namespace

// Once tick 1 opens its box, the test's own pump is stuck inside that dispatch until every box has
// returned. The checks and closes therefore run as Script steps, driven by a thread timer that the
// boxes' loops dispatch too.
TEST_P(BoxesClosed, TimersKeepTickingBehindStackedBoxesWhichReturnInStackOrder) {
    BoxesApp a;
    const CloseOrder& c = GetParam();
    Log seenAtThree;
    int ticksAtThree = 0;
    std::vector<w32test::Script::Step> steps;
    // Three ticks, each waiting in its own box, one above the other.
    steps.push_back({[&] { return host().openBoxes().size() == 3; },
                     [&] {
                         // Both values are copies taken at this moment; the log and the counter go
                         // on changing before the test compares them at the end.
                         seenAtThree = a.log;
                         ticksAtThree = a.ticks;
                     }});
    // The timer goes on ticking behind them.
    steps.push_back({[&] { return a.ticks >= ticksAtThree + 3; }, [] {}});
    // Filled by a step while all three boxes are open, so box number n stays at index n - 1 even
    // as closed boxes drop out of the runtime's list.
    std::vector<MessageBox*> boxes;
    steps.push_back({[] { return true; }, [&] { boxes = a.runtime.openBoxes(); }});
    for (int n : c.order) {
        // An always-true condition still puts the step on a poll of its own, so messages are
        // dispatched between a close and the check after it. The number is captured by value
        // because the loop variable is gone when the step runs; boxes is captured by reference
        // because it is still empty here.
        steps.push_back({[] { return true; },
                         [&, n] {
                             SCOPED_TRACE("closing box " + std::to_string(n));
                             HWND w = host().boxWindow(*boxes[std::size_t(n - 1)]);
                             // A fatal assertion in a lambda leaves only the lambda: the close is
                             // skipped, but the script goes on to its next step.
                             ASSERT_TRUE(w);
                             host().closeMessageBox(*boxes[std::size_t(n - 1)]);
                         }});
        // A closed box hides at once, whatever lies above it.
        steps.push_back({[] { return true; },
                         [&, n] {
                             for (HWND open : host().openBoxes())
                                 EXPECT_NE(open, host().boxWindow(*boxes[std::size_t(n - 1)]))
                                     << "box " << n << " still shown";
                         }});
    }
    // The timer starts in the constructor. Declared after everything its steps refer to, the
    // script is destroyed first, so no step can run while the screen's destructor pumps messages.
    w32test::Script script(std::move(steps));
    // Checked by the outermost loop, which gets control back only after tick 1's handler has
    // finished, so "back 1" is already in the log when this holds.
    ASSERT_TRUE(pumpUntil([&] { return script.done() && a.runtime.openBoxes().empty(); }))
        << "stopped at step " << script.reached() << ", ticks " << a.ticks;
    EXPECT_EQ(seenAtThree, (Log{"open 1", "open 2", "open 3"}));
    EXPECT_GE(a.ticks, ticksAtThree + 3);
    EXPECT_EQ(a.log, c.expected);
}

// The three cases share one expected log on purpose: the order of closing changes which box hides
// first, not which call returns first. In MiddleFirst, box 2 closes while box 3's call is nested
// inside its own, so "back 3" still precedes "back 2".
INSTANTIATE_TEST_SUITE_P(
    Win32Host, BoxesClosed,
    ::testing::Values(
        CloseOrder{"TopFirst", {3, 2, 1}, {"open 1", "open 2", "open 3", "back 3", "back 2", "back 1"}},
        // The first box closed under two others returns only after them.
        CloseOrder{"BottomFirst", {1, 2, 3}, {"open 1", "open 2", "open 3", "back 3", "back 2", "back 1"}},
        CloseOrder{"MiddleFirst", {2, 1, 3}, {"open 1", "open 2", "open 3", "back 3", "back 2", "back 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Win32Host, ABoxClosedUnderAnotherHidesAtOnceAndReturnsAfterIt) {
    BoxesApp a;
    std::vector<MessageBox*> boxes;
    Log afterFirstClose;
    w32test::Script script({
        {[] { return host().openBoxes().size() == 3; }, [&] { boxes = a.runtime.openBoxes(); }},
        {[] { return true; }, [&] { host().closeMessageBox(*boxes[0]); }},
        {[] { return true; },
         [&] {
             // Taken one poll after box 1 was closed, with boxes 2 and 3 still open. It must hold
             // no "back" line, since box 1's call lies beneath the other two.
             afterFirstClose = a.log;
             EXPECT_EQ(host().openBoxes().size(), 2u) << "the closed box is still shown";
             EXPECT_FALSE(IsWindowVisible(host().boxWindow(*boxes[0])));
         }},
        {[] { return true; }, [&] { host().closeMessageBox(*boxes[2]); }},
        {[] { return true; }, [&] { host().closeMessageBox(*boxes[1]); }},
    });
    ASSERT_TRUE(pumpUntil([&] { return script.done() && a.runtime.openBoxes().empty(); }));
    EXPECT_EQ(afterFirstClose, (Log{"open 1", "open 2", "open 3"})) << "box 1 returned above the others";
    EXPECT_EQ(a.log, (Log{"open 1", "open 2", "open 3", "back 3", "back 2", "back 1"}));
}

TEST(Win32Host, BoxesAreOwnedByTheirScreenWithTitleTextAndTheStylesIcon) {
    BoxesApp a;
    std::wstring title, text;
    HWND owner = nullptr;
    bool hasIcon = false;
    w32test::Script script({
        {[] { return !host().openBoxes().empty(); },
         [&] {
             // The front of the list is the box opened first, so this reads "Box 1" even if a
             // second has opened by the time the step runs.
             HWND box = host().boxWindow(*a.runtime.openBoxes().front());
             wchar_t buf[256] = {};
             GetWindowTextW(box, buf, 256);
             // Copied out at once, as the same buffer is used for the text of the child windows
             // below.
             title = buf;
             owner = GetWindow(box, GW_OWNER);
             // The static control with the text, and the one with the icon.
             for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                 wchar_t cls[32] = {};
                 GetClassNameW(child, cls, 32);
                 if (std::wstring(cls) != L"Static") continue;
                 // The low five bits of a static control's style hold its type as a number, not as
                 // separate flags, so they are masked and compared whole.
                 if ((GetWindowLongW(child, GWL_STYLE) & 0x1F) == SS_ICON) {
                     hasIcon = true;
                 } else {
                     GetWindowTextW(child, buf, 256);
                     // An empty static control must not overwrite the text already found.
                     if (*buf) text = buf;
                 }
             }
             int buttons = 0;
             for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                 wchar_t cls[32] = {};
                 GetClassNameW(child, cls, 32);
                 // Only buttons that can be seen count; a hidden one in the dialog does not make a
                 // choice for the user.
                 if (std::wstring(cls) == L"Button" && IsWindowVisible(child)) ++buttons;
             }
             EXPECT_EQ(buttons, 1) << "OK alone";
         }},
        // The test's loop runs again once the boxes have gone.
        {[&] { return a.ticks > 3; },
         [&] {
             // Waiting for a fourth tick means all three boxes have opened and no later tick can
             // add one. The list is copied because closing changes it, and walked backwards so
             // that each box closed is the topmost and its call can return straight away.
             const auto open = a.runtime.openBoxes();
             for (auto it = open.rbegin(); it != open.rend(); ++it) host().closeMessageBox(**it);
         }},
    });
    ASSERT_TRUE(pumpUntil([&] { return script.done() && a.runtime.openBoxes().empty(); }));
    EXPECT_EQ(title, L"Box 1");
    EXPECT_EQ(text, L"box 1");
    EXPECT_EQ(owner, host().window(a.form));
    EXPECT_TRUE(hasIcon);
}

// ---- the mouse -----------------------------------------------------------------

namespace {

// Front to back: a label over the form, a frame with an option button, a
// shape lying over a label, a push button.
const FormDesign& mouseDesign() {
    // clang-format off
    static const FormDesign d{
        .name = "Mouse",
        .caption = "Mouse",
        .clientWidth = 6000,
        .clientHeight = 3000,
        .controls =
            {
                {.kind = Kind::Label, .name = "Quiet", .left = 150, .top = 150, .width = 1500, .height = 450,
                 .caption = "no handler"},
                {.kind = Kind::Shape, .name = "Shape1", .left = 2100, .top = 150, .width = 1500, .height = 900},
                {.kind = Kind::Label, .name = "Under", .left = 2100, .top = 150, .width = 1500, .height = 900,
                 .caption = "under the shape"},
                {.kind = Kind::Frame, .name = "Frame1", .left = 150, .top = 1200, .width = 2700, .height = 1500,
                 .caption = "Frame"},
                {.kind = Kind::OptionButton, .name = "Option1", .container = "Frame1", .left = 150, .top = 300,
                 .width = 1800, .height = 300, .caption = "Option"},
                {.kind = Kind::PushButton, .name = "Command1", .left = 3900, .top = 1500, .width = 1500,
                 .height = 450, .caption = "Button"},
            },
        .tabOrder = {"Option1", "Command1"},
    };
    // clang-format on
    return d;
}

struct MouseCase {
    const char* name;
    // The design is measured at 15 units a pixel: the point 310, 115 is 4650, 1725 in design
    // units, inside Command1, which spans 3900 to 5400 across and 1500 to 1950 down. The test
    // scales the point to the real resolution.
    int x, y;           // client pixels at 96 dpi
    const char* heard;  // whose MouseMove handler runs; "" for none
};

class MouseRouting : public ::testing::TestWithParam<MouseCase> {};

}  // namespace

TEST_P(MouseRouting, AMoveGoesToTheFrontMostControlUnderThePointerAlone) {
    Runtime runtime{host()};
    Form form{runtime, mouseDesign()};
    Log heard;
    // An empty name stands for the screen itself. Quiet and Shape1 get no handler: over Quiet
    // nothing may be heard, and over Shape1 the label beneath must be.
    for (const char* c : {"Under", "Frame1", "Option1", "Command1", ""})
        form.on(c, Event::MouseMove, [&heard, c] { heard.push_back(*c ? c : "(screen)"); });
    form.Show();
    HWND w = host().window(form);
    ASSERT_TRUE(w);
    // Park the pointer outside, then move it onto the point.
    w32test::pointerTo(w, -40, -40);
    ASSERT_TRUE(w32test::settle());
    // Drops moves heard while the window came up under wherever the pointer happened to be.
    heard.clear();
    const MouseCase& c = GetParam();
    w32test::pointerTo(w, win32::scaled(c.x), win32::scaled(c.y));
    // An expected move can be waited for, but silence cannot: that case can only let the queues
    // run empty and then look.
    if (*c.heard) {
        EXPECT_TRUE(pumpUntil([&] { return !heard.empty(); })) << "no move reported";
        ASSERT_TRUE(w32test::settle());
        // The loop below would pass on an empty log, so something must have been heard. More than
        // one move is allowed, as long as all of them went to the same control.
        ASSERT_FALSE(heard.empty());
        for (const std::string& h : heard) EXPECT_EQ(h, c.heard);
    } else {
        ASSERT_TRUE(w32test::settle());
        EXPECT_EQ(heard, Log{}) << "a label or a frame without handler let the move through";
    }
    form.Unload();
}

INSTANTIATE_TEST_SUITE_P(Win32Host, MouseRouting,
                         ::testing::Values(MouseCase{"Screen", 300, 170, "(screen)"},        //
                                           MouseCase{"LabelWithoutHandler", 50, 20, ""},     // swallowed
                                           MouseCase{"ShapeLetsThrough", 180, 30, "Under"},  //
                                           MouseCase{"FrameEdge", 20, 170, "Frame1"},        //
                                           MouseCase{"OptionInFrame", 30, 110,
                                                     "Option1"},  // a native child in a drawn frame
                                           MouseCase{"PushButton", 310, 115, "Command1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Win32Host, ClickAndKeyboardPressReachTheButtonOnce) {
    Runtime runtime{host()};
    Form form{runtime, mouseDesign()};
    int clicks = 0;
    form.on("Command1", Event::Click, [&] { ++clicks; });
    form.Show();
    HWND w = host().window(form);
    Control& button = *form.peek("Command1");
    // Injected keys go to whichever window has the foreground, so none may be sent before this
    // screen has it.
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == w; }));
    // From the option button, the first stop, to the button.
    w32test::pressKey(VK_TAB);
    // The forms layer and Windows each keep a focus of their own; the key presses below need both
    // to name the button.
    ASSERT_TRUE(pumpUntil([&] { return host().focused(form) == &button && GetFocus() == host().handle(button); }));
    for (WORD vk : {WORD(VK_SPACE), WORD(VK_RETURN)}) {
        const int before = clicks;
        w32test::pressKey(vk);
        EXPECT_TRUE(pumpUntil([&] { return clicks == before + 1; })) << "key " << vk;
        // The wait above ends at the first click. Letting the queues drain gives a second,
        // unwanted click the chance to show before the exact count is checked.
        ASSERT_TRUE(w32test::settle());
        EXPECT_EQ(clicks, before + 1) << "key " << vk << " pressed more than once";
    }
    form.Unload();
}

// The tests' pointer lands on the pixel it is sent to, every row and column
// of a screen, its edges included: the random checker judges a click by the
// control the layer finds there.
TEST(Win32Host, ThePointerLandsOnThePixelItIsSentTo) {
    Runtime runtime{host()};
    Form form{runtime, mouseDesign()};
    form.Show();
    HWND w = host().window(form);
    RECT client{};
    GetClientRect(w, &client);
    std::vector<std::string> missed;
    for (int y = 0; y < client.bottom; ++y) {
        // First, middle and last column; for a client area 400 pixels wide these are 0, 200 and
        // 399. Together with every row this covers all the edges without trying each pixel.
        for (int x : {0, int(client.right) / 2, int(client.right) - 1}) {
            POINT want{x, y};
            ClientToScreen(w, &want);
            w32test::pointerTo(w, x, y);
            POINT at{};
            const bool there = pumpUntil(
                [&] {
                    // Injected input takes effect some time after it is sent, so the position is
                    // polled rather than read once.
                    GetCursorPos(&at);
                    return at.x == want.x && at.y == want.y;
                },
                2s);
            // Only the first five misses are kept, to hold the failure message short. The landing
            // point is turned back into client coordinates: wanted at screen column 500 for x = 0
            // but found at 499, it reads -1.
            if (!there && missed.size() < 5)
                missed.push_back(std::to_string(x) + "," + std::to_string(y) + " landed at " +
                                 std::to_string(at.x - want.x + x) + "," + std::to_string(at.y - want.y + y));
        }
    }
    EXPECT_EQ(missed, std::vector<std::string>{});
    form.Unload();
}

// Space as Windows' own buttons take it: pressed while held (repeats
// included), clicked once when let go.
TEST(Win32Host, SpaceHeldOnAButtonShowsItPressedAndClicksOnlyOnRelease) {
    Runtime runtime{host()};
    Form form{runtime, mouseDesign()};
    int clicks = 0;
    form.on("Command1", Event::Click, [&] { ++clicks; });
    form.Show();
    HWND w = host().window(form);
    Control& button = *form.peek("Command1");
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == w; }));
    w32test::pressKey(VK_TAB);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == host().handle(button); }));
    // Asks the native button itself for its state, so the test sees what Windows would draw and
    // not just what the model holds.
    auto pushed = [&] { return (SendMessageW(host().handle(button), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; };
    w32test::keyEvent(VK_SPACE, false);
    EXPECT_TRUE(pumpUntil(pushed)) << "not shown pressed";
    // Windows reports a held key as further key-down events with no release between them, which is
    // what these are. None of them may click or end the pressed look.
    for (int repeat = 0; repeat < 3; ++repeat) {
        ASSERT_TRUE(w32test::settle());
        w32test::keyEvent(VK_SPACE, false);  // the key still held
    }
    ASSERT_TRUE(w32test::settle());
    EXPECT_EQ(clicks, 0) << "clicked while Space is held";
    EXPECT_TRUE(pushed());
    w32test::keyEvent(VK_SPACE, true);
    EXPECT_TRUE(pumpUntil([&] { return clicks == 1; }));
    ASSERT_TRUE(w32test::settle());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(pushed());
    form.Unload();
}

// The focus leaves a control that is disabled: to the next stop, on the
// screen's own keyboard focus too.
TEST(Win32Host, TheFocusLeavesAControlThatIsDisabled) {
    Runtime runtime{host()};
    Form form{runtime, mouseDesign()};
    form.Show();
    HWND w = host().window(form);
    Control& option = *form.peek("Option1");
    Control& button = *form.peek("Command1");
    // Option1 comes first in the design's tab order, so it has the focus once the screen is up.
    // Disabling it earlier would test nothing.
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == w && GetFocus() == host().handle(option); }));
    option.setEnabled(false);
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == host().handle(button); }));
    EXPECT_EQ(host().focused(form), &button);
    EXPECT_FALSE(IsWindowEnabled(host().handle(option)));
    form.Unload();
}

namespace {

// Mouse input as Windows makes it of a pen's or a finger's: marked with the
// signature in the extra information (a finger's with 0x80 too).
constexpr ULONG_PTR kPenSignature = 0xFF515700, kTouchSignature = 0xFF515780;

// Sends one mouse event with the caller's flags and source mark. Without MOUSEEVENTF_MOVE a press
// or release acts where the pointer already is, so a move to the point has to be sent first.
void pointerInput(HWND w, int x, int y, DWORD flags, ULONG_PTR extra) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = LONG((p.x * 65536 + GetSystemMetrics(SM_CXSCREEN) / 2) / GetSystemMetrics(SM_CXSCREEN));
    in.mi.dy = LONG((p.y * 65536 + GetSystemMetrics(SM_CYSCREEN) / 2) / GetSystemMetrics(SM_CYSCREEN));
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    in.mi.dwExtraInfo = extra;
    SendInput(1, &in, sizeof in);
}

}  // namespace

// The button runs from whatever comes over it. Windows moves the pointer to
// a place before it presses there, for a finger too. A mouse's click there
// then clicks the bare screen the button left, and so does a pen's (it
// hovered there); a finger is heard arriving with its press, which shows
// the button run and presses nothing.
TEST(Win32Host, AFingersTapIsReportedAsItsOwnAndArrivesWithItsPress) {
    struct Case {
        const char* what;
        ULONG_PTR extra;
        Log clicks;
    };
    const Case cases[] = {
        {"mouse", 0, {"click (screen)"}},
        {"pen", kPenSignature, {"click (screen)"}},
        {"finger", kTouchSignature, {}},
    };
    for (const Case& c : cases) {
        // A new screen for each case puts the button back at its designed place, since the handler
        // below moves it away.
        Runtime runtime{host()};
        Form form{runtime, mouseDesign()};
        Log moves, clicks;
        form.on("Command1", Event::MouseMove, [&] {
            moves.push_back("Command1");
            // The button, 450 high, now spans 2400 to 2850, while the pointer stays at 1725 in
            // design units: the press that follows finds bare screen there.
            form.loadedControl("Command1").setTop(2400);
        });
        form.on("Command1", Event::Click, [&] { clicks.push_back("click Command1"); });
        form.on("", Event::Click, [&] { clicks.push_back("click (screen)"); });
        form.Show();
        HWND w = host().window(form);
        ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == w; }, 3s));
        // Starting outside the window makes the injected move the first one the button hears, so
        // exactly one is expected.
        w32test::pointerTo(w, -40, -40);
        ASSERT_TRUE(w32test::settle());
        const int x = win32::scaled(310), y = win32::scaled(115);
        pointerInput(w, x, y, MOUSEEVENTF_MOVE, c.extra);
        pointerInput(w, x, y, MOUSEEVENTF_LEFTDOWN, c.extra);
        pointerInput(w, x, y, MOUSEEVENTF_LEFTUP, c.extra);
        EXPECT_TRUE(pumpUntil([&] { return form.peek("Command1")->Top() == 2400; }, 3s)) << c.what << ": it ran";
        // Whatever the press and release set off has run.
        ASSERT_TRUE(w32test::settle());
        EXPECT_EQ(moves, Log{"Command1"}) << c.what;
        EXPECT_EQ(clicks, c.clicks) << c.what;
        form.Unload();
    }
}

// ---- resources ------------------------------------------------------------------

TEST(Win32Resources, PicturesDecodeAtTheirSizes) {
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case& c : {Case{"splash.jpg", 454, 340}, Case{"logo.bmp", 91, 68}, Case{"computer.bmp", 151, 145}}) {
        const win32::Picture* p = win32::picture(c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->width, c.width) << c.name;
        EXPECT_EQ(p->height, c.height) << c.name;
    }
    // An unknown name gives null and not an empty picture, so callers can tell it by testing the
    // pointer.
    EXPECT_EQ(win32::picture("none.bmp"), nullptr);
}

namespace {

std::wstring exePath() {
    const char* p = std::getenv("ZORNEX_EXE_WIN");
    // An unset variable gives an empty path, which the tests below turn into a failure before any
    // file is opened.
    return p ? win32::wide(p) : std::wstring();
}

}  // namespace

TEST(Win32Resources, TheProgramsVersionRecordReadsBackExactly) {
    const std::wstring exe = exePath();
    ASSERT_FALSE(exe.empty()) << "ZORNEX_EXE_WIN names the program to read";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version record";
    // The queries below hand back pointers into this buffer and not copies, so it has to outlive
    // every use of them.
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, data.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    // Each half packs two 16-bit numbers, the more significant one in the high word. With 2 and 8
    // here and 0 and 5 in the lower half, the version is 2.8.0.5.
    EXPECT_EQ(fixed->dwFileVersionMS, (2u << 16) | 8u);
    EXPECT_EQ(fixed->dwFileVersionLS, (0u << 16) | 5u);
    EXPECT_EQ(fixed->dwProductVersionMS, (2u << 16) | 8u);
    EXPECT_EQ(fixed->dwProductVersionLS, 5u);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));

    struct Field {
        const wchar_t* key;
        const wchar_t* value;
    };
    for (const Field& f :
         {Field{L"ProductName", L"ZORNEX 2.8e (GOLD EDITION)"}, Field{L"FileVersion", L"2.08.0005"},
          Field{L"ProductVersion", L"2.08.0005"}, Field{L"FileDescription", L"COOL HACKERS PROGA FOR LAMMERS"},
          Field{L"Comments", L"Only for lammers! DO NOT USE on HACKER'S MASHINES! "}}) {
        wchar_t* value = nullptr;
        // The strings lie under a block named by eight hex digits, four for the language and four
        // for the code page. A program built with another pair would fail here even if its texts
        // were the same.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\041904B0\\") + f.key;
        ASSERT_TRUE(VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &len))
            << win32::narrow(f.key);
        // Compared whole, so the blank at the end of Comments counts too.
        EXPECT_EQ(std::wstring(value), f.value) << win32::narrow(f.key);
    }
}

TEST(Win32Resources, TheIconHasA32And16PixelImageOf16Colours) {
    const std::wstring exe = exePath();
    ASSERT_FALSE(exe.empty());
    // Mapped as data only: the resources can be read and none of the program's code runs.
    HMODULE m = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(m);
    HRSRC r = FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    ASSERT_TRUE(r) << "no icon group 1";
    // The bytes belong to the loaded module, so it is freed only after the last read.
    const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(m, r)));
    ASSERT_TRUE(dir);
    const int count = dir[4] | (dir[5] << 8);
    ASSERT_EQ(count, 2);
    std::vector<std::pair<int, int>> images;  // size, colours
    for (int i = 0; i < count; ++i) {
        // A 6-byte header, whose last word is the count, comes before entries of 14 bytes each:
        // entry 1 begins at byte 20. The assertion on the count above keeps a malformed group from
        // sending this loop astray.
        const BYTE* e = dir + 6 + 14 * i;
        const int bits = e[6] | (e[7] << 8);
        // A colour count of zero means it must be worked out from the bit depth: 4 bits give 1 <<
        // 4 = 16.
        images.emplace_back(e[0], e[2] ? e[2] : 1 << bits);
    }
    EXPECT_EQ(images, (std::vector<std::pair<int, int>>{{32, 16}, {16, 16}}));
    FreeLibrary(m);
}

TEST(Win32Host, BeepsAskedForInARowRingOneAfterTheOther) {
    Runtime runtime{host()};
    Form form{runtime, mouseDesign()};
    int rings = 0;
    host().setBell([&] { ++rings; });
    // The host and its counter are shared by all tests in the run, so only the difference can be
    // checked.
    const int before = host().beepsRequested();
    for (int i = 0; i < 3; ++i) form.Beep();
    EXPECT_EQ(rings, 1) << "the first at once, the others spaced after it";
    EXPECT_TRUE(pumpUntil([&] { return rings == 3; })) << rings << " rings";
    {
        // No fourth: on the virtual clock from here, well past the spacing
        // of the third.
        w32test::VirtualClock clock;
        host().advanceVirtualClock(std::chrono::milliseconds(3 * rt::BeepQueue::kSpacingMs));
    }
    EXPECT_EQ(rings, 3);
    EXPECT_EQ(host().beepsRequested(), before + 3);
    // The bell lambda refers to a local of this test while the host lives on, so it is removed
    // before the test returns.
    host().setBell({});
    form.Unload();
}

// ---- text boxes -----------------------------------------------------------------

namespace {

const FormDesign& textDesign() {
    // clang-format off
    static const FormDesign d{
        .name = "Text",
        .caption = "Text",
        .clientWidth = 4500,
        .clientHeight = 2400,
        .controls =
            {
                {.kind = Kind::TextBox, .name = "Edit", .left = 150, .top = 150, .width = 3000, .height = 375,
                 .maxLength = 5},
                {.kind = Kind::TextBox, .name = "Lines", .left = 150, .top = 750, .width = 3000, .height = 1200,
                 .caption = "первая\r\nвторая\r\nтретья", .locked = true, .multiLine = true,
                 .scrollBars = ScrollBars::Vertical},
            },
        .tabOrder = {"Edit", "Lines"},
    };
    // clang-format on
    return d;
}

std::wstring textOf(HWND h) {
    wchar_t buf[256] = {};
    GetWindowTextW(h, buf, 256);
    return buf;
}

}  // namespace

TEST(Win32Host, TextBoxesShowTheModelsTextAndTypingReachesItCutToItsLength) {
    Runtime runtime{host()};
    Form form{runtime, textDesign()};
    form.Show();
    HWND w = host().window(form);
    Control& edit = *form.peek("Edit");
    Control& lines = *form.peek("Lines");
    HWND e = host().handle(edit), l = host().handle(lines);
    ASSERT_TRUE(e && l);

    // Multi-line, locked, with its scroll bar; lines broken at CR LF.
    const LONG ls = GetWindowLongW(l, GWL_STYLE);
    EXPECT_NE(ls & ES_MULTILINE, 0);
    EXPECT_NE(ls & ES_READONLY, 0);
    EXPECT_NE(ls & WS_VSCROLL, 0);
    // Two CR LF pairs in the text give three lines.
    EXPECT_EQ(SendMessageW(l, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(textOf(l), L"первая\r\nвторая\r\nтретья");
    EXPECT_EQ(GetWindowLongW(e, GWL_STYLE) & (ES_READONLY | ES_MULTILINE), 0);

    // Typed keys go into the model, no more than its maximum length.
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == w && GetFocus() == e; }));
    // Sent without Shift, so the letters arrive in lower case; F and G are the two beyond the
    // limit of 5.
    for (WORD vk : {WORD('A'), WORD('B'), WORD('C'), WORD('D'), WORD('E'), WORD('F'), WORD('G')}) w32test::pressKey(vk);
    EXPECT_TRUE(pumpUntil([&] { return edit.Text().size() == 5; })) << edit.Text();
    // The wait ends as soon as five letters are in. Draining the queues lets F and G arrive, so
    // the check after it would notice if either got through.
    ASSERT_TRUE(w32test::settle());
    EXPECT_EQ(edit.Text(), "abcde");

    // A handler's text is cut by the model and shown as it is there.
    edit.setText("ёжики в тумане");
    // The limit counts characters and not bytes: five Cyrillic letters are kept, though they take
    // ten bytes in UTF-8.
    EXPECT_EQ(edit.Text(), "ёжики");
    EXPECT_EQ(textOf(e), L"ёжики");
    form.Unload();
}
