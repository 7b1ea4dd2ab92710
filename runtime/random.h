// Uniform random numbers in [0, 1) from a fixed seed: every run draws the
// same sequence, and nothing reads the clock.
#pragma once

#include <cstdint>
#include <random>

namespace rt {

class Random {
public:
    static constexpr std::uint64_t kSeed = 0x2008'0005'1d2c'5a3bULL;

    explicit Random(std::uint64_t seed = kSeed) : engine_(seed) {}
    // A multiple of 2^-24 in [0, 1), exact in single precision: the top 24
    // bits of the state.
    float next() { return float(engine_() >> 40) / 16777216.0f; }

private:
    // Modulus 2^64 (the 0), Knuth's multiplier and increment.
    std::linear_congruential_engine<std::uint64_t, 6364136223846793005ULL, 1442695040888963407ULL, 0> engine_;
};

}  // namespace rt
