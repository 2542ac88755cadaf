/*
 * Expands a seed and a run number into the generator's four state words, and makes normal draws in
 * pairs, handing out the second on the following call.
 */
#include "season/random_stream.h"

#include <numbers>

namespace korvel {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    x += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed, std::uint64_t run) {
    // Two rounds of mixing keep neighbouring seeds and runs far apart.
    std::uint64_t mix = seed;
    const std::uint64_t seed_key = splitmix64(mix);
    std::uint64_t x = seed_key ^ (run * 0xd1b54a32d192ed03ULL);
    for (auto& word : state_) word = splitmix64(x);
}

double RandomStream::normal() {
    if (has_spare_) {
        has_spare_ = false;
        return spare_normal_;
    }
    // uniform_open cannot return 0, so the logarithm stays finite; at its upper end, 1, the radius
    // is 0.
    const double radius = std::sqrt(-2.0 * std::log(uniform_open()));
    const double angle = 2.0 * std::numbers::pi * uniform();
    spare_normal_ = radius * std::sin(angle);
    has_spare_ = true;
    return radius * std::cos(angle);
}

}  // namespace korvel
