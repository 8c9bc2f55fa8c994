/*
 * Computes the integrals of the edge-free basis functions by Gauss-Legendre quadrature. legendre
 * supplies Legendre values and slopes by recurrence; gauss_legendre uses them in Newton steps to
 * place nodes and weights. edge_free_basis then evaluates each function and its first two
 * derivatives at every node, adding weighted products into the nine x tables and the sine table.
 */
#include "analysis/buckling_polynomial.h"

#include <cmath>
#include <numbers>

namespace quarven {

namespace {

constexpr double kPi = std::numbers::pi;

// The Legendre polynomials P_0..P_top and their slopes at xi.
void legendre(int top, double xi, std::vector<double>& p, std::vector<double>& slope) {
  p.assign(static_cast<size_t>(top) + 1, 0);
  slope.assign(static_cast<size_t>(top) + 1, 0);
  p[0] = 1;
  if (top >= 1) {
    p[1] = xi;
    slope[1] = 1;
  }
  // The recurrence needs p[0] and p[1] set first; for top = 0 the loop is skipped.
  for (int j = 1; j < top; ++j) {
    const auto u = static_cast<size_t>(j);
    p[u + 1] = ((2 * j + 1) * xi * p[u] - j * p[u - 1]) / (j + 1);
    // P'_{j+1} = P'_{j-1} + (2 j + 1) P_j
    slope[u + 1] = slope[u - 1] + (2 * j + 1) * p[u];
  }
}

// The nodes and weights of the q-point Gauss-Legendre rule, by Newton's
// method on P_q from Chebyshev-like first guesses.
void gauss_legendre(int q, std::vector<double>& nodes, std::vector<double>& weights) {
  nodes.assign(static_cast<size_t>(q), 0);
  weights.assign(static_cast<size_t>(q), 0);
  std::vector<double> p, slope;
  for (int i = 0; i < q; ++i) {
    // First guess for the i-th root, taken in descending order from near 1.
    double xi = std::cos(kPi * (i + 0.75) / (q + 0.5));
    for (int step = 0; step < 100; ++step) {
      legendre(q, xi, p, slope);
      const double dx = p[static_cast<size_t>(q)] / slope[static_cast<size_t>(q)];
      xi -= dx;
      if (std::abs(dx) < 1e-16) break;
    }
    legendre(q, xi, p, slope);
    const double d = slope[static_cast<size_t>(q)];
    nodes[static_cast<size_t>(i)] = xi;
    // Standard weight 2 / ((1 - xi^2) P'_q(xi)^2), from the slope at the converged node.
    weights[static_cast<size_t>(i)] = 2 / ((1 - xi * xi) * d * d);
  }
}

}  // namespace

EdgeFreeBasis edge_free_basis(int count) {
  EdgeFreeBasis basis;
  basis.count = count;
  const auto n = static_cast<size_t>(count);
  for (auto& row : basis.x) {
    for (auto& table : row) table.assign(n * n, 0);
  }
  basis.sine.assign(n * n, 0);
  // Degree 2 count + 2 at most in the products; the sines want more points.
  std::vector<double> nodes, weights;
  // A q-point rule is exact to degree 2q - 1; for count = 4, 24 points cover degree 47, well above
  // the products' degree 10.
  gauss_legendre(2 * count + 16, nodes, weights);
  std::vector<double> p, slope;
  std::vector<double> value[3];
  for (auto& v : value) v.assign(n, 0);
  for (size_t g = 0; g < nodes.size(); ++g) {
    const double xi = nodes[g], w = weights[g];
    // phi_count needs P_{count + 1}, hence one degree past count.
    legendre(count + 1, xi, p, slope);
    for (size_t i = 0; i < n; ++i) {
      const size_t degree = i + 1;  // phi_{i+1} uses P_{i+2} and P_i
      // For i = 0, phi_1 = (P_2 - P_0) / 3; value[1] = phi' = P_degree and value[2] = phi'' =
      // P'_degree.
      value[0][i] = (p[degree + 1] - p[degree - 1]) / double(2 * degree + 1);
      value[1][i] = p[degree];
      value[2][i] = slope[degree];
    }
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) {
        std::vector<double>& table = basis.x[a][b];
        for (size_t i = 0; i < n; ++i) {
          const double vi = w * value[a][i];
          for (size_t k = 0; k < n; ++k) table[i * n + k] += vi * value[b][k];
        }
      }
    }
    for (size_t m = 1; m <= n; ++m) {
      // xi + 1 over 2 maps the side onto 0..1, so m is the number of half-waves.
      const double s = w * std::sin(double(m) * kPi * (xi + 1) / 2);
      for (size_t i = 0; i < n; ++i) basis.sine[i * n + (m - 1)] += s * value[0][i];
    }
  }
  return basis;
}

}  // namespace quarven
