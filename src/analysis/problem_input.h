// The inputs of a problem that follow from others, worked out the one way
// the dialogue and the library both use, and the check that a problem can be
// analysed at all.
#pragma once

#include <stdexcept>
#include <string>

#include "problem/problem.h"

namespace quarven {

// The fibre angle the mechanics use: float(pi * degrees / 180).
float ply_angle_radians(float angle_deg);

// The laminate's thickness: the plies' material thicknesses summed in ply
// order, each step rounded to float. Plies 1..ply_count with known materials.
float laminate_thickness(const LaminateProblem& problem);

// Service minus stress-free temperature, rounded once.
float temperature_change(float stress_free_temperature, float service_temperature);

// Puts the materials and their strengths into the record's input part.
void put_materials(const Materials& materials, LaminateProblem& problem);

// Fills angle_rad of every ply, total_thickness and delta_temperature from
// the angles, materials and temperatures.
void derive_problem_input(LaminateProblem& problem);

// A problem the analyses cannot take, with the reason.
class InvalidProblem : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Why the input of `problem` cannot be analysed in `mode` (AnalysisMode),
// or an empty text when it can: no plies or more than 60, no material or
// more than 5, a ply material outside the tables, a criterion other than
// 1..6, a bad criterion parameter or one a material's strengths do not
// allow, a non-finite material value, strength,
// angle, temperature, moisture change or unit load, a strength that is not
// positive under criteria 4..6, an envelope pair that is not two different
// resultants 1..6.
std::string problem_fault(const LaminateProblem& problem, int mode);

}  // namespace quarven
