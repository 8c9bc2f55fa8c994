// Results tables for the plot tests, written by the batch run of
// quarven-batch itself with the example material as material 1.
#pragma once

#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "batch/result_table.h"
#include "support/example_problem.h"

namespace quarven::pictures::testing {

// The results table that quarven-batch writes for the CSV `table`. The
// files of envelope rows go into a temporary folder, removed at once.
inline std::string batch_results(const std::string& table) {
  auto example = fixtures::example_problem(TSAI_WU);
  tables::MaterialSet materials;
  materials.count = 1;
  materials.materials(1) = example->materials(1);
  materials.strengths(1) = example->strengths(1);
  std::random_device seed;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quarven-batch-table-" + std::to_string(seed()));
  std::filesystem::create_directories(folder);
  batch::RunSettings settings;
  settings.envelope_folder = folder.string() + "/";
  std::istringstream in(table);
  std::ostringstream out, errors;
  batch::run_table(in, out, errors, materials, settings);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return out.str();
}

}  // namespace quarven::pictures::testing
