// The random numbers of the simulations: a small generator (xoshiro256**) whose state for
// each simulated run is made from the seed and the run's number alone (through splitmix64),
// so that a run draws the same numbers whichever thread plays it and in whatever order.
// Every sampler here is written out rather than taken from <random>, whose distributions
// differ between standard libraries.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace korvel {

class RandomStream {
public:
    // The stream of run `run` of the simulations seeded with `seed`.
    RandomStream(std::uint64_t seed, std::uint64_t run);

    std::uint64_t next() {
        const std::uint64_t result = rotate(state_[1] * 5, 7) * 9;
        const std::uint64_t shifted = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= shifted;
        state_[3] = rotate(state_[3], 45);
        return result;
    }
    // Uniform in [0, 1), 53 bits.
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // Uniform in (0, 1]: safe under a logarithm.
    double uniform_open() { return static_cast<double>((next() >> 11) + 1) * 0x1.0p-53; }
    // A standard normal (Box-Muller; the second value of each pair is kept for the next call).
    double normal();
    // A Poisson count of mean `rate`, given exp(-rate): inversion, counting up from 0, so
    // that it is exact for the small rates of goals.
    int poisson(double rate, double exp_minus_rate) {
        double u = uniform();
        double term = exp_minus_rate;
        int count = 0;
        while (u >= term && count < MAX_POISSON) {
            u -= term;
            ++count;
            term *= rate / count;
        }
        return count;
    }
    int poisson(double rate) { return poisson(rate, std::exp(-rate)); }

    static constexpr int MAX_POISSON = 400;

private:
    static std::uint64_t rotate(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<std::uint64_t, 4> state_{};
    double spare_normal_ = 0;
    bool has_spare_ = false;
};

}  // namespace korvel
