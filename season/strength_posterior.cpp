/*
 * Factors a symmetric matrix into L Lᵀ in place, column by column, then solves with that factor by
 * substitution. cholesky_in_place has to succeed before the other functions use its result; a draw
 * shares the backward pass of cholesky_solve.
 */
#include "season/strength_posterior.h"

#include <cmath>

namespace korvel {

// Reads the lower triangle only. For rows (4, 2) and (2, 5), L has rows (2, 0) and (1, 2).
bool cholesky_in_place(SquareMatrix& matrix) {
    const std::size_t n = matrix.size;
    for (std::size_t j = 0; j < n; ++j) {
        double diagonal = matrix.at(j, j);
        for (std::size_t k = 0; k < j; ++k) diagonal -= matrix.at(j, k) * matrix.at(j, k);
        // Written as a negated test so that NaN fails too; on false the matrix is left partly
        // overwritten.
        if (!(diagonal > 0)) return false;
        const double root = std::sqrt(diagonal);
        matrix.at(j, j) = root;
        for (std::size_t i = j + 1; i < n; ++i) {
            double value = matrix.at(i, j);
            for (std::size_t k = 0; k < j; ++k) value -= matrix.at(i, k) * matrix.at(j, k);
            matrix.at(i, j) = value / root;
        }
        for (std::size_t i = 0; i < j; ++i) matrix.at(i, j) = 0;
    }
    return true;
}

void solve_transposed(const SquareMatrix& factor, std::vector<double>& z) {
    const std::size_t n = factor.size;
    // Runs from the last row up, since row i needs the entries of z below it already solved; the
    // test before the decrement stops the unsigned index at 0.
    for (std::size_t i = n; i-- > 0;) {
        double value = z[i];
        for (std::size_t k = i + 1; k < n; ++k) value -= factor.at(k, i) * z[k];
        z[i] = value / factor.at(i, i);
    }
}

void cholesky_solve(const SquareMatrix& factor, std::vector<double>& b) {
    const std::size_t n = factor.size;
    for (std::size_t i = 0; i < n; ++i) {
        double value = b[i];
        for (std::size_t k = 0; k < i; ++k) value -= factor.at(i, k) * b[k];
        b[i] = value / factor.at(i, i);
    }
    solve_transposed(factor, b);
}

void StrengthPosterior::draw(RandomStream& random, std::vector<double>& strengths) const {
    strengths.resize(mean.size());
    for (double& z : strengths) z = random.normal();
    solve_transposed(precision_factor, strengths);
    for (std::size_t i = 0; i < mean.size(); ++i) strengths[i] += mean[i];
}

}  // namespace korvel
