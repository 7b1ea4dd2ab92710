#include "runtime/handler_depth.h"

#include <exception>
#include <utility>

namespace rt {

void HandlerDepth::call(const std::function<void()>& fn) {
    struct Leave {
        HandlerDepth& d;
        ~Leave() {
            // A handler unwound by an exception leaves the deferred work to
            // the next call that returns.
            if (--d.depth_ == 0 && std::uncaught_exceptions() == 0) d.runDeferred();
        }
    };
    ++depth_;
    Leave leave{*this};
    fn();
}

void HandlerDepth::defer(std::function<void()> later) {
    deferred_.push_back(std::move(later));
    if (depth_ == 0) runDeferred();
}

void HandlerDepth::runDeferred() {
    while (!deferred_.empty()) {
        std::vector<std::function<void()>> now;
        now.swap(deferred_);
        for (auto& f : now) f();
    }
}

}  // namespace rt
