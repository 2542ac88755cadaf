// A fitted model's strengths as a Gaussian: their most likely values and the Cholesky
// factor of the precision there (the Hessian of the negative log posterior), whose inverse
// is their covariance. Small dense matrices: a league has at most a few dozen teams.
#pragma once

#include <cstddef>
#include <vector>

#include "season/random_stream.h"

namespace korvel {

// A square matrix kept row by row.
struct SquareMatrix {
    explicit SquareMatrix(std::size_t n = 0) : size(n), cells(n * n, 0.0) {}
    double& at(std::size_t row, std::size_t column) { return cells[row * size + column]; }
    double at(std::size_t row, std::size_t column) const { return cells[row * size + column]; }
    std::size_t size;
    std::vector<double> cells;
};

// Replaces the lower triangle of a symmetric matrix by L with L Lᵀ = the matrix; false
// when it is not positive definite.
bool cholesky_in_place(SquareMatrix& matrix);
// Solves L Lᵀ x = b for a factor of cholesky_in_place; b becomes x.
void cholesky_solve(const SquareMatrix& factor, std::vector<double>& b);
// Solves Lᵀ x = z; z becomes x, whose covariance is (L Lᵀ)⁻¹ when z is standard normal.
void solve_transposed(const SquareMatrix& factor, std::vector<double>& z);

struct StrengthPosterior {
    std::vector<double> mean;
    SquareMatrix precision_factor;  // L, with L Lᵀ the precision

    // One draw of the strengths: mean + L⁻ᵀ z.
    void draw(RandomStream& random, std::vector<double>& strengths) const;
};

}  // namespace korvel
