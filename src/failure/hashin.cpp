// Hashin criterion in its plane-stress form with four modes (Hashin 1980),
// each active where its sign condition holds at the total stress r + t * s:
//   fibre tension      (s1 > 0):  (s1/Xt)^2 + (t12/S)^2
//   fibre compression  (s1 < 0):  (s1/Xc)^2
//   matrix tension     (s2 >= 0): (s2/Yt)^2 + (t12/S)^2
//   matrix compression (s2 < 0):  (s2/(2 ST))^2 + ((Yc/(2 ST))^2 - 1) s2/Yc + (t12/S)^2
// Along the load each measure is a quadratic in t inside the interval of t
// where its sign condition holds; the face fails at the smallest t where an
// active measure reaches 1.
#include <cmath>
#include <limits>

#include "failure/criteria.h"
#include "failure/failure_record.h"
#include "failure/modes_at_rest.h"

namespace quarven {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A measure minus 1 as a function of the load factor: a t^2 + b t + c.
struct Quadratic {
  double a = 0;
  double b = 0;
  double c = -1;

  // Adds (p + t q)^2.
  void add_square(double p, double q) {
    a += q * q;
    b += 2 * p * q;
    c += p * p;
  }
  // Adds k (p + t q).
  void add_linear(double k, double p, double q) {
    b += k * q;
    c += k * p;
  }
  double at(double t) const { return (a * t + b) * t + c; }
};

// The interval of load factors t >= 0 over which r + t * s keeps a sign.
struct Interval {
  double low = 0;
  double high = kInfinity;
  bool empty = false;
};

// Where r + t * s > 0 (positive) or < 0 (negative); with or_zero, where it is
// >= 0 (or <= 0). The end where the stress changes sign is included either
// way: there the stress is zero, the measure continuous, and just past it
// the mode may already stand above 1.
Interval sign_interval(double r, double s, bool positive, bool or_zero) {
  if (!positive) {
    r = -r;
    s = -s;
  }
  Interval i;
  if (s == 0) {
    i.empty = !(r > 0 || (or_zero && r == 0));
  } else if (s > 0) {
    i.low = r >= 0 ? 0.0 : -r / s;
  } else {
    i.high = -r / s;
    i.empty = r < 0 || (r == 0 && !or_zero);
  }
  return i;
}

// The smallest t in the interval at which the measure reaches 1, if any.
bool first_reach(const Quadratic& q, const Interval& interval, double& factor) {
  if (interval.empty) return false;
  if (q.at(interval.low) >= 0) {
    factor = interval.low;
    return true;
  }
  // Below 1 at the low end: the first crossing is the smallest root above it.
  double roots[2];
  int count = 0;
  if (q.a == 0) {
    if (q.b == 0) return false;
    roots[count++] = -q.c / q.b;
  } else {
    const double d = q.b * q.b - 4 * q.a * q.c;
    if (d < 0) return false;
    // The root formula without cancellation.
    const double h = -0.5 * (q.b + std::copysign(std::sqrt(d), q.b));
    roots[count++] = h / q.a;
    if (h != 0) roots[count++] = q.c / h;
  }
  bool found = false;
  for (int k = 0; k < count; ++k) {
    if (roots[k] > interval.low && roots[k] <= interval.high && (!found || roots[k] < factor)) {
      factor = roots[k];
      found = true;
    }
  }
  return found;
}

// The four measures of a face with residual stress r and load stress s, in
// the order that names the first on a tie, and their modes.
constexpr int kModes[4] = {FIBER_TENSION, FIBER_COMPRESSION, MATRIX_TENSION, MATRIX_COMPRESSION};

struct FaceMeasures {
  Quadratic measures[4];
  bool active_at_rest[4] = {};  // the modes whose sign condition holds at t = 0
};

FaceMeasures face_measures(const LaminateProblem& problem, int ply, int face) {
  const int material = problem.plies(ply).material;
  const MaterialStrength& strength = problem.strengths(material);
  const float given_st = parameters_of_material(problem, material).transverse_shear_strength;
  const double xt = strength.sig11_tension;
  const double xc = strength.sig11_compression;
  const double yt = strength.sig22_tension;
  const double yc = strength.sig22_compression;
  const double shear = strength.sig12_shear;
  const double st = given_st > 0.0f ? double(given_st) : yc / 2;
  const double compression_term = (yc / (2 * st)) * (yc / (2 * st)) - 1;
  const double r1 = problem.residual_stress_12(1, ply, face);
  const double r2 = problem.residual_stress_12(2, ply, face);
  const double r6 = problem.residual_stress_12(3, ply, face);
  const double s1 = problem.ply_stress_12(1, ply, face);
  const double s2 = problem.ply_stress_12(2, ply, face);
  const double s6 = problem.ply_stress_12(3, ply, face);
  FaceMeasures f;
  Quadratic* m = f.measures;
  m[0].add_square(r1 / xt, s1 / xt);
  m[0].add_square(r6 / shear, s6 / shear);
  m[1].add_square(r1 / xc, s1 / xc);
  m[2].add_square(r2 / yt, s2 / yt);
  m[2].add_square(r6 / shear, s6 / shear);
  m[3].add_square(r2 / (2 * st), s2 / (2 * st));
  m[3].add_linear(compression_term, r2 / yc, s2 / yc);
  m[3].add_square(r6 / shear, s6 / shear);
  f.active_at_rest[0] = r1 > 0;
  f.active_at_rest[1] = r1 < 0;
  f.active_at_rest[2] = r2 >= 0;
  f.active_at_rest[3] = r2 < 0;
  return f;
}

}  // namespace

int hashin_mode_at_rest(const LaminateProblem& problem, int ply, int face) {
  const FaceMeasures f = face_measures(problem, ply, face);
  for (int k = 0; k < 4; ++k) {
    if (f.active_at_rest[k] && f.measures[k].c >= 0) return kModes[k];
  }
  return 0;
}

void apply_hashin_criterion(LaminateProblem& problem) {
  problem.load_factor = INITIAL_LOAD_FACTOR;
  for (int ply = 1; ply <= problem.ply_count; ++ply) {
    for (int face = 1; face <= FACES; ++face) {
      const double r1 = problem.residual_stress_12(1, ply, face);
      const double r2 = problem.residual_stress_12(2, ply, face);
      const double s1 = problem.ply_stress_12(1, ply, face);
      const double s2 = problem.ply_stress_12(2, ply, face);
      const FaceMeasures f = face_measures(problem, ply, face);
      const Quadratic* measures = f.measures;
      const Interval intervals[4] = {
          sign_interval(r1, s1, true, false), sign_interval(r1, s1, false, false),
          sign_interval(r2, s2, true, true), sign_interval(r2, s2, false, false)};

      // The modes active under the residual stresses alone: at or above 1,
      // the ply fails before any load.
      for (int k = 0; k < 4; ++k) {
        if (f.active_at_rest[k] && measures[k].c >= 0) {
          record_failure_without_load(problem, ply, face);
          return;
        }
      }

      bool found = false;
      double factor = 0;
      int mode = 0;
      for (int k = 0; k < 4; ++k) {
        double t = 0;
        if (first_reach(measures[k], intervals[k], t) && (!found || t < factor)) {
          found = true;
          factor = t;
          mode = kModes[k];
        }
      }
      if (found) record_candidate(problem, ply, face, static_cast<float>(factor), mode);
    }
  }
}

}  // namespace quarven
