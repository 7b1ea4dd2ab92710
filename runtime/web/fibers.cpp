#include "runtime/web/fibers.h"

#include <algorithm>
#include <utility>

namespace rt::web {

namespace {

// A handler's own stack. The deepest path (a timer's handler opening a box
// through the layer) needs a few kilobytes; what Asyncify saves of it when
// the handler waits is smaller still.
constexpr std::size_t kFiberStack = 16 * 1024;
constexpr std::size_t kAsyncifyStack = 8 * 1024;
constexpr std::size_t kMainAsyncifyStack = 16 * 1024;

}  // namespace

struct Fibers::Fiber {
    Fibers* owner = nullptr;
    std::function<void()> work;
    emscripten_fiber_t context{};
    std::vector<char> stack, asyncStack;
    MessageBox* box = nullptr;  // the box it waits in, if any
    bool done = false;
};

Fibers::Fibers() : mainAsyncStack_(kMainAsyncifyStack) {}

Fibers::~Fibers() = default;

void Fibers::fiberMain(void* arg) {
    auto* f = static_cast<Fiber*>(arg);
    f->work();
    f->done = true;
    // A fiber's entry must not return: back to the page for good; the page's
    // side frees this stack.
    emscripten_fiber_swap(&f->context, &f->owner->main_);
}

void Fibers::run(std::function<void()> work) {
    auto f = std::make_unique<Fiber>();
    f->owner = this;
    f->work = std::move(work);
    f->stack.resize(kFiberStack);
    f->asyncStack.resize(kAsyncifyStack);
    emscripten_fiber_init(&f->context, &Fibers::fiberMain, f.get(), f->stack.data(), f->stack.size(),
                          f->asyncStack.data(), f->asyncStack.size());
    Fiber& fiber = *f;
    fibers_.push_back(std::move(f));
    resume(fiber);
    settle();
}

void Fibers::resume(Fiber& fiber) {
    // Always from the page's own context: it is saved afresh for each switch.
    emscripten_fiber_init_from_current_context(&main_, mainAsyncStack_.data(), mainAsyncStack_.size());
    current_ = &fiber;
    emscripten_fiber_swap(&main_, &fiber.context);
    current_ = nullptr;
    if (fiber.done) {
        fibers_.erase(std::find_if(fibers_.begin(), fibers_.end(), [&](const auto& p) { return p.get() == &fiber; }));
    }
}

void Fibers::waitIn(MessageBox& box) {
    Fiber* me = current_;
    if (!me) return;  // never: every handler runs on a fiber
    me->box = &box;
    waiting_.push_back(me);
    // Back to the page; the handler goes on from here once its box is
    // dismissed and every box above it has returned.
    emscripten_fiber_swap(&me->context, &main_);
    current_ = me;
}

bool Fibers::dismiss(int boxId) {
    for (Fiber* f : waiting_) {
        if (f->box && f->box->id == boxId && !f->box->dismissed) {
            f->box->dismissed = true;
            return true;
        }
    }
    return false;
}

void Fibers::settle() {
    // A dismissed box's handler goes on only once every box opened after it
    // has returned: the waiting handlers are one stack.
    while (!waiting_.empty() && waiting_.back()->box->dismissed) {
        Fiber* f = waiting_.back();
        waiting_.pop_back();
        f->box = nullptr;
        resume(*f);
    }
}

}  // namespace rt::web
