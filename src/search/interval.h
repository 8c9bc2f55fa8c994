// Intervals of doubles that enclose what a single-precision computation can
// give. Each operation works out its two ends in double and steps each one
// double outwards, so the result holds the exact result for every pair of
// operands in the operands' intervals, and also the double the processor
// rounds it to (rounding to nearest is monotone: the rounded results of the
// operands' values lie between the rounded results at the ends). A value
// stored as a float is widened to the floats around its interval: rounding
// to float is monotone too. An operation that meets an undefined value
// (infinity times zero, a division by an interval holding zero) gives the
// whole line, which bounds nothing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace quarven::search {

struct Interval {
  double lo = 0;
  double hi = 0;
};

inline constexpr double kInf = std::numeric_limits<double>::infinity();

inline Interval point(double x) {
  return {x, x};
}
inline Interval whole_line() {
  return {-kInf, kInf};
}
inline bool is_whole_or_nan(const Interval& x) {
  return std::isnan(x.lo) || std::isnan(x.hi);
}

// The next double above x (x itself when +infinity), bit by bit: finite
// doubles of one sign are ordered as their bit patterns.
inline double next_up(double x) {
  if (!(x < kInf)) return x;
  if (x == 0) return std::numeric_limits<double>::denorm_min();
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits = x > 0 ? bits + 1 : bits - 1;
  std::memcpy(&x, &bits, sizeof bits);
  return x;
}
inline double next_down(double x) {
  return -next_up(-x);
}

// The ends of an exact result stepped one double outwards; undefined ends
// give the whole line.
inline Interval outward(double lo, double hi) {
  if (std::isnan(lo) || std::isnan(hi)) return whole_line();
  return {next_down(lo), next_up(hi)};
}

inline Interval hull(const Interval& a, const Interval& b) {
  return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

inline Interval operator+(const Interval& a, const Interval& b) {
  return outward(a.lo + b.lo, a.hi + b.hi);
}
inline Interval operator-(const Interval& a, const Interval& b) {
  return outward(a.lo - b.hi, a.hi - b.lo);
}
inline Interval operator-(const Interval& a) {
  return {-a.hi, -a.lo};
}
inline Interval operator*(const Interval& a, const Interval& b) {
  const double p[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
  for (double v : p) {
    if (std::isnan(v)) return whole_line();
  }
  return outward(std::min({p[0], p[1], p[2], p[3]}), std::max({p[0], p[1], p[2], p[3]}));
}
inline Interval operator/(const Interval& a, const Interval& b) {
  if (!(b.lo > 0) && !(b.hi < 0)) return whole_line();
  const double q[4] = {a.lo / b.lo, a.lo / b.hi, a.hi / b.lo, a.hi / b.hi};
  for (double v : q) {
    if (std::isnan(v)) return whole_line();
  }
  return outward(std::min({q[0], q[1], q[2], q[3]}), std::max({q[0], q[1], q[2], q[3]}));
}
// x * x, tighter than the product of two independent factors.
inline Interval square(const Interval& a) {
  const double l = a.lo * a.lo;
  const double h = a.hi * a.hi;
  if (a.lo <= 0 && a.hi >= 0) return outward(0, std::max(l, h));
  return outward(std::min(l, h), std::max(l, h));
}
// The square root of the part of the interval at or above zero (where the
// computation takes a root at all).
inline Interval root(const Interval& a) {
  if (std::isnan(a.lo) || std::isnan(a.hi)) return whole_line();
  return outward(std::sqrt(std::max(a.lo, 0.0)), std::sqrt(std::max(a.hi, 0.0)));
}

// The largest float at most x, the smallest at least x: x rounded to the
// nearest float, stepped one float when it went past x (finite floats of
// one sign are ordered as their bit patterns).
inline float float_step(float f, bool up) {
  if (std::isinf(f) && (f > 0) == up) return f;
  if (f == 0) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    return up ? tiny : -tiny;
  }
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  bits = (f > 0) == up ? bits + 1 : bits - 1;
  std::memcpy(&f, &bits, sizeof bits);
  return f;
}
inline double float_below(double x) {
  const float f = static_cast<float>(x);
  return double(f) > x ? float_step(f, false) : f;
}
inline double float_above(double x) {
  const float f = static_cast<float>(x);
  return double(f) < x ? float_step(f, true) : f;
}

// Every float a value of the interval can be stored as.
inline Interval stored(const Interval& a) {
  if (std::isnan(a.lo) || std::isnan(a.hi)) return whole_line();
  return {float_below(a.lo), float_above(a.hi)};
}

}  // namespace quarven::search
