// The browser host's fibers: every call into the layer runs on a fiber of
// its own (an Emscripten fiber; Asyncify unwinds it), so that a handler
// waiting in a message box gives the page back and goes on later, once its
// box is dismissed and every box opened after it has returned.
#pragma once

#include <emscripten/fiber.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/host.h"

namespace rt::web {

class Fibers {
public:
    Fibers();
    ~Fibers();
    Fibers(const Fibers&) = delete;
    Fibers& operator=(const Fibers&) = delete;

    // Runs work on a new fiber, from the page's own context; returns once
    // every fiber is either done or waiting in a box.
    void run(std::function<void()> work);
    // From the running fiber: back to the page until the box is dismissed
    // and every box opened after it has returned.
    void waitIn(MessageBox& box);
    // Marks dismissed the box a fiber waits in; false when none waits in it
    // still.
    bool dismiss(int boxId);
    // Resumes the waiting fibers whose boxes were dismissed, the last opened
    // first, as far as one still waits.
    void settle();
    // Fibers alive now (running or waiting).
    std::size_t count() const { return fibers_.size(); }

private:
    struct Fiber;

    void resume(Fiber& fiber);
    static void fiberMain(void* arg);

    emscripten_fiber_t main_{};
    std::vector<char> mainAsyncStack_;
    std::vector<std::unique_ptr<Fiber>> fibers_;
    Fiber* current_ = nullptr;
    // Fibers waiting in a box, in the order their boxes opened.
    std::vector<Fiber*> waiting_;
};

}  // namespace rt::web
