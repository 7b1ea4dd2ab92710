#include "runtime/random.h"

namespace rt {

float Random::next() {
    // 64-bit linear congruential step; the top 24 bits make the value.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return float(state_ >> 40) / 16777216.0f;
}

}  // namespace rt
