// What the three data files hold, apart from where they are kept and from
// the dialogue that offers them: "PROPERTY" (the materials), "FSTRS.DAT"
// (their strengths) and "LAMINATE" (the stacking sequence). The console
// program, the batch command and the browser page read and write them here.
#pragma once

#include <string>

#include "problem/problem.h"
#include "records/free_form.h"

namespace quarven {

// The console program's limit on a laminate: its dialogue and its LAMINATE
// file take at most 60 plies, whatever the problem record holds.
inline constexpr int CONSOLE_MAX_PLIES = 60;
static_assert(CONSOLE_MAX_PLIES <= MAX_PLIES);

// How a content read treats a value that cannot be read where the file
// must hold one: the console program ends the run (FatalError naming the
// source and line); other callers get ContentRead::damaged.
enum class OnBadValue { stop_the_run, report };

enum class ContentRead {
  read,          // the data, taken
  missing,       // nothing usable (for PROPERTY: also a bad value or more than 5 materials)
  incompatible,  // written for another problem: another number of materials, a ply
                 // count outside 1..60, a ply of a material this problem does not define
  damaged,       // a value that cannot be read (only with OnBadValue::report)
};

// PROPERTY: the material count, then each material's nine values. Fills
// material_count and materials.
ContentRead read_property_content(LineSource& in, LaminateProblem& problem);
std::string property_content(const LaminateProblem& problem);

// FSTRS.DAT: the material count, then each material's five strengths. Taken
// only when its count equals the problem's material_count.
ContentRead read_strengths_content(LineSource& in, LaminateProblem& problem, OnBadValue bad);
std::string strengths_content(const LaminateProblem& problem);

// LAMINATE: the symmetry letter, the full ply count and every ply (material
// and angle in degrees; never mirrored). Fills symmetric, ply_count and the
// plies (angle_rad included); the materials must be known already.
ContentRead read_laminate_content(LineSource& in, LaminateProblem& problem, OnBadValue bad);
std::string laminate_content(const LaminateProblem& problem);

}  // namespace quarven
