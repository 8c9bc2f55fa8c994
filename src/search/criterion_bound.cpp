#include "search/criterion_bound.h"

#include "failure/criteria.h"

namespace quarven::search {

namespace {

constexpr double kMinusInf = -kInf;

// Maximum stress: each component against its strength, the ratio
// (T - r) / s under a tensile load stress, (C + r) / -s under a compressive.
double max_stress_upper(const MaterialStrength& strength, const FaceStressBox& x) {
  const double tension[3] = {strength.sig11_tension, strength.sig22_tension, strength.sig12_shear};
  const double compression[3] = {strength.sig11_compression, strength.sig22_compression,
                                 strength.sig12_shear};
  // The residual stresses surely beyond a strength: the face fails without load.
  if (x.r[0].lo > tension[0] || x.r[0].hi < -compression[0] || x.r[1].lo > tension[1] ||
      x.r[1].hi < -compression[1] || x.r[2].lo > tension[2] || x.r[2].hi < -tension[2]) {
    return kMinusInf;
  }
  double upper = kInf;
  for (int c = 0; c < 3; ++c) {
    const Interval& s = x.s[c];
    const Interval& r = x.r[c];
    if (s.lo > 0) {
      upper = std::min(upper, stored((point(tension[c]) - r) / s).hi);
    } else if (s.hi < 0) {
      upper = std::min(upper, stored((point(compression[c]) + r) / -s).hi);
    }
  }
  return upper;
}

// Maximum strain: the strains of the stresses through the ply's compliance,
// each against its allowable.
double max_strain_upper(const Material& m, const MaterialStrength& strength,
                        const CriterionParameters& p, const FaceStressBox& x) {
  const Interval e11 = point(m.e11);
  const Interval e22 = point(m.e22);
  const Interval nu12 = point(m.nu12);
  const Interval g12 = point(m.g12);
  auto strain = [&](const Interval(&s)[3], Interval(&e)[3]) {
    e[0] = s[0] / e11 - nu12 * s[1] / e11;
    e[1] = -nu12 * s[0] / e11 + s[1] / e22;
    e[2] = s[2] / g12;
  };
  auto pick = [](float given, double value, double modulus) {
    return given > 0.0f ? double(given) : value / modulus;
  };
  const double tension[3] = {pick(p.eps1_tension, strength.sig11_tension, m.e11),
                             pick(p.eps2_tension, strength.sig22_tension, m.e22),
                             pick(p.gamma12, strength.sig12_shear, m.g12)};
  const double compression[3] = {pick(p.eps1_compression, strength.sig11_compression, m.e11),
                                 pick(p.eps2_compression, strength.sig22_compression, m.e22),
                                 pick(p.gamma12, strength.sig12_shear, m.g12)};
  Interval r[3], s[3];
  strain(x.r, r);
  strain(x.s, s);
  for (int c = 0; c < 3; ++c) {
    if (r[c].lo >= tension[c] || r[c].hi <= -compression[c]) return kMinusInf;
  }
  double upper = kInf;
  for (int c = 0; c < 3; ++c) {
    if (s[c].lo > 0) {
      upper = std::min(upper, stored((point(tension[c]) - r[c]) / s[c]).hi);
    } else if (s[c].hi < 0) {
      upper = std::min(upper, stored((point(compression[c]) + r[c]) / -s[c]).hi);
    }
  }
  return upper;
}

// Tsai-Wu: the larger root of A t^2 + B t + C = 0.
double tsai_wu_upper(const MaterialStrength& strength, float f12_star, const FaceStressBox& x) {
  const TsaiWuCoefficients f = tsai_wu_coefficients(strength, f12_star);
  const Interval f1 = point(f.f1), f2 = point(f.f2), f11 = point(f.f11), f22 = point(f.f22),
                 f66 = point(f.f66), f12 = point(f.f12), two = point(2);
  const Interval &s1 = x.s[0], &s2 = x.s[1], &s6 = x.s[2];
  const Interval &r1 = x.r[0], &r2 = x.r[1], &r6 = x.r[2];
  const Interval c = stored(f1 * r1 + f2 * r2 + f11 * square(r1) + f22 * square(r2) +
                            f66 * square(r6) + two * f12 * r1 * r2 - point(1));
  if (c.lo > 0) return kMinusInf;
  const Interval a =
      stored(f11 * square(s1) + f22 * square(s2) + f66 * square(s6) + two * f12 * s1 * s2);
  // A may vanish (the face then gives no factor).
  if (!(a.lo > 0) && !(a.hi < 0)) return kInf;
  const Interval b = stored(f1 * s1 + f2 * s2 + two * f11 * r1 * s1 + two * f22 * r2 * s2 +
                            two * f66 * r6 * s6 + two * f12 * (r1 * s2 + r2 * s1));
  const Interval d = stored(square(b) - point(4) * a * c);
  // A negative discriminant fails the face without load: only the rest can
  // give a factor.
  if (d.hi < 0) return kMinusInf;
  const Interval t = stored((-b + stored(root(d))) / (two * a));
  return t.hi;
}

// Tsai-Hill: the smallest root at or above zero, with the strengths on the
// side each load stress drives the face to.
double tsai_hill_upper(const MaterialStrength& strength, const FaceStressBox& x) {
  const Interval &s1 = x.s[0], &s2 = x.s[1], &s6 = x.s[2];
  const Interval &r1 = x.r[0], &r2 = x.r[1], &r6 = x.r[2];
  auto side = [](const Interval& s, double compression, double tension) {
    if (s.hi < 0) return point(compression);
    if (s.lo >= 0) return point(tension);
    return hull(point(compression), point(tension));
  };
  const Interval xs = side(s1, strength.sig11_compression, strength.sig11_tension);
  const Interval ys = side(s2, strength.sig22_compression, strength.sig22_tension);
  const Interval ss0 = point(strength.sig12_shear);
  const Interval xx = xs * xs;
  const Interval yy = ys * ys;
  const Interval ss = ss0 * ss0;
  const Interval two = point(2);
  const Interval c =
      stored((square(r1) - r1 * r2) / xx + square(r2) / yy + square(r6) / ss - point(1));
  if (c.lo > 0) return kMinusInf;
  const Interval a = stored(square(s1) / xx - (s1 * s2) / xx + square(s2) / yy + square(s6) / ss);
  if (!(a.lo > 0) && !(a.hi < 0)) return kInf;
  const Interval b =
      stored((two * r1 * s1 - r1 * s2 - r2 * s1) / xx + two * r2 * s2 / yy + two * r6 * s6 / ss);
  const Interval d = stored(square(b) - point(4) * a * c);
  if (d.hi < 0) return kMinusInf;
  const Interval root_d = stored(root(d));
  const Interval plus = stored((-b + root_d) / (two * a));
  const Interval minus = stored((-b - root_d) / (two * a));
  // The face keeps the smallest root at or above zero: at most a root that
  // is surely there.
  if (plus.lo >= 0) return minus.lo >= 0 ? std::min(plus.hi, minus.hi) : plus.hi;
  if (minus.lo >= 0) return minus.hi;
  return kInf;
}

// Hashin: each of the four modes is a quadratic q(t) = a t^2 + b t + c
// of the load factor (the measure less 1), active where its stress keeps
// its sign; the face keeps the smallest t at which an active mode reaches
// 1. A mode says something only where its load stress surely drives the
// face into it (its sign interval then runs from `low` to infinity): its
// factor is `low` when q(low) >= 0, otherwise the smallest root above
// `low`. The face's factor is at most that of any mode surely found.
struct QuadraticBox {
  Interval a = point(0);
  Interval b = point(0);
  Interval c = point(-1);
  void add_square(const Interval& p, const Interval& q) {
    a = a + square(q);
    b = b + point(2) * p * q;
    c = c + square(p);
  }
  void add_linear(const Interval& k, const Interval& p, const Interval& q) {
    b = b + k * q;
    c = c + k * p;
  }
};

// An upper bound of the factor of one mode whose stress r + t s (after the
// sign of a negative mode is turned) is surely positive for every large t:
// a load stress surely above zero, or at least zero with a residual stress
// surely positive (at or above zero for the mode that takes zero,
// `or_zero`). +infinity when the mode may give none.
double hashin_mode_upper(const QuadraticBox& q, const Interval& r, const Interval& s,
                         bool or_zero) {
  const bool driven = s.lo > 0 || (s.lo >= 0 && (r.lo > 0 || (or_zero && r.lo >= 0)));
  if (!driven || !(q.a.lo > 0)) return kInf;
  // Where the stress turns to the mode's sign: 0 when it already has it.
  Interval low = point(0);
  if (r.hi < 0) {
    low = -r / s;
  } else if (r.lo < 0) {
    low = hull(point(0), -Interval{r.lo, 0} / s);
  }
  const bool at_zero = low.lo == 0 && low.hi == 0;
  const Interval at_low = at_zero ? q.c : (q.a * low + q.b) * low + q.c;
  double upper = at_low.lo >= 0 ? low.hi : kInf;
  // The roots, by the formula without cancellation, where the discriminant
  // is surely not negative; a root surely above `low` is surely found.
  const Interval d = square(q.b) - point(4) * q.a * q.c;
  if (d.lo < 0) return upper;
  const Interval root_d = root(d);
  // h = -(b + sign(b) sqrt(d)) / 2 with the roots h / a and c / h, for b of
  // each sign it may have (b is never -0: its sums start at +0): a root
  // surely above `low` is surely found, and the factor is at most it.
  auto roots_upper = [&](const Interval& b, double sign) {
    const Interval h = point(-0.5) * (b + point(sign) * root_d);
    double found = kInf;
    for (const Interval& t : {h / q.a, q.c / h}) {
      if (t.lo > low.hi) found = std::min(found, t.hi);
    }
    return found;
  };
  double from_roots = -kInf;
  if (q.b.hi >= 0)
    from_roots = std::max(from_roots, roots_upper({std::max(q.b.lo, 0.0), q.b.hi}, 1));
  if (q.b.lo < 0)
    from_roots = std::max(from_roots, roots_upper({q.b.lo, std::min(q.b.hi, -0.0)}, -1));
  upper = std::min(upper, from_roots);
  return upper;
}

double hashin_upper(const MaterialStrength& strength, float given_st, const FaceStressBox& x) {
  const Interval xt = point(strength.sig11_tension);
  const Interval xc = point(strength.sig11_compression);
  const Interval yt = point(strength.sig22_tension);
  const Interval yc = point(strength.sig22_compression);
  const Interval shear = point(strength.sig12_shear);
  const Interval st =
      point(given_st > 0.0f ? double(given_st) : double(strength.sig22_compression) / 2);
  const Interval two_st = point(2) * st;
  const Interval compression_term = square(yc / two_st) - point(1);
  const Interval &r1 = x.r[0], &r2 = x.r[1], &r6 = x.r[2];
  const Interval &s1 = x.s[0], &s2 = x.s[1], &s6 = x.s[2];
  QuadraticBox m[4];
  m[0].add_square(r1 / xt, s1 / xt);
  m[0].add_square(r6 / shear, s6 / shear);
  m[1].add_square(r1 / xc, s1 / xc);
  m[2].add_square(r2 / yt, s2 / yt);
  m[2].add_square(r6 / shear, s6 / shear);
  m[3].add_square(r2 / two_st, s2 / two_st);
  m[3].add_linear(compression_term, r2 / yc, s2 / yc);
  m[3].add_square(r6 / shear, s6 / shear);
  // A mode surely active at rest and surely at or above 1 there: the face
  // fails without load.
  const bool surely_at_rest[4] = {r1.lo > 0, r1.hi < 0, r2.lo >= 0, r2.hi < 0};
  for (int k = 0; k < 4; ++k) {
    if (surely_at_rest[k] && m[k].c.lo >= 0) return kMinusInf;
  }
  const double upper =
      std::min({hashin_mode_upper(m[0], r1, s1, false), hashin_mode_upper(m[1], -r1, -s1, false),
                hashin_mode_upper(m[2], r2, s2, true), hashin_mode_upper(m[3], -r2, -s2, false)});
  return std::isfinite(upper) ? stored(point(upper)).hi : upper;
}

}  // namespace

double face_factor_upper(const LaminateProblem& record, int criterion, int material,
                         const FaceStressBox& box) {
  const MaterialStrength& strength = record.strengths(material);
  switch (criterion) {
    case MAXIMUM_STRESS:
      return max_stress_upper(strength, box);
    case TSAI_HILL:
      return tsai_hill_upper(strength, box);
    case MAXIMUM_STRAIN:
      return max_strain_upper(record.materials(material), strength,
                              parameters_of_material(record, material), box);
    case HASHIN:
      return hashin_upper(strength,
                          parameters_of_material(record, material).transverse_shear_strength, box);
    case PUCK:
      return kInf;
    default:
      return tsai_wu_upper(strength, parameters_of_material(record, material).tsai_wu_f12, box);
  }
}

}  // namespace quarven::search
