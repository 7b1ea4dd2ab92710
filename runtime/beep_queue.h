// The beep's spacing, kept alike by every host: beeps asked for one after
// another are heard one after another, kSpacingMs apart.
#pragma once

namespace rt {

// A host with a one-shot timer: on a request, ring when ring() says so and
// arm the timer; when it fires, ring and re-arm while spacingOver() says so.
class BeepQueue {
public:
    static constexpr int kSpacingMs = 180;
    // A beep is asked for: true when it rings now (arm kSpacingMs), false
    // when it waits for the spacing of the one before.
    bool ring();
    // The spacing after a beep is over: true when a waiting beep rings now
    // (arm kSpacingMs again).
    bool spacingOver();
    int waiting() const { return waiting_; }

private:
    bool ringing_ = false;
    int waiting_ = 0;
};

}  // namespace rt
