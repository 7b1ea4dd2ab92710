// A second line of execution that strictly takes turns with its caller: the
// simulated host runs the screens on one, so that a handler can wait in a
// message box's nested loop while the test goes on.
//
// Two ways to build it, chosen at build time: a stackful coroutine (ucontext
// on Linux, a fiber on Windows), where a turn is a few register swaps; or a
// thread handing each turn over through a condition variable, for platforms
// with neither. The wasm build's node run takes the thread: Emscripten's
// fibers need Asyncify, which rewrites every function that may lie under a
// switch (here any handler, as any may open a box), and a run ends by an
// exception unwinding the waiting handlers, which in this Emscripten are
// thrown through JavaScript (invoke_*) frames in between; the page itself
// uses those fibers without exceptions. Speed matters less there: its tests
// run once, not a million events long.
#pragma once

#include <functional>
#include <memory>

namespace rt::sim {

class Strand {
public:
    // `body` starts at the first resume(). It must not let an exception out.
    explicit Strand(std::function<void()> body);
    // The body must have finished.
    ~Strand();
    Strand(const Strand&) = delete;
    Strand& operator=(const Strand&) = delete;

    // From outside: runs the body until it suspends or finishes.
    void resume();
    // From inside the body: hands the turn back to resume()'s caller.
    void suspend();
    bool finished() const;

    // "coroutine" or "thread".
    static const char* kind();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt::sim
