// The strand as a stackful coroutine on the caller's thread: ucontext on
// POSIX systems, a fiber on Windows. A turn is a swap of registers, with no
// lock and no trip through the scheduler.
//
// Exceptions stay on the stack they are thrown on: the body catches
// everything before its last switch, and a switch never happens inside a
// handler of one.
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "runtime/sim/strand.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#endif

// AddressSanitizer must be told when the stack changes under it, or it takes
// the coroutine's frames for a stack overflow of the thread's own, and
// unpoisons the wrong range when an exception unwinds.
#if defined(__SANITIZE_ADDRESS__)
#define ZORNEX_ASAN_FIBERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORNEX_ASAN_FIBERS 1
#endif
#endif
#if defined(ZORNEX_ASAN_FIBERS) && !defined(_WIN32)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

// On x86-64 the switch is our own: six registers and the stack pointer, where
// swapcontext also saves the signal mask through a system call on each turn.
// The sanitized build keeps ucontext, whose switches it is told about.
#if !defined(_WIN32) && defined(__x86_64__) && !defined(ZORNEX_ASAN_FIBERS)
#define ZORNEX_OWN_SWITCH 1
extern "C" {
// Saves the callee-saved registers and the floating-point control words on
// the running stack, stores its pointer in *save and carries on on the
// stack at `to`, as saved there.
void zornex_switch_stack(void** save, void* to);
// A new stack's first frame returns here: calls r13(r12), which never returns.
void zornex_strand_start();
}
asm(R"(
    .text
    .p2align 4
    .globl zornex_switch_stack
    .hidden zornex_switch_stack
    .type zornex_switch_stack, @function
zornex_switch_stack:
    .cfi_startproc
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .cfi_endproc
    .size zornex_switch_stack, .-zornex_switch_stack

    .p2align 4
    .globl zornex_strand_start
    .hidden zornex_strand_start
    .type zornex_strand_start, @function
zornex_strand_start:
    .cfi_startproc
    .cfi_undefined rip
    movq %r12, %rdi
    callq *%r13
    ud2
    .cfi_endproc
    .size zornex_strand_start, .-zornex_strand_start
)");
#endif

namespace rt::sim {

namespace {
// As much as a thread gets by default on Linux; boxes nest deep (every open
// box is a nested loop on this stack). Only the pages touched are backed.
constexpr std::size_t kStackBytes = std::size_t(8) << 20;
}  // namespace

#ifdef _WIN32

namespace {
// The fiber running on this thread, kept here: MinGW's GetCurrentFiber reads
// the thread block through gs:, which GCC 12 takes for an access past an
// empty array.
thread_local void* tCurrent = nullptr;

// Whether this thread is a fiber already. IsThreadAFiber is Vista's; the XP
// build looks it up, and on XP itself, where it is missing, cannot tell.
bool threadIsAFiber() {
#if defined(_WIN32_WINNT) && _WIN32_WINNT < 0x0600
    using Query = BOOL(WINAPI*)();
    static const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsThreadAFiber")));
    return query && query();
#else
    return IsThreadAFiber();
#endif
}
}  // namespace

struct Strand::Impl {
    std::function<void()> body;
    void* fiber = nullptr;
    void* caller = nullptr;
    bool done = false;

    static void WINAPI entry(void* param) {
        Impl& s = *static_cast<Impl*>(param);
        s.body();
        s.done = true;
        // A fiber that returns ends its thread: switch away for good instead.
        for (;;) {
            tCurrent = s.caller;
            SwitchToFiber(s.caller);
        }
    }
};

Strand::Strand(std::function<void()> body) : impl_(std::make_unique<Impl>()) {
    impl_->body = std::move(body);
    impl_->fiber = CreateFiberEx(0, kStackBytes, FIBER_FLAG_FLOAT_SWITCH, &Impl::entry, impl_.get());
    if (!impl_->fiber) throw std::runtime_error("CreateFiberEx failed");
}

Strand::~Strand() { DeleteFiber(impl_->fiber); }

void Strand::resume() {
    Impl& s = *impl_;
    if (s.done) return;
    // The thread stays a fiber from then on: other strands may use it too.
    if (!tCurrent) {
        if (threadIsAFiber()) throw std::logic_error("this thread was made a fiber elsewhere");
        tCurrent = ConvertThreadToFiberEx(nullptr, FIBER_FLAG_FLOAT_SWITCH);
        if (!tCurrent) throw std::runtime_error("ConvertThreadToFiberEx failed");
    }
    s.caller = tCurrent;
    tCurrent = s.fiber;
    SwitchToFiber(s.fiber);
    tCurrent = s.caller;
}

void Strand::suspend() {
    Impl& s = *impl_;
    tCurrent = s.caller;
    SwitchToFiber(s.caller);
}

#else

namespace {
std::size_t pageBytes() {
    static const std::size_t bytes = std::size_t(sysconf(_SC_PAGESIZE));
    return bytes;
}
std::size_t mapBytes() { return kStackBytes + pageBytes(); }
}  // namespace

#ifdef ZORNEX_OWN_SWITCH
namespace {
struct Context {
    void* sp = nullptr;
};
}  // namespace
#else
using Context = ucontext_t;
#endif

struct Strand::Impl {
    std::function<void()> body;
    Context inside{};
    Context outside{};
    void* map = nullptr;  // the stack with its guard page below
    bool done = false;
#ifdef ZORNEX_ASAN_FIBERS
    // The caller's stack, learned on the first switch in.
    const void* outsideBottom = nullptr;
    std::size_t outsideBytes = 0;
#endif

    void* stackBottom() const { return static_cast<char*>(map) + pageBytes(); }

#ifdef ZORNEX_OWN_SWITCH
    static void entry(Impl* s) {
        s->body();
        s->done = true;
        // This stack is never entered again.
        zornex_switch_stack(&s->inside.sp, s->outside.sp);
        std::abort();
    }
#else
    // makecontext passes ints: the pointer goes in two halves.
    static void entry(unsigned hi, unsigned lo) {
        auto* s = reinterpret_cast<Impl*>((std::uintptr_t(hi) << 32) | std::uintptr_t(lo));
#ifdef ZORNEX_ASAN_FIBERS
        __sanitizer_finish_switch_fiber(nullptr, &s->outsideBottom, &s->outsideBytes);
#endif
        s->body();
        s->done = true;
#ifdef ZORNEX_ASAN_FIBERS
        // No save slot: this stack is never entered again.
        __sanitizer_start_switch_fiber(nullptr, s->outsideBottom, s->outsideBytes);
#endif
        setcontext(&s->outside);
        std::abort();
    }
#endif
};

namespace {
// Saves the running context in `from` and runs `to`; returns once something
// switches back to `from`.
#ifdef ZORNEX_ASAN_FIBERS
// Not swapcontext here: AddressSanitizer's interceptor of it prints a warning
// in every process and resets the shadow memory of the whole stack it
// switches to. Made of getcontext and setcontext, the switch leaves the
// sanitizer's view to the fiber annotations. (It costs a second system call
// for the signal mask, which only the sanitized build pays.)
[[gnu::noinline]] void switchContext(ucontext_t* from, const ucontext_t* to) {
    volatile bool back = false;
    getcontext(from);
    if (back) return;
    back = true;
    setcontext(to);
}
#elif defined(ZORNEX_OWN_SWITCH)
void switchContext(Context* from, const Context* to) { zornex_switch_stack(&from->sp, to->sp); }
#else
void switchContext(ucontext_t* from, const ucontext_t* to) { swapcontext(from, to); }
#endif
}  // namespace

namespace {
// The last stack given back on this thread, kept for the next strand: a run
// of random events starts a program, and so a strand, every hundred events
// or so, and a fresh mapping costs three system calls and a page fault for
// every page it touches.
struct Spare {
    void* map = nullptr;
    ~Spare() {
        if (map) munmap(map, mapBytes());
    }
};
thread_local Spare tSpare;
}  // namespace

Strand::Strand(std::function<void()> body) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.body = std::move(body);
    if (tSpare.map) {
        s.map = std::exchange(tSpare.map, nullptr);
    } else {
        s.map = mmap(nullptr, mapBytes(), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (s.map == MAP_FAILED) throw std::runtime_error("no memory for a strand's stack");
        // A stack overflow faults on the guard page instead of writing past it.
        mprotect(s.map, pageBytes(), PROT_NONE);
    }
#ifdef ZORNEX_OWN_SWITCH
    // The first frame as zornex_switch_stack leaves one: the control words,
    // r15 and r14, r13 = the entry, r12 = its argument, rbx, rbp, and the
    // return into zornex_strand_start, which calls the entry on a 16-byte
    // aligned stack.
    const std::uintptr_t top = (reinterpret_cast<std::uintptr_t>(s.stackBottom()) + kStackBytes) & ~std::uintptr_t(15);
    auto* frame = reinterpret_cast<std::uint64_t*>(top - 16 - 8 * 8);
    std::uint32_t mxcsr = 0;
    std::uint16_t fpu = 0;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    asm volatile("fnstcw %0" : "=m"(fpu));
    frame[0] = std::uint64_t(mxcsr) | std::uint64_t(fpu) << 32;
    frame[1] = frame[2] = 0;
    frame[3] = reinterpret_cast<std::uintptr_t>(&Impl::entry);
    frame[4] = reinterpret_cast<std::uintptr_t>(&s);
    frame[5] = frame[6] = 0;
    frame[7] = reinterpret_cast<std::uintptr_t>(&zornex_strand_start);
    s.inside.sp = frame;
#else
    if (getcontext(&s.inside) != 0) throw std::runtime_error("getcontext failed");
    s.inside.uc_stack.ss_sp = s.stackBottom();
    s.inside.uc_stack.ss_size = kStackBytes;
    s.inside.uc_link = nullptr;
    const auto p = reinterpret_cast<std::uintptr_t>(&s);
    makecontext(&s.inside, reinterpret_cast<void (*)()>(&Impl::entry), 2, unsigned(p >> 32), unsigned(p & 0xffffffffu));
#endif
}

Strand::~Strand() {
#ifdef ZORNEX_ASAN_FIBERS
    // Frames left poisoned on the stack must not outlive it in the shadow.
    ASAN_UNPOISON_MEMORY_REGION(impl_->stackBottom(), kStackBytes);
#endif
    if (!tSpare.map) {
        tSpare.map = impl_->map;
    } else {
        munmap(impl_->map, mapBytes());
    }
}

void Strand::resume() {
    Impl& s = *impl_;
    if (s.done) return;
#ifdef ZORNEX_ASAN_FIBERS
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, s.stackBottom(), kStackBytes);
#endif
    switchContext(&s.outside, &s.inside);
#ifdef ZORNEX_ASAN_FIBERS
    __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
}

void Strand::suspend() {
    Impl& s = *impl_;
#ifdef ZORNEX_ASAN_FIBERS
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, s.outsideBottom, s.outsideBytes);
#endif
    switchContext(&s.inside, &s.outside);
#ifdef ZORNEX_ASAN_FIBERS
    __sanitizer_finish_switch_fiber(fake, &s.outsideBottom, &s.outsideBytes);
#endif
}

#endif

bool Strand::finished() const { return impl_->done; }

const char* Strand::kind() { return "coroutine"; }

}  // namespace rt::sim
