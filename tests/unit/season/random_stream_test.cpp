// The simulations' random numbers: their streams and samplers.
#include <gtest/gtest.h>

#include <cmath>

#include "season/random_stream.h"

namespace korvel {
namespace {

TEST(RandomStream, AStreamIsItsSeedAndRunAlone) {
    RandomStream a(5, 17), b(5, 17), other_run(5, 18), other_seed(6, 17);
    for (int i = 0; i < 10; ++i) {
        // All four streams advance once per pass, so draws at the same position are compared.
        const std::uint64_t x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_NE(x, other_run.next());
        EXPECT_NE(x, other_seed.next());
    }
}

TEST(RandomStream, SamplersHaveTheirMeansAndSpreads) {
    RandomStream random(1, 0);
    const int n = 200000;
    double uniform = 0, normal = 0, normal_squares = 0, poisson = 0, poisson_squares = 0;
    for (int i = 0; i < n; ++i) {
        const double u = random.uniform();
        ASSERT_GE(u, 0.0);
        // The range is half open: 0 may occur, 1 may not.
        ASSERT_LT(u, 1.0);
        uniform += u;
        const double z = random.normal();
        normal += z;
        normal_squares += z * z;
        const int k = random.poisson(1.6);
        poisson += k;
        poisson_squares += k * k;
    }
    // The tolerances are roughly three to five standard errors at this n; the uniform mean's is
    // about 0.29 / 447 = 0.00065. A smaller n would need wider ones.
    EXPECT_NEAR(uniform / n, 0.5, 0.003);
    EXPECT_NEAR(normal / n, 0.0, 0.01);
    EXPECT_NEAR(normal_squares / n, 1.0, 0.01);
    EXPECT_NEAR(poisson / n, 1.6, 0.01);
    // A Poisson count's variance equals its mean, hence 1.6 again.
    EXPECT_NEAR(poisson_squares / n - (poisson / n) * (poisson / n), 1.6, 0.02);
}

}  // namespace
}  // namespace korvel
