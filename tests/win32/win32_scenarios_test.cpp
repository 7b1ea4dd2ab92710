// The shared scenarios on the Win32 host in real windows (under Wine here),
// with real input (SendInput: the pointer, its button, the keys), on the
// host's virtual clock: each must give the transcript of its file, which the
// simulated host gave. ZORNEX_SCENARIO_TRACE=1 prints each step and its lines.
//
// The steps run from a thread timer (win32_support.h), so that they go on
// inside the nested loop of an open box. A step that needs something first
// waits for it, within the test's one limit: a key for a window that has the
// keyboard, a dismiss for a box. A wait moves the virtual clock on from a
// call of its own in the loop (w32test::VirtualClock). Input from SendInput
// is queued: a step's view is read once the queue has none left, which a
// thread timer, coming after every input message, finds so. The timers on
// real time are the business of the host's own tests (win32_host_tests).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "runtime/form.h"
#include "tests/scenarios/embedded.h"
#include "tests/win32/win32_support.h"

using scenario::Step;
using scenario::Verb;
using w32test::host;

namespace {

std::string textOf(HWND w) {
    wchar_t buf[2048] = {};
    GetWindowTextW(w, buf, 2048);
    return rt::win32::narrow(buf);
}

std::wstring classOf(HWND w) {
    wchar_t buf[64] = {};
    GetClassNameW(w, buf, 64);
    return buf;
}

// A named CALLBACK, not a lambda: on 32-bit Windows the callback is
// stdcall, which a lambda's conversion does not give.
BOOL CALLBACK collectChild(HWND h, LPARAM p) {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
}

std::vector<HWND> children(HWND parent) {
    std::vector<HWND> out;
    EnumChildWindows(parent, collectChild, reinterpret_cast<LPARAM>(&out));
    return out;
}

// The style of a box from the system icon it shows.
int styleOf(HWND box) {
    for (HWND c : children(box)) {
        if (classOf(c) != L"Static" || (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
        const HICON icon = reinterpret_cast<HICON>(SendMessageW(c, STM_GETICON, 0, 0));
        if (icon == LoadIconW(nullptr, IDI_HAND)) return 16;
        if (icon == LoadIconW(nullptr, IDI_QUESTION)) return 32;
        if (icon == LoadIconW(nullptr, IDI_EXCLAMATION)) return 48;
        if (icon == LoadIconW(nullptr, IDI_ASTERISK)) return 64;
    }
    return 0;
}

// The box's text: its one static text control.
std::string boxText(HWND box) {
    for (HWND c : children(box))
        if (classOf(c) == L"Static" && (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
            std::string t = textOf(c);
            if (!t.empty()) return t;
        }
    return "";
}

void button(bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
}

void keyEvent(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

class Win32Port {
public:
    app::Program program{host()};
    bool ended = false;
    const int beepsBefore = host().beepsRequested();  // the host outlives each test

    w32test::VirtualClock clock;

    Win32Port() {
        host().setQuitHandler([this] { ended = true; });
    }
    ~Win32Port() {
        for (HWND b : host().openBoxes()) SendMessageW(b, WM_COMMAND, IDOK, 0);
        for (rt::Form* f : program.runtime().forms())
            if (f->loaded()) f->Unload();
        w32test::settle();
        host().setQuitHandler([] {});
    }

    scenario::View look() {
        scenario::View v;
        for (const rt::Form* f : program.runtime().forms()) {
            HWND w = host().window(*f);
            if (w && IsWindowVisible(w)) v.screens.push_back({f->name(), textOf(w)});
        }
        for (HWND b : host().openBoxes())
            if (IsWindowVisible(b)) v.boxes.push_back({styleOf(b), textOf(b), boxText(b)});
        v.beeps = host().beepsRequested() - beepsBefore;
        v.ended = ended;
        v.sort();
        return v;
    }

    // Whether the step can act now: a key once a window has the keyboard
    // (the box in front while one is open, else a screen on show), the
    // pointer once the window it goes to lies where the window manager put
    // it, a dismiss once a box is open and placed, a wait once the clock has
    // come to it.
    bool ready(const Step& s, std::chrono::milliseconds anchor) {
        switch (s.verb) {
        case Verb::Key:
        case Verb::KeyDown:
        case Verb::KeyUp: return keyboard();
        case Verb::Click:
        case Verb::Move: {
            const rt::Form& f = program.screen(s.screen);
            HWND w = host().window(f);
            return !w ||
                   placement_.settled(w, rt::win32::px(f.design().clientWidth), rt::win32::px(f.design().clientHeight));
        }
        case Verb::Dismiss: return !host().openBoxes().empty() && placement_.settled(host().openBoxes().back());
        case Verb::Wait: return clock.moveTo(anchor + std::chrono::milliseconds(s.since));
        default: return true;
        }
    }

    std::string act(const Step& s) {
        switch (s.verb) {
        case Verb::Start: program.start(); break;
        case Verb::Click:
        case Verb::Move: {
            HWND w = shownWindow(s);
            const rt::Control& c = control(s);
            if (!c.effectivelyVisible()) throw std::runtime_error(s.source + ": the control is hidden");
            // Where the control is now: a move may send it elsewhere.
            const RECT r = host().controlRect(c);
            w32test::pointerTo(w, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            if (s.verb == Verb::Click) {
                button(true);
                button(false);
            }
            break;
        }
        case Verb::Key:
            key(s.key, false);
            key(s.key, true);
            break;
        case Verb::KeyDown: key(s.key, false); break;
        case Verb::KeyUp: key(s.key, true); break;
        case Verb::Wait: break;
        case Verb::Dismiss: {
            const auto boxes = host().openBoxes();
            if (boxes.empty()) throw std::runtime_error(s.source + ": no box is open");
            HWND ok = GetDlgItem(boxes.back(), IDOK);
            if (!ok) throw std::runtime_error(s.source + ": the box has no OK");
            RECT r;
            GetClientRect(ok, &r);
            w32test::pointerTo(ok, r.right / 2, r.bottom / 2);
            button(true);
            button(false);
            break;
        }
        // What the window manager's close sends.
        case Verb::Close: PostMessageW(shownWindow(s), WM_SYSCOMMAND, SC_CLOSE, 0); break;
        case Verb::Read: {
            // Native controls show their own text; the kinds drawn on the
            // screen (labels) have no window to ask, and show the model's.
            const rt::Control& c = control(s);
            HWND h = host().handle(c);
            return h ? textOf(h) : c.Caption();
        }
        }
        return "";
    }

private:
    w32test::Placement placement_;

    bool keyboard() {
        HWND front = GetForegroundWindow();
        if (!front || !IsWindowVisible(front)) return false;
        const auto boxes = host().openBoxes();
        if (!boxes.empty()) return boxes.back() == front;
        for (const rt::Form* f : program.runtime().forms())
            if (host().window(*f) == front) return true;
        return false;
    }
    HWND shownWindow(const Step& s) {
        HWND w = host().window(program.screen(s.screen));
        if (!w || !IsWindowVisible(w)) throw std::runtime_error(s.source + ": " + s.screen + " is not on show");
        return w;
    }
    const rt::Control& control(const Step& s) {
        std::string name;
        int index;
        scenario::splitKey(s.control, name, index);
        const rt::Control* c = program.screen(s.screen).peek(name, index);
        if (!c) throw std::runtime_error(s.source + ": no such control");
        return *c;
    }
    static void key(const std::string& k, bool up) {
        WORD vk = VK_SPACE;
        if (k == "Enter") vk = VK_RETURN;
        if (k == "Tab" || k == "BackTab") vk = VK_TAB;
        if (k == "Up") vk = VK_UP;
        if (k == "Down") vk = VK_DOWN;
        if (k == "Left") vk = VK_LEFT;
        if (k == "Right") vk = VK_RIGHT;
        if (k == "BackTab" && !up) keyEvent(VK_SHIFT, false);
        keyEvent(vk, up);
        if (k == "BackTab" && up) keyEvent(VK_SHIFT, true);
    }
};

// Where this host is known to differ: the first step whose lines differ,
// and the lines it gives there. The test holds the host to exactly this
// difference, so that it fails when the difference changes or goes away.
struct Known {
    const char* scenario;
    std::size_t step;  // from 1
    std::vector<std::string> got;
};

// None at present.
const std::vector<Known> kKnown;

std::string knownDifference(const scenario::Scenario& s) {
    for (const Known& k : kKnown) {
        if (s.name != k.scenario) continue;
        const Step& st = s.steps[k.step - 1];
        std::string m = s.name + ": step " + std::to_string(k.step) + " `" + st.source + "` at " +
                        std::to_string(st.at) + " ms\n  expected:\n";
        for (const std::string& l : st.expected) m += "    " + l + "\n";
        m += "  got:\n";
        for (const std::string& l : k.got) m += "    " + l + "\n";
        return m;
    }
    return "";
}

class Win32Scenarios : public testing::TestWithParam<std::string> {};

TEST_P(Win32Scenarios, GiveTheTranscriptOfTheSimulatedHost) {
    const std::vector<scenario::Scenario> all = scenario::all();
    const scenario::Scenario* found = nullptr;
    for (const auto& s : all)
        if (s.name == GetParam()) found = &s;
    ASSERT_TRUE(found);
    const scenario::Scenario& s = *found;
    const bool trace = std::getenv("ZORNEX_SCENARIO_TRACE") != nullptr;

    Win32Port port;
    scenario::Transcript t;
    std::string failure;
    // Waits count from where the clock stood when the last step that acts
    // was taken.
    auto anchor = std::make_shared<std::chrono::milliseconds>(0);
    std::string waiting;
    std::vector<w32test::Script::Step> script;
    for (const Step& st : s.steps) {
        auto read = std::make_shared<std::string>();
        script.push_back({[&, st = &st, anchor] {
                              waiting = st->source;
                              return port.ready(*st, *anchor);
                          },
                          [&, st = &st, read, anchor] {
                              if (st->verb != Verb::Wait && st->verb != Verb::Read) *anchor = port.clock.now();
                              try {
                                  *read = port.act(*st);
                              } catch (const std::exception& e) {
                                  if (failure.empty()) failure = e.what();
                              }
                          }});
        // The view once the input is taken and the handlers have run on.
        script.push_back({[] { return GetQueueStatus(QS_INPUT) == 0; },
                          [&, st = &st, read] {
                              const auto lines = t.after(*st, port.look(), *read);
                              if (trace) {
                                  std::fprintf(stderr, "%s\n", st->source.c_str());
                                  for (const std::string& l : lines) std::fprintf(stderr, "  %s\n", l.c_str());
                              }
                          }});
    }
    // A box that a differing run left open would hold the loop below.
    script.push_back({[] { return true; },
                      [] {
                          for (HWND b : host().openBoxes()) PostMessageW(b, WM_COMMAND, IDOK, 0);
                      }});
    w32test::Script run(std::move(script));
    const bool finished = w32test::pumpUntil([&] { return run.done(); });
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(finished) << "the script did not finish in the test's time, at " << waiting;
    EXPECT_EQ(scenario::compare(s, t.outcomes()), knownDifference(s)) << scenario::write(s, t.outcomes());
}

INSTANTIATE_TEST_SUITE_P(Shared, Win32Scenarios, testing::ValuesIn(scenario::names()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
