// Handlers on the stack: how many calls into the layer are under way (a
// handler waiting in a box is one), and what must wait until none is.
#pragma once

#include <functional>
#include <vector>

namespace rt {

// A window of an unloaded screen is destroyed only once no handler can
// still be using it: its host defers the destruction here.
class HandlerDepth {
public:
    // Runs fn as one call into the layer; when the outermost call returns,
    // what was deferred meanwhile runs.
    void call(const std::function<void()>& fn);
    // Runs `later` once no call is on the stack: at once if none is.
    void defer(std::function<void()> later);
    int depth() const { return depth_; }

private:
    void runDeferred();
    int depth_ = 0;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace rt
