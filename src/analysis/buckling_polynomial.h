// The one-dimensional functions of the polynomial Ritz basis of a simply
// supported plate (analysis/buckling_ritz.h), on the reference side
// -1 <= xi <= 1: the integrated Legendre polynomials
//
//   phi_i(xi) = (P_{i+1}(xi) - P_{i-1}(xi)) / (2 i + 1),  i = 1, 2, ...
//
// of degree i + 1. Each vanishes at both ends (w = 0 on the edges) with its
// slope free (phi_i' = P_i), so the edge moments come out of the solution
// rather than being forced to zero term by term; the first n of them span
// every polynomial of degree n + 1 that vanishes at both ends, and a series
// grows by adding functions (its factor can only fall). phi_i has the parity
// of i + 1 about the side's centre.
#pragma once

#include <vector>

namespace quarven {

struct EdgeFreeBasis {
  int count = 0;
  // x[p][q][i * count + k] = the integral over -1..1 of phi_i^(p) phi_k^(q)
  // (derivatives p, q = 0, 1, 2), i and k counted from 0 for phi_1.
  std::vector<double> x[3][3];
  // sine[i * count + (m - 1)] = the integral over -1..1 of phi_i(xi)
  // sin(m pi (xi + 1) / 2), m = 1..count: the function's share of the m-th
  // half-wave sine.
  std::vector<double> sine;
};

// The integrals of the first `count` functions, by Gauss-Legendre
// quadrature (exact for the products of polynomials).
EdgeFreeBasis edge_free_basis(int count);

}  // namespace quarven
