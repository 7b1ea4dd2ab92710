/*
 * Counts the beeps that must wait: ring() lets the first through, and each spacingOver() releases
 * one more until none is left.
 */
#include "runtime/beep_queue.h"

namespace rt {

bool BeepQueue::ring() {
    if (ringing_) {
        ++waiting_;
        return false;
    }
    ringing_ = true;
    return true;
}

bool BeepQueue::spacingOver() {
    if (waiting_ == 0) {
        ringing_ = false;
        return false;
    }
    --waiting_;
    return true;
}

}  // namespace rt
