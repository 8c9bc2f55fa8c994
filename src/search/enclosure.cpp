#include "search/enclosure.h"

#include "failure/criteria.h"
#include "mechanics/laminate_sums.h"
#include "search/criterion_bound.h"

namespace quarven::search {

namespace {

size_t change_count(const Context& c) {
  return c.temperature_changes.size() + c.moisture_changes.size();
}

// The library's stiffness terms of one ply of a kind over its span, per
// entry (see membrane_entry), each a double as the library computes it.
void ply_terms(const Kind& kind, const PlySpan& span, std::vector<double>& out) {
  out.assign(static_cast<size_t>(kStiffnessEntries), 0.0);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const float q = kind.qbar[i][j];
      out[static_cast<size_t>(3 * i + j)] = span.first * q;
      out[static_cast<size_t>(9 + 3 * i + j)] = span.second * q;
      out[static_cast<size_t>(18 + 3 * i + j)] = span.third * q;
    }
  }
}

// The relative rounding bound gamma_steps of a running sum, rounded up.
double gamma(int steps) {
  const Interval nu = point(double(steps)) * point(0x1p-24 + 0x1p-52);
  return (nu / (point(1) - nu)).hi;
}

}  // namespace

PairTerms::PairTerms(const Context& c, int n)
    : n_(n),
      length_(n / 2),
      kinds_(c.kinds.size()),
      entries_(kStiffnessEntries + 6 * static_cast<int>(change_count(c))) {
  const std::vector<float>& z = c.z[static_cast<size_t>(n)];
  const size_t changes = change_count(c);
  value_.assign(static_cast<size_t>(length_) * kinds_ * static_cast<size_t>(entries_), point(0));
  magnitude_.assign(value_.size(), 0.0);
  std::vector<double> low, high;
  for (int p = 1; p <= length_; ++p) {
    const int mirror = n + 1 - p;
    const PlySpan below = ply_span(z[static_cast<size_t>(p - 1)], z[static_cast<size_t>(p)]);
    const PlySpan above =
        ply_span(z[static_cast<size_t>(mirror - 1)], z[static_cast<size_t>(mirror)]);
    for (size_t k = 0; k < kinds_; ++k) {
      const Kind& kind = c.kinds[k];
      ply_terms(kind, below, low);
      ply_terms(kind, above, high);
      Interval* v = &value_[index(p, static_cast<int>(k))];
      double* m = &magnitude_[index(p, static_cast<int>(k))];
      for (int e = 0; e < kStiffnessEntries; ++e) {
        const size_t i = static_cast<size_t>(e);
        v[e] = point(low[i]) + point(high[i]);
        m[e] = (point(std::fabs(low[i])) + point(std::fabs(high[i]))).hi;
      }
      // The expansion resultants: three terms of each row per ply, added one
      // by one to the row's sum.
      for (size_t e = 0; e < changes; ++e) {
        for (const PlySpan* span : {&below, &above}) {
          const PlyExpansionTerms terms = ply_expansion_terms(kind.expansion[e], *span);
          for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
              const int force = kStiffnessEntries + 6 * static_cast<int>(e) + i - 1;
              const int moment = force + 3;
              v[force] = v[force] + point(terms.force(i, j));
              m[force] = (point(m[force]) + point(std::fabs(terms.force(i, j)))).hi;
              v[moment] = v[moment] + point(terms.moment(i, j));
              m[moment] = (point(m[moment]) + point(std::fabs(terms.moment(i, j)))).hi;
            }
          }
        }
      }
    }
  }
}

AnalysisBox analysis_box(const Context& c, int n, const TermSums& sums) {
  AnalysisBox box;
  const double stiffness_gamma = gamma(n);
  const double expansion_gamma = gamma(3 * n);
  auto stored_sum = [&](int e) {
    const size_t i = static_cast<size_t>(e);
    const double g = e < kStiffnessEntries ? stiffness_gamma : expansion_gamma;
    const double error = (point(g) * point(sums.magnitude[i])).hi;
    const Interval exact = sums.value[i];
    return stored(
        Interval{(point(exact.lo) - point(error)).lo, (point(exact.hi) + point(error)).hi});
  };
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const Interval b = stored(stored_sum(9 + 3 * i + j) / point(2));
      const Interval d = stored(stored_sum(18 + 3 * i + j) / point(3));
      box.abd[i][j] = stored_sum(3 * i + j);
      box.abd[i][j + 3] = b;
      box.abd[i + 3][j] = b;
      box.abd[i + 3][j + 3] = d;
    }
  }
  box.expansion.resize(change_count(c));
  for (size_t e = 0; e < box.expansion.size(); ++e) {
    for (int r = 0; r < 6; ++r) {
      box.expansion[e][static_cast<size_t>(r)] =
          stored_sum(kStiffnessEntries + 6 * static_cast<int>(e) + r);
    }
  }

  // The library's Gauss-Jordan steps without row exchanges on
  // [ABD | identity], each value stored as a float.
  Interval w[6][12];
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) w[i][j] = box.abd[i][j];
    for (int j = 6; j < 12; ++j) w[i][j] = point(j == 6 + i ? 1 : 0);
  }
  for (int i = 0; i < 6; ++i) {
    const Interval p = w[i][i];
    if (!(p.lo > 0) && !(p.hi < 0)) return box;
    for (int j = i + 1; j < 12; ++j) w[i][j] = stored(w[i][j] / p);
    for (int r = 0; r < 6; ++r) {
      if (r == i) continue;
      const Interval f = w[r][i];
      for (int j = i + 1; j < 12; ++j) {
        // A zero of the pivot row (the identity's) leaves the stored value
        // as it is: f times zero is zero for a finite f.
        if (w[i][j].lo == 0 && w[i][j].hi == 0 && std::isfinite(f.lo) && std::isfinite(f.hi)) {
          continue;
        }
        w[r][j] = stored(w[r][j] - f * w[i][j]);
      }
    }
  }
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      box.inverse[i][j] = w[i][6 + j];
      if (is_whole_or_nan(box.inverse[i][j])) return box;
    }
  }
  box.invertible = true;
  return box;
}

namespace {

// The mid-plane strains and curvatures of loads (in double) by the stored
// inverse, each a running single-precision sum.
void midplane(const AnalysisBox& box, const Interval (&loads)[6], Interval (&strains)[6]) {
  for (int i = 0; i < 6; ++i) {
    Interval sum = point(0);
    for (int j = 0; j < 6; ++j) sum = stored(sum + loads[j] * box.inverse[i][j]);
    strains[i] = sum;
  }
}

// A ply's stresses in its axes at a face at z from the mid-plane strains,
// with the free strains of the changes.
void face_stresses(const Kind& kind, const Interval& z, const Interval (&midplane)[6],
                   float delta_temperature, float delta_moisture, Interval (&out)[3]) {
  Interval mechanical[3];
  for (int j = 0; j < 3; ++j) {
    const Interval strain = stored(z * midplane[j + 3] + midplane[j]);
    const double thermal = double(delta_temperature) * kind.alpha[j];
    const double moist = double(delta_moisture) * kind.beta[j];
    mechanical[j] = strain - point(thermal) - point(moist);
  }
  Interval xy[3];
  for (int c = 0; c < 3; ++c) {
    Interval sum = point(0);
    for (int j = 0; j < 3; ++j) sum = stored(sum + mechanical[j] * point(kind.qbar[c][j]));
    xy[c] = sum;
  }
  const PlyRotation& r = kind.rotation;
  const Interval c2 = point(r.c2);
  const Interval s2 = point(r.s2);
  const Interval two_sc = point(2.0 * r.s * r.c);
  const Interval sc = point(double(r.s) * r.c);
  const Interval c2_minus_s2 = point(double(r.c2) - r.s2);
  out[0] = stored(c2 * xy[0] + s2 * xy[1] + two_sc * xy[2]);
  out[1] = stored(s2 * xy[0] + c2 * xy[1] - two_sc * xy[2]);
  out[2] = stored(sc * (xy[1] - xy[0]) + c2_minus_s2 * xy[2]);
}

}  // namespace

double case_key_upper(const Context& c, LaminateProblem& record, const AnalysisBox& box,
                      int case_index, const std::vector<FaceBox>& faces) {
  if (!box.invertible) return kInf;
  const LoadCase& lc = c.cases[static_cast<size_t>(case_index)];
  const size_t t = static_cast<size_t>(c.temperature_of[static_cast<size_t>(case_index)]);
  const size_t m = static_cast<size_t>(c.moisture_of[static_cast<size_t>(case_index)]);
  const auto& thermal = box.expansion[t];
  const auto& moisture = box.expansion[c.temperature_changes.size() + m];
  const float delta_temperature = c.temperature_changes[t];
  const float delta_moisture = c.moisture_changes[m];
  // The residual state (no mechanical load), then the load alone (no change).
  Interval loads[6], residual[6], load[6];
  for (int j = 0; j < 6; ++j) {
    loads[j] = point(0) + thermal[static_cast<size_t>(j)] + moisture[static_cast<size_t>(j)];
  }
  midplane(box, loads, residual);
  for (int j = 0; j < 6; ++j) loads[j] = point(lc.loads(j + 1));
  midplane(box, loads, load);
  record.criterion = lc.criterion;
  record.criterion_parameters = lc.criterion_parameters;
  double upper = kInf;
  for (const FaceBox& f : faces) {
    const Kind& kind = c.kinds[static_cast<size_t>(f.kind)];
    FaceStressBox stresses;
    face_stresses(kind, f.z, residual, delta_temperature, delta_moisture, stresses.r);
    face_stresses(kind, f.z, load, 0.0f, 0.0f, stresses.s);
    upper = std::min(upper, face_factor_upper(record, lc.criterion, kind.ply.material, stresses));
  }
  // A factor at or above the criterion's start is never kept: no failure.
  return upper < INITIAL_LOAD_FACTOR ? upper : kInf;
}

std::vector<Interval> pair_weights(const Context& c, int n) {
  const std::vector<float>& z = c.z[static_cast<size_t>(n)];
  std::vector<Interval> w;
  for (int p = 1; p <= n / 2; ++p) {
    const int mirror = n + 1 - p;
    const double below = ply_span(z[static_cast<size_t>(p - 1)], z[static_cast<size_t>(p)]).third;
    const double above =
        ply_span(z[static_cast<size_t>(mirror - 1)], z[static_cast<size_t>(mirror)]).third;
    w.push_back(point(below) + point(above));
  }
  return w;
}

namespace {

// One part of the bending weights with its enclosure.
struct Part {
  BendingWeights weights;
  AnalysisBox box;
  double bound;  // of its stacks' keys
};

// Each weight within the total less the others' ranges: false when no
// stack has weights in the ranges.
bool narrowed(BendingWeights& w) {
  const size_t kinds = w.of_kind.size();
  for (int round = 0; round < 2; ++round) {
    for (size_t k = 0; k < kinds; ++k) {
      if (w.of_kind[k].lo > w.of_kind[k].hi) continue;
      Interval others = point(0);
      for (size_t j = 0; j < kinds; ++j) {
        if (j != k && w.of_kind[j].lo <= w.of_kind[j].hi) others = others + w.of_kind[j];
      }
      const Interval rest = w.total - others;
      w.of_kind[k].lo = std::max(w.of_kind[k].lo, rest.lo);
      w.of_kind[k].hi = std::min(w.of_kind[k].hi, rest.hi);
      if (w.of_kind[k].lo > w.of_kind[k].hi) return false;
    }
  }
  return true;
}

AnalysisBox part_box(const Context& c, int n, const TermSums& base, const BendingWeights& w) {
  TermSums sums = base;
  const Interval spread = point(1) + point(0x1p-52) * Interval{-1, 1};
  for (size_t k = 0; k < w.of_kind.size(); ++k) {
    if (w.of_kind[k].lo > w.of_kind[k].hi) continue;
    const Interval weight = w.of_kind[k] * spread;
    const Kind& kind = c.kinds[k];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        const Interval q = point(kind.qbar[i][j]);
        sums.add(18 + 3 * i + j, weight * q, (point(weight.hi) * point(std::fabs(q.lo))).hi);
      }
    }
  }
  return analysis_box(c, n, sums);
}

// The halving stops when the largest bound has not fallen by kProgress of
// itself over kPatience halvings in a row.
constexpr double kProgress = 1e-5;
constexpr int kPatience = 3;

}  // namespace

double split_key_upper(const Context& c, LaminateProblem& record, int n, const TermSums& base,
                       const BendingWeights& weights, const std::vector<int>& cases,
                       const std::vector<FaceBox>& faces, int budget) {
  auto bound_of = [&](Part& p) {
    p.box = part_box(c, n, base, p.weights);
    p.bound = kInf;
    if (!p.box.invertible) return;
    for (int i : cases) {
      p.bound = std::min(p.bound, case_key_upper(c, record, p.box, i, faces));
      if (p.bound == -kInf) break;
    }
  };
  std::vector<Part> parts;
  Part first{weights, {}, 0};
  if (!narrowed(first.weights)) return -kInf;
  bound_of(first);
  parts.push_back(std::move(first));
  // The part of the largest bound is halved, along its widest range, while
  // parts are left and the largest bound still falls.
  double best = kInf;
  int still = 0;
  while (static_cast<int>(parts.size()) < budget) {
    size_t top = 0;
    for (size_t i = 1; i < parts.size(); ++i) {
      if (parts[i].bound > parts[top].bound) top = i;
    }
    const double largest = parts[top].bound;
    if (largest == -kInf) break;
    if (std::isfinite(largest)) {
      still = largest < best * (1 - kProgress) ? 0 : still + 1;
      best = std::min(best, largest);
      if (still >= kPatience) break;
    }
    const BendingWeights w = parts[top].weights;
    size_t widest = w.of_kind.size();
    double width = 1e-9 * w.total.hi;
    for (size_t k = 0; k < w.of_kind.size(); ++k) {
      const double here = w.of_kind[k].hi - w.of_kind[k].lo;
      if (here > width) {
        width = here;
        widest = k;
      }
    }
    if (widest == w.of_kind.size()) break;
    parts.erase(parts.begin() + static_cast<long>(top));
    const double middle = w.of_kind[widest].lo + width / 2;
    for (int half = 0; half < 2; ++half) {
      Part p{w, {}, 0};
      (half == 0 ? p.weights.of_kind[widest].hi : p.weights.of_kind[widest].lo) = middle;
      if (!narrowed(p.weights)) continue;
      bound_of(p);
      parts.push_back(std::move(p));
    }
  }
  double upper = -kInf;
  for (const Part& p : parts) upper = std::max(upper, p.bound);
  return upper;
}

}  // namespace quarven::search
