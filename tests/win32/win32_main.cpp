// The Win32 host's tests in real windows (under Wine here, inside an X
// session with a window manager).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "tests/win32/win32_support.h"

namespace w32test {

rt::win32::Win32Host& host() {
    static rt::win32::Win32Host h;
    static bool once = [] {
        // A test ends its screens itself; the end of the program is not ours.
        h.setQuitHandler([] {});
        return true;
    }();
    (void)once;
    return h;
}

namespace {
std::chrono::steady_clock::time_point testEnd = std::chrono::steady_clock::now() + kTestLimit;
}

std::chrono::milliseconds left() {
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(testEnd - std::chrono::steady_clock::now());
    return std::max(rest, std::chrono::milliseconds(0));
}

bool pumpUntil(const std::function<bool()>& cond) { return pumpUntil(cond, left()); }

namespace {
bool quiet() { return GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT) == 0; }
}  // namespace

bool settle() { return pumpUntil(quiet); }

bool settle(std::chrono::milliseconds timeout) { return pumpUntil(quiet, timeout); }

bool Placement::settled(HWND w, int width, int height) {
    const RECT now = clientOnScreen(w);
    const bool sized = (width == 0 || now.right - now.left == width) && (height == 0 || now.bottom - now.top == height);
    const bool still = window_ == w && EqualRect(&now, &rect_);
    window_ = w;
    rect_ = now;
    return IsWindowVisible(w) && sized && still;
}

bool placed(HWND w, int width, int height) {
    Placement p;
    return pumpUntil([&] { return p.settled(w, width, height); });
}

namespace {
LRESULT CALLBACK postedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP) {
        std::unique_ptr<std::function<void()>> fn(reinterpret_cast<std::function<void()>*>(lp));
        (*fn)();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}
HWND postedWindow() {
    static HWND w = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = postedProc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"ZornexTestPosted";
        RegisterClassW(&c);
        return CreateWindowExW(0, c.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
    }();
    return w;
}
}  // namespace

void post(std::function<void()> fn) {
    PostMessageW(postedWindow(), WM_APP, 0, reinterpret_cast<LPARAM>(new std::function<void()>(std::move(fn))));
}

VirtualClock::VirtualClock() { host().useVirtualClock(true); }

VirtualClock::~VirtualClock() { host().useVirtualClock(false); }

bool VirtualClock::moveTo(std::chrono::milliseconds at) {
    if (now_ >= at) return true;
    target_ = std::max(target_, at);
    if (!driving_) {
        driving_ = true;
        post([this] { drive(); });
    }
    return false;
}

void VirtualClock::drive() {
    // A tick that opens a box holds this call in the box's loop, where the
    // wait still runs and calls again.
    driving_ = false;
    while (now_ < target_) {
        now_ += std::chrono::milliseconds(1);
        host().advanceVirtualClock(std::chrono::milliseconds(1));
    }
}

bool pumpUntil(const std::function<bool()>& cond, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

namespace {
std::map<UINT_PTR, Script*>& scripts() {
    static std::map<UINT_PTR, Script*> all;
    return all;
}
}  // namespace

Script::Script(std::vector<Step> steps) : steps_(std::move(steps)) {
    timer_ = SetTimer(nullptr, 0, 10, poll);
    scripts()[timer_] = this;
}

Script::~Script() {
    KillTimer(nullptr, timer_);
    scripts().erase(timer_);
}

void CALLBACK Script::poll(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = scripts().find(id);
    if (it == scripts().end()) return;
    Script& s = *it->second;
    // A step that waits in a box of its own must not run the next one from
    // inside that box.
    if (s.running_ || s.done() || !s.steps_[s.next_].when()) return;
    s.running_ = true;
    const std::size_t n = s.next_++;
    s.steps_[n].then();
    s.running_ = false;
}

RECT clientOnScreen(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void pointerTo(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the screen, and the
    // system takes a pixel back from them by rounding down: aimed at the
    // pixel's centre, for rounded to the nearest a point could land on the
    // pixel before it (a click on a control's first row met the row above).
    const long width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = LONG(((2L * p.x + 1) * 65536) / (2 * width));
    in.mi.dy = LONG(((2L * p.y + 1) * 65536) / (2 * height));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

void pressKey(WORD vk, bool shift) {
    std::vector<INPUT> keys;
    auto add = [&](WORD k, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = k;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        keys.push_back(in);
    };
    if (shift) add(VK_SHIFT, false);
    add(vk, false);
    add(vk, true);
    if (shift) add(VK_SHIFT, true);
    SendInput(UINT(keys.size()), keys.data(), sizeof(INPUT));
}

void keyEvent(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

}  // namespace w32test

namespace {
class TestLimit : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        w32test::testEnd = std::chrono::steady_clock::now() + w32test::kTestLimit;
    }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TestLimit);
    w32test::host();
    return RUN_ALL_TESTS();
}
