// The strand as a thread of its own: each turn is handed over through a
// condition variable. For platforms without a coroutine the tests can use
// (the wasm build under node); on Linux it is the benchmarks' yardstick.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "runtime/sim/strand.h"

namespace rt::sim {

struct Strand::Impl {
    std::function<void()> body;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable cv;
    // Whose turn it is; written under the mutex, read without it only while
    // spinning.
    std::atomic<bool> inside{false};
    std::atomic<bool> done{false};
    bool started = false;

    // The two sides hand turns to each other many thousand times a second,
    // and a turn usually takes microseconds: wait a little while awake
    // before sleeping on the condition, so that a handoff costs a cache line
    // rather than two trips through the scheduler.
    template <class Ready>
    void waitFor(Ready ready) {
        // Yielding, not pausing: on a busy machine the other side needs the core.
        for (int i = 0; i < 4000 && !ready(); ++i) std::this_thread::yield();
        std::unique_lock lock(mutex);
        cv.wait(lock, ready);
    }

    void pass(bool toInside) {
        {
            std::lock_guard lock(mutex);
            inside = toInside;
        }
        cv.notify_all();
    }
};

Strand::Strand(std::function<void()> body) : impl_(std::make_unique<Impl>()) { impl_->body = std::move(body); }

Strand::~Strand() {
    if (impl_->thread.joinable()) impl_->thread.join();
}

void Strand::resume() {
    Impl& s = *impl_;
    if (s.done) return;
    if (!s.started) {
        s.started = true;
        s.inside = true;
        s.thread = std::thread([&s] {
            s.body();
            {
                std::lock_guard lock(s.mutex);
                s.done = true;
                s.inside = false;
            }
            s.cv.notify_all();
        });
    } else {
        s.pass(true);
    }
    s.waitFor([&s] { return !s.inside.load(std::memory_order_acquire); });
}

void Strand::suspend() {
    Impl& s = *impl_;
    s.pass(false);
    s.waitFor([&s] { return s.inside.load(std::memory_order_acquire); });
}

bool Strand::finished() const { return impl_->done; }

const char* Strand::kind() { return "thread"; }

}  // namespace rt::sim
