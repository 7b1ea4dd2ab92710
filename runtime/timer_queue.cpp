/*
 * Keeps the running timers in a binary heap ordered by later(), soonest deadline at the front;
 * starting and stopping look a timer up by its control's address, while a tick only sinks the
 * front entry.
 */
#include "runtime/timer_queue.h"

#include <algorithm>

namespace rt {

void TimerQueue::start(const Control& timer, Time now, Time interval) {
    stop(timer);
    Entry e{&timer, TickSchedule{}, starts_++};
    e.schedule.start(now, interval);
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), later);
}

void TimerQueue::stop(const Control& timer) {
    const auto it = std::find_if(heap_.begin(), heap_.end(), [&](const Entry& e) { return e.timer == &timer; });
    if (it == heap_.end()) return;
    heap_.erase(it);
    // Erasing shifts every entry behind the gap, which can break the heap order anywhere after it,
    // so the whole heap is rebuilt.
    std::make_heap(heap_.begin(), heap_.end(), later);
}

bool TimerQueue::running(const Control& timer) const {
    return std::any_of(heap_.begin(), heap_.end(), [&](const Entry& e) { return e.timer == &timer; });
}

const Control& TimerQueue::advanceNext(Time now) {
    Entry& front = heap_.front();
    front.schedule.advance(now);
    // Read before siftDown, which may swap another timer's entry into the slot that front refers
    // to.
    const Control& timer = *front.timer;
    // Only the front moved, and only later: it sinks to its place.
    siftDown(0);
    return timer;
}

void TimerQueue::siftDown(std::size_t i) {
    for (const std::size_t n = heap_.size();;) {
        std::size_t child = 2 * i + 1;
        if (child >= n) break;
        if (child + 1 < n && later(heap_[child], heap_[child + 1])) ++child;
        if (!later(heap_[i], heap_[child])) break;
        std::swap(heap_[i], heap_[child]);
        i = child;
    }
}

}  // namespace rt
