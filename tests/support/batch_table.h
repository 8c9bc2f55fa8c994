// Results tables for the plot tests, written by the batch run of
// quarven-batch itself with the example material as material 1.
#pragma once

#include <sstream>
#include <string>

#include "batch/batch_run.h"
#include "support/example_problem.h"

namespace quarven::plot::testing {

// The results table that quarven-batch writes for the CSV `table`.
inline std::string batch_results(const std::string& table) {
  auto example = fixtures::example_problem(TSAI_WU);
  batch::MaterialSet materials;
  materials.count = 1;
  materials.materials(1) = example->materials(1);
  materials.strengths(1) = example->strengths(1);
  std::istringstream in(table);
  std::ostringstream out, errors;
  batch::run_table(in, out, errors, materials, batch::RunSettings{});
  return out.str();
}

}  // namespace quarven::plot::testing
