// The stages of the dialogue, in the order read_problem runs them. Each
// stage loops until the user confirms what it lists (the envelope resultants:
// until the pair is valid) and fills its fields of the problem.
#pragma once

#include "problem/problem.h"
#include "records/console.h"

namespace quarven {

// material_count and materials; "PROPERTY" rewritten on confirmation.
void read_materials(LaminateProblem& problem, Console& console);
// strengths of materials 1..material_count; "FSTRS.DAT" rewritten on confirmation.
void read_strengths(LaminateProblem& problem, Console& console);
// ply_count, symmetric, plies and total_thickness; "LAMINATE" rewritten on confirmation.
void read_laminate(LaminateProblem& problem, Console& console);
// unit_loads (zero in the envelope mode), envelope_first and envelope_second.
void read_loads(LaminateProblem& problem, Console& console);
// the two temperatures, delta_temperature and delta_moisture.
void read_environment(LaminateProblem& problem, Console& console);

}  // namespace quarven
