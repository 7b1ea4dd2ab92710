// Boxes stacked up to the bound in real Qt windows (offscreen), in a process
// with a small stack: tests/qt/small_stack.sh runs this program under
// `ulimit -s`, small enough that boxes without a bound would overflow it.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QMessageBox>
#include <QTimer>

#include "runtime/qt/qt_host.h"
#include "runtime/runtime.h"
#include "tests/qt/support.h"

using namespace rt;

namespace {

// Where the stack is now; it grows downwards on every platform we build for.
std::uintptr_t stackHere() {
    volatile char mark = 0;
    return reinterpret_cast<std::uintptr_t>(&mark);
}

// The compression run's trouble, quicker: a box on every tick of a 1 ms
// timer, and a screen that never leaves by itself.
class BoxEveryTick : public Form {
public:
    explicit BoxEveryTick(Runtime& rt) : Form(rt, design()) {
        on("Timer1", Event::Timer, [this] {
            ++ticks;
            const std::uintptr_t here = stackHere();
            if (here < deepest) deepest = here;
            MsgBox("Fatal error #" + std::to_string(ticks), 16, "System error");
            ++resumed;
        });
    }
    static const FormDesign& design() {
        static const FormDesign d{.name = "boxes",
                                  .caption = "Boxes",
                                  .clientWidth = 3000,
                                  .clientHeight = 1500,
                                  .controls = {{.kind = Kind::Timer, .name = "Timer1", .interval = 1}}};
        return d;
    }
    int ticks = 0, resumed = 0;
    std::uintptr_t deepest = UINTPTR_MAX;
};

// The stack limit that tests/qt/small_stack.sh set, in KB; 0 if none.
long smallStackKb() {
    const char* kb = std::getenv("ZORNEX_STACK_KB");
    return kb ? std::atol(kb) : 0;
}

}  // namespace

TEST(BoxesOnASmallStack, StackUpToTheBoundHoldTheirTicksAndUnwind) {
    const long limitKb = smallStackKb();
    ASSERT_GT(limitKb, 0) << "run through tests/qt/small_stack.sh";
    rlimit rl{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &rl), 0);
    ASSERT_NE(rl.rlim_cur, RLIM_INFINITY);
    ASSERT_LE(rl.rlim_cur, rlim_t(limitKb) * 1024) << "the stack is as small as the wrapper says";

    const int bound = int(Runtime::kMaxOpenBoxes);
    const std::uintptr_t base = stackHere();
    qt::QtHost host;
    Runtime runtime(host);
    BoxEveryTick screen(runtime);
    bool ended = false;
    host.setQuitHandler([&] { ended = true; });
    screen.Show();

    // A clock of our own beside the screen's timer: at the bound the
    // screen's ticks are held while this one goes on.
    int clockTicks = 0;
    QTimer clock;
    clock.setTimerType(Qt::PreciseTimer);
    QObject::connect(&clock, &QTimer::timeout, [&] { ++clockTicks; });
    clock.start(1);

    int clockAtBound = 0, ticksAtBound = 0, resumedAtBound = 0;
    std::size_t boxesAtBound = 0, boxesAfterClose = 0;
    const test::Steps script = {
        [&] { return int(host.openBoxes().size()) >= bound; },
        [&] {
            clockAtBound = clockTicks;
            return true;
        },
        // Fifty ticks of our clock later nothing has moved.
        [&] { return clockTicks >= clockAtBound + 50; },
        [&] {
            boxesAtBound = host.openBoxes().size();
            ticksAtBound = screen.ticks;
            resumedAtBound = screen.resumed;
            // OK on the top box: its handler resumes, a place is free,
            // and the next tick takes it.
            return test::clickOkOnTopBox(host);
        },
        [&] { return screen.ticks > ticksAtBound; },
        [&] {
            boxesAfterClose = host.openBoxes().size();
            screen.Unload();  // every box closes with its screen
            return true;
        },
        [&] { return host.openBoxes().empty() && screen.resumed == screen.ticks; },
    };
    const bool ok = test::runScript(host, script, 120000);
    clock.stop();
    EXPECT_TRUE(ok);
    EXPECT_EQ(int(boxesAtBound), bound);
    EXPECT_EQ(ticksAtBound, bound) << "no tick delivered at the bound";
    EXPECT_EQ(resumedAtBound, 0);
    EXPECT_EQ(screen.ticks, bound + 1);
    EXPECT_EQ(int(boxesAfterClose), bound);
    EXPECT_FALSE(screen.loaded());
    EXPECT_TRUE(ended);

    const double usedKb = double(base - screen.deepest) / 1024.0;
    const double perBox = double(base - screen.deepest) / bound;
    std::printf("stack used at %d boxes: %.0f KB of %ld KB (%.0f bytes a box); %.0f boxes would fill it\n", bound,
                usedKb, limitKb, perBox, double(limitKb) * 1024.0 / perBox);
    RecordProperty("stack_used_kb", int(usedKb));
    RecordProperty("stack_bytes_per_box", int(perBox));
    // The limit means something only if the boxes would fill it well before
    // the program has run long: at three times the bound, a few minutes of
    // the compression run.
    EXPECT_LT(double(limitKb) * 1024.0, 3 * bound * perBox) << "the stack limit is too large to prove anything";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
