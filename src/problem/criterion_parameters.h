// The parameters of the failure criteria beyond the console's three, one set
// for every material of a problem: data only. The defaults leave each
// criterion as documented without parameters, and Tsai-Wu as the console
// computes it.
#pragma once

namespace quarven {

struct CriterionParameters {
  // Maximum strain: the strain allowables (compression as positive
  // magnitudes, shear in radians). 0 takes the value derived from the
  // material's strength and modulus: Xt/E11, Xc/E11, Yt/E22, Yc/E22, S/G12.
  float eps1_tension = 0;
  float eps1_compression = 0;
  float eps2_tension = 0;
  float eps2_compression = 0;
  float gamma12 = 0;
  // Hashin: the transverse shear strength ST; 0 takes Yc/2.
  float transverse_shear_strength = 0;
  // Puck: the inclination parameters p(+) and p(-) of the fracture body
  // against the fibre-parallel shear (carbon/epoxy values).
  float p_plus = 0.35f;
  float p_minus = 0.30f;
  // Tsai-Wu: the normalised interaction term F12* (F12 = F12* sqrt(F11 F22)).
  float tsai_wu_f12 = -0.5f;
};

// The parameters in the order of their columns and keywords, and their
// names there.
inline constexpr int CRITERION_PARAMETER_COUNT = 9;
inline constexpr const char* CRITERION_PARAMETER_NAMES[CRITERION_PARAMETER_COUNT] = {
    "eps1t",  "eps1c",   "eps2t",      "eps2c", "gamma12", "transverse_shear_strength",
    "p_plus", "p_minus", "tsai_wu_f12"};

// The criterion each parameter belongs to (CriterionKind: 4 maximum strain,
// 5 Hashin, 6 Puck, 3 Tsai-Wu), so that a form shows and reads only the
// chosen criterion's.
inline constexpr int CRITERION_OF_PARAMETER[CRITERION_PARAMETER_COUNT] = {4, 4, 4, 4, 4,
                                                                          5, 6, 6, 3};

// The parameter of that order (0..8) in a record.
inline float& criterion_parameter(CriterionParameters& p, int index) {
  float* const fields[CRITERION_PARAMETER_COUNT] = {
      &p.eps1_tension,     &p.eps1_compression, &p.eps2_tension,
      &p.eps2_compression, &p.gamma12,          &p.transverse_shear_strength,
      &p.p_plus,           &p.p_minus,          &p.tsai_wu_f12};
  return *fields[index];
}
inline float criterion_parameter(const CriterionParameters& p, int index) {
  return criterion_parameter(const_cast<CriterionParameters&>(p), index);
}

}  // namespace quarven
