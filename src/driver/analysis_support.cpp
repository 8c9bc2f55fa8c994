/*
 * Saves the residual ply stresses and writes result files in one piece, throwing FatalError when a
 * file cannot be opened or written.
 */
#include "driver/analysis_support.h"

#include "records/fatal_error.h"

namespace quarven {

// Must run right after the analysis with all mechanical loads at zero, before a load-only analysis
// overwrites ply_stress_12.
void keep_residual_stresses(LaminateProblem& p) {
  for (int k = 1; k <= p.ply_count; ++k) {
    for (int face = 1; face <= FACES; ++face) {
      for (int c = 1; c <= 3; ++c) p.residual_stress_12(c, k, face) = p.ply_stress_12(c, k, face);
    }
  }
}

// Truncates at construction, so an existing file is emptied even if nothing is written afterwards.
ResultFile::ResultFile(std::string_view name)
    : name_(name), file_(name_, std::ios::out | std::ios::binary | std::ios::trunc) {
  if (!file_.is_open()) throw FatalError("NO SE PUEDE ABRIR EL ARCHIVO \"" + name_ + "\"");
}

void ResultFile::write_and_close(std::string_view content) {
  file_.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing before the check lets a failed final flush show up in fail().
  file_.close();
  if (file_.fail()) throw FatalError("NO SE PUEDE ESCRIBIR EL ARCHIVO \"" + name_ + "\"");
}

}  // namespace quarven
