// The table of materials that the dialogue lists and the report repeats:
// under its two headings, one row of moduli and one row of expansion
// coefficients and ply thickness per material.
#pragma once

#include <ostream>

#include "problem/problem.h"
#include "records/record_format.h"

namespace quarven {

// Writes `elastic_heading` (given the material count), the rows of E11, E22,
// NU12 and G12, then `expansion_heading` and the rows of ALPHA11, ALPHA22,
// BETA11, BETA22 and the thickness. The headings differ between the listing
// and the report; the rows are the same.
void write_materials_table(std::ostream& out, const LaminateProblem& problem,
                           const RecordFormat& elastic_heading,
                           const RecordFormat& expansion_heading);

}  // namespace quarven
