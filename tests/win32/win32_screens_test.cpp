// The program's thirteen screens on the Win32 host, in real windows: the
// place, size and decoration of every window, every native control at its
// place in table order, the first focus, and the keyboard over an option
// group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "runtime/form.h"
#include "tests/win32/win32_support.h"

using namespace rt;
using namespace std::chrono_literals;
using w32test::host;
using w32test::pumpUntil;

namespace {

std::string titleOf(HWND w) {
    // Text beyond 511 characters would be cut. The zeroed buffer gives an empty string for a
    // window without text.
    wchar_t buf[512] = {};
    GetWindowTextW(w, buf, 512);
    return win32::narrow(buf);
}

struct Shown {
    app::Program program{host()};
    Form& form;
    explicit Shown(const std::string& name) : form(program.screen(name)) { form.Show(); }
    ~Shown() {
        for (Form* f : program.runtime().forms())
            if (f->loaded()) f->Unload();
        w32test::settle();
    }
};

class EveryScreen : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(EveryScreen, IsAWindowOfItsClientSizeDecorationAndPlace) {
    Shown s(GetParam());
    const FormDesign& d = s.form.design();
    HWND w = host().window(s.form);
    ASSERT_TRUE(w);
    ASSERT_TRUE(IsWindowVisible(w));

    const RECT client = w32test::clientOnScreen(w);
    EXPECT_EQ(client.right - client.left, win32::px(d.clientWidth));
    EXPECT_EQ(client.bottom - client.top, win32::px(d.clientHeight));
    EXPECT_EQ(titleOf(w), d.caption);

    const LONG style = GetWindowLongW(w, GWL_STYLE), ex = GetWindowLongW(w, GWL_EXSTYLE);
    EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, d.border != FormBorder::None);
    EXPECT_EQ((style & WS_SYSMENU) != 0, d.controlBox) << "close box and system menu";
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0) << "fixed in size";
    // The minimise box that lets Wine report a window manager's minimise,
    // where no system menu would draw it: it is never seen.
    EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, !d.showInTaskbar && !d.controlBox) << "minimise box";
    EXPECT_FALSE((style & WS_MINIMIZEBOX) && (style & WS_SYSMENU)) << "a minimise box drawn";
    if (d.border == FormBorder::FixedDialog) {
        EXPECT_NE(ex & WS_EX_DLGMODALFRAME, 0);
    }
    // A taskbar button: unowned and an application window; else owned.
    EXPECT_EQ(GetWindow(w, GW_OWNER) == nullptr, d.showInTaskbar);
    EXPECT_EQ((ex & WS_EX_APPWINDOW) != 0, d.showInTaskbar);
    EXPECT_NE(SendMessageW(w, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(w, WM_GETICON, ICON_SMALL, 0), 0);

    if (d.startPosition == StartPosition::CenterScreen) {
        RECT area, frame;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        GetWindowRect(w, &frame);
        // Centred on the work area; a window larger than it keeps its
        // frame's top-left corner (the title bar) on it.
        const int x = area.left + (area.right - area.left - win32::px(d.clientWidth)) / 2;
        const int y = area.top + (area.bottom - area.top - win32::px(d.clientHeight)) / 2;
        if (x - (client.left - frame.left) >= area.left) {
            EXPECT_EQ(client.left, x);
        } else {
            EXPECT_EQ(frame.left, area.left);
        }
        if (y - (client.top - frame.top) >= area.top) {
            EXPECT_EQ(client.top, y);
        } else {
            EXPECT_EQ(frame.top, area.top);
        }
    } else {
        // At its design place; where the window would not lie whole on the
        // work area (the about box at 192 dpi on a small screen), moved onto
        // it until its right and bottom edges are the work area's.
        RECT area, frame;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        GetWindowRect(w, &frame);
        const int x = win32::px(d.left), y = win32::px(d.top);
        if (x + (frame.right - client.left) <= area.right) {
            EXPECT_EQ(client.left, x);
        } else {
            EXPECT_EQ(frame.right, area.right);
        }
        if (y + (frame.bottom - client.top) <= area.bottom) {
            EXPECT_EQ(client.top, y);
        } else {
            EXPECT_EQ(frame.bottom, area.bottom);
        }
    }
}

TEST_P(EveryScreen, NativeControlsLieAtTheirPlacesInTableOrderWithTheFirstFocus) {
    Shown s(GetParam());
    HWND w = host().window(s.form);
    ASSERT_TRUE(w);
    int natives = 0;
    for (const auto& c : s.form.controls()) {
        HWND h = host().handle(*c);
        const Kind k = c->kind();
        const bool native =
            k == Kind::PushButton || k == Kind::OptionButton || k == Kind::TextBox || k == Kind::ProgressBar;
        ASSERT_EQ(h != nullptr, native) << c->key();
        if (!h) continue;
        ++natives;
        SCOPED_TRACE(c->key());
        EXPECT_EQ(GetParent(h), w);
        RECT r;
        GetWindowRect(h, &r);
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
        const RECT want = host().controlRect(*c);
        EXPECT_EQ(r.left, want.left);
        EXPECT_EQ(r.top, want.top);
        EXPECT_EQ(r.right, want.right);
        EXPECT_EQ(r.bottom, want.bottom);
        EXPECT_EQ(IsWindowVisible(h) != 0, c->effectivelyVisible());
        EXPECT_EQ(IsWindowEnabled(h) != 0, c->effectivelyEnabled());
        if (k != Kind::ProgressBar && k != Kind::TextBox) {
            EXPECT_EQ(titleOf(h), c->Caption());
        }
        if (k == Kind::OptionButton) {
            EXPECT_EQ(SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED, c->Selected());
        }
    }
    // Child windows from the top down: table order.
    int last = -1;
    for (HWND h = GetWindow(w, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        const Control* c = nullptr;
        for (const auto& x : s.form.controls())
            if (host().handle(*x) == h) c = x.get();
        ASSERT_TRUE(c);
        EXPECT_GT(c->order(), last) << c->key() << " lies above an earlier control";
        last = c->order();
        --natives;
    }
    EXPECT_EQ(natives, 0);

    Control* first = s.form.firstFocus();
    EXPECT_EQ(host().focused(s.form), first);
    if (first && host().handle(*first)) {
        EXPECT_TRUE(pumpUntil([&] { return GetFocus() == host().handle(*first); })) << first->key();
    }
}

INSTANTIATE_TEST_SUITE_P(Win32Host, EveryScreen,
                         ::testing::Values("Form4", "Form1", "Form2", "Form5", "Form3", "format", "titri", "Formlast",
                                           "save", "save2", "drvspase", "calc", "scand"));

TEST(Win32Host, AnOptionGroupIsOneTabStopAndItsArrowKeysMoveTheSelection) {
    Shown s("Form3");
    HWND w = host().window(s.form);
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == w; })) << "Form3 is not in front";
    auto focusKey = [&] {
        Control* c = host().focused(s.form);
        return c && host().handle(*c) == GetFocus() ? c->key() : std::string("(not in step)");
    };
    auto checked = [&] {
        std::string out;
        for (const char* o : {"Option1", "Option2", "Option3", "Option4", "Option5"})
            if (SendMessageW(host().handle(*s.form.peek(o)), BM_GETCHECK, 0, 0) == BST_CHECKED) out += o;
        return out;
    };
    ASSERT_TRUE(pumpUntil([&] { return focusKey() == "Option2"; })) << focusKey();
    struct Step {
        WORD vk;
        bool shift;
        const char* focus;
        const char* selected;
    };
    for (const Step& st : {Step{VK_DOWN, false, "Option3", "Option3"}, Step{VK_RIGHT, false, "Option4", "Option4"},
                           Step{VK_DOWN, false, "Option5", "Option5"}, Step{VK_DOWN, false, "Option1", "Option1"},
                           Step{VK_UP, false, "Option5", "Option5"}, Step{VK_TAB, false, "Command1", "Option5"},
                           Step{VK_TAB, true, "Option5", "Option5"}, Step{VK_TAB, true, "Command3", "Option5"}}) {
        SCOPED_TRACE(std::string("to ") + st.focus);
        w32test::pressKey(st.vk, st.shift);
        EXPECT_TRUE(pumpUntil([&] { return focusKey() == st.focus; })) << focusKey();
        EXPECT_EQ(checked(), st.selected);
        EXPECT_TRUE(s.form.peek(st.selected)->Selected());
    }
}
