// The steps of one ply's stresses at both faces (lane 0 face 1, lane 1
// face 2), for the stress analysis and for analyses that put several stress
// states of a ply through them together: what depends on the ply alone (its
// [Qbar], its rotation) is widened to double once and serves every state.
// Each step is the arithmetic of the stress analysis, bit for bit.
#pragma once

#include <cstring>

#include "mechanics/laminate_arrays.h"
#include "numeric/face_pair.h"

namespace quarven {

// The three stress components of one ply at both faces, each rounded to
// float as it is stored.
struct PlyFaceStresses3 {
  FloatPair component[3];
};

// A ply's [Qbar], each entry widened to double in both lanes.
struct QbarPairs {
  FacePair entry[3][3];
};

inline QbarPairs qbar_pairs(const PlyMatrices& qbar, int k) {
  QbarPairs q;
  for (int c = 1; c <= 3; ++c) {
    for (int j = 1; j <= 3; ++j) {
      const double value = qbar(c, j, k);
      q.entry[c - 1][j - 1] = FacePair{value, value};
    }
  }
  return q;
}

// The free strain of ply k under the temperature and moisture changes, its
// thermal and moisture parts apart, each in double in both lanes.
struct FreeStrainPairs {
  FacePair thermal[3];
  FacePair moist[3];
};

inline FreeStrainPairs free_strain_pairs(int k, float delta_temperature, float delta_moisture,
                                         const PlyVectors& alpha_xy, const PlyVectors& beta_xy) {
  FreeStrainPairs free;
  for (int j = 1; j <= 3; ++j) {
    const double thermal = double(delta_temperature) * alpha_xy(j, k);
    const double moist = double(delta_moisture) * beta_xy(j, k);
    free.thermal[j - 1] = FacePair{thermal, thermal};
    free.moist[j - 1] = FacePair{moist, moist};
  }
  return free;
}

// The mechanical strains of ply k: the total strain at its faces minus its
// free strain, thermal first, in double. Both faces share the free strain.
inline void mechanical_strains(int k, const FreeStrainPairs& free, const InterfaceStrains& strains,
                               FacePair (&mechanical)[3]) {
  for (int j = 1; j <= 3; ++j) {
    mechanical[j - 1] = face_pair_at(&strains(j, k)) - free.thermal[j - 1] - free.moist[j - 1];
  }
}

// SIGxx, SIGyy, TAUxy from the mechanical strains: [Qbar] times the strain
// as running sums, each step rounded as it is stored.
inline PlyFaceStresses3 stresses_from_strains(const FacePair (&mechanical)[3], const QbarPairs& q) {
  PlyFaceStresses3 stress;
  for (int c = 1; c <= 3; ++c) {
    FacePair sum = {0.0, 0.0};
    for (int j = 1; j <= 3; ++j)
      sum = stored_as_float(sum + mechanical[j - 1] * q.entry[c - 1][j - 1]);
    stress.component[c - 1] = rounded_to_float(sum);
  }
  return stress;
}

// The factors of a ply's rotation from x-y to its axes 1-2, in double in
// both lanes: cos^2, sin^2, 2 sin cos, sin cos and cos^2 - sin^2 of the
// stored cosine, sine and squares.
struct RotationPairs {
  FacePair c2, s2, two_sc, sc, c2_minus_s2;
};

inline RotationPairs rotation_pairs(const PlyRotation& r) {
  const double c2 = r.c2;
  const double s2 = r.s2;
  const double two_sc = 2.0 * r.s * r.c;
  const double sc = double(r.s) * r.c;
  const double c2_minus_s2 = double(r.c2) - r.s2;
  RotationPairs pairs;
  pairs.c2 = FacePair{c2, c2};
  pairs.s2 = FacePair{s2, s2};
  pairs.two_sc = FacePair{two_sc, two_sc};
  pairs.sc = FacePair{sc, sc};
  pairs.c2_minus_s2 = FacePair{c2_minus_s2, c2_minus_s2};
  return pairs;
}

// SIG11, SIG22, TAU12 from SIGxx, SIGyy, TAUxy.
inline PlyFaceStresses3 rotated_stresses(const RotationPairs& r, const PlyFaceStresses3& xy) {
  const FacePair sxx = __builtin_convertvector(xy.component[0], FacePair);
  const FacePair syy = __builtin_convertvector(xy.component[1], FacePair);
  const FacePair txy = __builtin_convertvector(xy.component[2], FacePair);
  return {{rounded_to_float(r.c2 * sxx + r.s2 * syy + r.two_sc * txy),
           rounded_to_float(r.s2 * sxx + r.c2 * syy - r.two_sc * txy),
           rounded_to_float(r.sc * (syy - sxx) + r.c2_minus_s2 * txy)}};
}

// A ply's three components at both faces, read from or stored into a stress
// table (component, ply, face), where the two faces lie side by side.
inline PlyFaceStresses3 ply_stresses_in(const PlyStresses& table, int k) {
  PlyFaceStresses3 stress;
  for (int c = 1; c <= 3; ++c)
    std::memcpy(&stress.component[c - 1], &table(c, k, 1), sizeof(FloatPair));
  return stress;
}

inline void store_ply_stresses(const PlyFaceStresses3& stress, int k, PlyStresses& table) {
  for (int c = 1; c <= 3; ++c) store_pair_at(stress.component[c - 1], &table(c, k, 1));
}

}  // namespace quarven
