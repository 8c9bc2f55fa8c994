// The one record of a run: the whole laminate problem, its input and every
// derived quantity. Fixed capacities, no heap; every field starts at zero.
//
// Indices are 1-based, as printed to the user (ply 1, material 1, resultant
// 1 = Nxx), and every array is addressed with operator():
//   p.materials(m).e11, p.plies(k).angle_rad, p.z(k), p.abd(i, j),
//   p.q_matrix(r, c, m), p.ply_stress_12(component, ply, face).
#pragma once

#include <cassert>

#include "problem/criterion_parameters.h"

namespace quarven {

inline constexpr int MAX_MATERIALS = 5;
// Plies a record holds: thick skins and spar caps run to several hundred
// plies. The console program keeps to its own, smaller limit.
inline constexpr int MAX_PLIES = 400;
inline constexpr int MAX_INTERFACES = MAX_PLIES + 1;
inline constexpr int FACES = 2;
inline constexpr int RESULTANT_COUNT = 6;
inline constexpr int ENVELOPE_POINT_COUNT = 2001;

// Stored in critical_ply when a ply already fails under the residual
// stresses of the temperature and moisture change alone.
inline constexpr int FAILS_WITHOUT_LOAD = 1111;

// A 1-based vector of N elements.
template <class T, int N>
struct Vector1 {
  T item[N]{};
  T& operator()(int i) {
    assert(i >= 1 && i <= N);
    return item[i - 1];
  }
  const T& operator()(int i) const {
    assert(i >= 1 && i <= N);
    return item[i - 1];
  }
};

// A 1-based R x C matrix, indexed (row, column).
template <class T, int R, int C>
struct Matrix1 {
  T item[R][C]{};
  T& operator()(int r, int c) {
    assert(r >= 1 && r <= R && c >= 1 && c <= C);
    return item[r - 1][c - 1];
  }
  const T& operator()(int r, int c) const {
    assert(r >= 1 && r <= R && c >= 1 && c <= C);
    return item[r - 1][c - 1];
  }
};

// A 1-based three-index array, e.g. (row, column, ply) or (component, ply, face).
template <class T, int A, int B, int C>
struct Array3 {
  T item[A][B][C]{};
  T& operator()(int a, int b, int c) {
    assert(a >= 1 && a <= A && b >= 1 && b <= B && c >= 1 && c <= C);
    return item[a - 1][b - 1][c - 1];
  }
  const T& operator()(int a, int b, int c) const {
    assert(a >= 1 && a <= A && b >= 1 && b <= B && c >= 1 && c <= C);
    return item[a - 1][b - 1][c - 1];
  }
};

// Nxx, Nyy, Nxy (force per unit width), Mxx, Myy, Mxy (moment per unit width).
using Resultants = Vector1<float, RESULTANT_COUNT>;

// Per-ply stresses (component 1..3, ply 1..MAX_PLIES, face 1..2). Face 1 is the ply's
// surface at z(k), face 2 its surface at z(k+1).
using PlyStresses = Array3<float, 3, MAX_PLIES, FACES>;

enum AnalysisMode : int { GIVEN_UNIT_LOADS = 1, FAILURE_ENVELOPE = 2 };
enum CriterionKind : int {
  MAXIMUM_STRESS = 1,
  TSAI_HILL = 2,
  TSAI_WU = 3,
  MAXIMUM_STRAIN = 4,
  HASHIN = 5,
  PUCK = 6
};
inline constexpr int CRITERION_COUNT = 6;
enum FailureMode : int {
  FIBER = 1,
  MATRIX = 2,
  SHEAR = 3,
  FIBER_TENSION = 4,
  FIBER_COMPRESSION = 5,
  MATRIX_TENSION = 6,
  MATRIX_COMPRESSION = 7,
  IFF_A = 8,
  IFF_B = 9,
  IFF_C = 10
};
inline constexpr int FAILURE_MODE_COUNT = 10;

// Whether a criterion names the mode of the failure it finds: maximum stress
// and maximum strain (fibre, matrix, shear), Hashin and Puck; the two
// quadratic criteria of Tsai do not.
inline constexpr bool criterion_has_modes(int criterion) {
  return criterion == MAXIMUM_STRESS || criterion == MAXIMUM_STRAIN || criterion == HASHIN ||
         criterion == PUCK;
}

// Labels of the six resultants, index 1..6, each exactly three characters.
inline constexpr const char* RESULTANT_LABELS[RESULTANT_COUNT + 1] = {"",    "Nxx", "Nyy", "Nxy",
                                                                      "Mxx", "Myy", "Mxy"};
// Texts of the failure modes in the envelope file's six-character field,
// index 1..10: the words of maximum stress, abbreviations of the others.
inline constexpr const char* FAILURE_MODE_TEXTS[FAILURE_MODE_COUNT + 1] = {
    "",       "FIBER ", "MATRIX", "SHEAR ", "FIB-T ", "FIB-C ",
    "MAT-T ", "MAT-C ", "IFF-A ", "IFF-B ", "IFF-C "};
// Names of the failure modes in result tables, the page and the Python
// module, index 1..10.
inline constexpr const char* FAILURE_MODE_NAMES[FAILURE_MODE_COUNT + 1] = {"",
                                                                           "FIBER",
                                                                           "MATRIX",
                                                                           "SHEAR",
                                                                           "FIBER-TENSION",
                                                                           "FIBER-COMPRESSION",
                                                                           "MATRIX-TENSION",
                                                                           "MATRIX-COMPRESSION",
                                                                           "IFF-A",
                                                                           "IFF-B",
                                                                           "IFF-C"};

// One ply material, in the order of entry, listing and the PROPERTY file.
struct Material {
  float e11 = 0;        // longitudinal Young's modulus (along the fibres)
  float e22 = 0;        // transverse Young's modulus
  float nu12 = 0;       // major Poisson ratio
  float g12 = 0;        // in-plane shear modulus
  float alpha11 = 0;    // thermal expansion along the fibres, per degree
  float alpha22 = 0;    // thermal expansion across the fibres, per degree
  float beta11 = 0;     // moisture expansion along the fibres, per percent moisture
  float beta22 = 0;     // moisture expansion across the fibres, per percent moisture
  float thickness = 0;  // thickness of one ply of this material
};

// Failure strengths of one material; compression strengths are positive magnitudes.
struct MaterialStrength {
  float sig11_tension = 0;      // SIG11+
  float sig11_compression = 0;  // SIG11-
  float sig22_tension = 0;      // SIG22+
  float sig22_compression = 0;  // SIG22-
  float sig12_shear = 0;        // SIG12
};

// The materials a laminate's plies may take, with their strengths, as a
// problem record holds them (material_count, materials, strengths).
struct Materials {
  int count = 0;
  Vector1<Material, MAX_MATERIALS> materials;
  Vector1<MaterialStrength, MAX_MATERIALS> strengths;
};

struct Ply {
  int material = 0;     // 1..material_count
  float angle_deg = 0;  // fibre angle as typed, degrees
  float angle_rad = 0;  // float(pi * angle_deg / 180); the only angle the mechanics use
};

// The direction cosines that rotate a ply's stresses from laminate axes into
// fibre axes: c = float(cos angle), s = float(sin angle), c2 = float(c*c),
// s2 = float(s*s). They depend on the fibre angle alone, so they are worked
// out once per run instead of in each of the envelope's two thousand stress
// analyses.
struct PlyRotation {
  float c = 0;
  float s = 0;
  float c2 = 0;
  float s2 = 0;
};

struct EnvelopePoint {
  float first_value = 0;   // first chosen resultant at first-ply failure
  float second_value = 0;  // second chosen resultant at first-ply failure
  int critical_ply = 0;
  int failure_mode = 0;  // FailureMode, criteria that name modes only
};

struct LaminateProblem {
  // Input (filled by the dialogue).
  int analysis_mode = 0;  // AnalysisMode
  int criterion = 0;      // CriterionKind
  int material_count = 0;
  Vector1<Material, MAX_MATERIALS> materials;
  Vector1<MaterialStrength, MAX_MATERIALS> strengths;
  int ply_count = 0;
  char symmetric = '\0';  // the answer letter as typed or read
  Vector1<Ply, MAX_PLIES> plies;
  float total_thickness = 0;
  float stress_free_temperature = 0;
  float service_temperature = 0;
  float delta_temperature = 0;  // service minus stress-free
  float delta_moisture = 0;     // percent, used as typed
  Resultants unit_loads;
  int envelope_first = 0;                    // 1..6
  int envelope_second = 0;                   // 1..6, differs from envelope_first
  CriterionParameters criterion_parameters;  // of the criteria beyond the console's three
  // Each material's own parameters, for materials that carry them (those of
  // a material library): with parameters_per_material set, a ply takes its
  // material's in place of criterion_parameters.
  bool parameters_per_material = false;
  Vector1<CriterionParameters, MAX_MATERIALS> material_parameters;

  // Preparation (mechanics, once per run).
  Array3<float, 3, 3, MAX_MATERIALS> q_matrix;  // (row, column, material)
  Array3<float, 3, 3, MAX_PLIES> qbar_matrix;   // (row, column, ply)
  Matrix1<float, 3, MAX_PLIES> alpha_xy;        // (component, ply)
  Matrix1<float, 3, MAX_PLIES> beta_xy;         // (component, ply)
  Vector1<float, MAX_INTERFACES> z;             // interface coordinates
  Matrix1<float, 6, 6> abd;
  Matrix1<float, 6, 6> abd_inverse;
  Resultants thermal_resultants;
  Resultants moisture_resultants;
  Vector1<PlyRotation, MAX_PLIES> ply_rotations;  // of each ply's fibre angle

  // Analysis.
  Resultants mechanical_loads;
  Vector1<float, 6> midplane_strains;                   // EPSxx, EPSyy, GAMxy, kxx, kyy, kxy
  Matrix1<float, 3, MAX_INTERFACES> interface_strains;  // (component, interface)
  PlyStresses ply_stress_xy;
  PlyStresses ply_stress_12;
  PlyStresses residual_stress_12;
  float load_factor = 0;
  int critical_ply = 0;
  int critical_face = 0;  // 1 or 2, the face of critical_ply (or of the ply failing without load)
  // The ply whose residual stresses alone fail it when critical_ply is
  // FAILS_WITHOUT_LOAD; the progressive analyses need to know which it is.
  int residual_failure_ply = 0;
  int failure_mode = 0;  // FailureMode
  Resultants failure_loads;
  Vector1<EnvelopePoint, ENVELOPE_POINT_COUNT> envelope_points;
};

// The criterion parameters of a material's plies.
inline const CriterionParameters& parameters_of_material(const LaminateProblem& p, int material) {
  return p.parameters_per_material ? p.material_parameters(material) : p.criterion_parameters;
}

}  // namespace quarven
