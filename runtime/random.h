// Uniform random numbers in [0, 1) from a fixed seed: every run draws the
// same sequence, and nothing reads the clock.
#pragma once

#include <cstdint>

namespace rt {

class Random {
public:
    static constexpr std::uint64_t kSeed = 0x2008'0005'1d2c'5a3bULL;

    explicit Random(std::uint64_t seed = kSeed) : state_(seed) {}
    // A multiple of 2^-24 in [0, 1), exact in single precision.
    float next();

private:
    std::uint64_t state_;
};

}  // namespace rt
