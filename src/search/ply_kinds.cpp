/*
 * Prepares the data every search thread reads from the shared Context: each ply kind's stiffness,
 * expansion and rotation values read back from the library's preparation of a laminate made of the
 * kinds, the interfaces and thickness of stacks of each ply count, and the distinct temperature
 * and moisture changes of the cases with each case's index into them. prepare_kinds builds each
 * kind's expansion list from the change lists, so index_changes must run before it. Every record
 * is set up through fill_materials, so no stack is mirrored by the library.
 */
#include "search/ply_kinds.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "analysis/analysis.h"
#include "analysis/problem_input.h"
#include "mechanics/abd.h"
#include "mechanics/ply_stiffness.h"

namespace quarven::search {

void fill_materials(LaminateProblem& p, const Materials& m) {
  put_materials(m, p);
  // A mirrored stack is passed with both halves written out, so the library must not mirror it
  // again.
  p.symmetric = 'N';  // every stack is given ply by ply, mirrored or not
}

void prepare_kinds(Context& c) {
  auto p = std::make_unique<LaminateProblem>();
  fill_materials(*p, c.materials);
  // Kinds are prepared in batches of at most MAX_PLIES, one problem record each: with 10 kinds and
  // a limit of 8, batches of 8 then 2.
  for (size_t first = 0; first < c.kinds.size(); first += MAX_PLIES) {
    const size_t count = std::min<size_t>(MAX_PLIES, c.kinds.size() - first);
    p->ply_count = static_cast<int>(count);
    for (size_t k = 0; k < count; ++k) {
      p->plies(static_cast<int>(k + 1)).material = c.kinds[first + k].ply.material;
      p->plies(static_cast<int>(k + 1)).angle_deg = c.kinds[first + k].ply.angle_deg;
    }
    derive_problem_input(*p);
    prepare_laminate(*p);
    // Each kind's values are read back from its own ply of the batch, as they depend on no other
    // ply.
    for (size_t k = 0; k < count; ++k) {
      Kind& kind = c.kinds[first + k];
      const int ply = static_cast<int>(k + 1);
      kind.angle_rad = p->plies(ply).angle_rad;
      for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) kind.qbar[i - 1][j - 1] = p->qbar_matrix(i, j, ply);
        kind.alpha[i - 1] = p->alpha_xy(i, ply);
        kind.beta[i - 1] = p->beta_xy(i, ply);
      }
      kind.rotation = p->ply_rotations(ply);
      kind.expansion.clear();
      // Temperature entries come first, then moisture, so moisture change j sits at index
      // temperature_changes.size() + j.
      for (float change : c.temperature_changes) {
        kind.expansion.push_back(expansion_factors(change, p->qbar_matrix, p->alpha_xy, ply));
      }
      for (float change : c.moisture_changes) {
        kind.expansion.push_back(expansion_factors(change, p->qbar_matrix, p->beta_xy, ply));
      }
    }
  }
}

void prepare_interfaces(Context& c, int max_plies) {
  auto p = std::make_unique<LaminateProblem>();
  fill_materials(*p, c.materials);
  // Indexed by ply count 1..max_plies; entry 0 stays empty.
  c.z.assign(static_cast<size_t>(max_plies + 1), {});
  c.thickness.assign(static_cast<size_t>(max_plies + 1), 0);
  for (int n = 1; n <= max_plies; ++n) {
    p->ply_count = n;
    // Every ply is the family's material at angle 0, since only the interfaces and thickness are
    // read from this record.
    for (int k = 1; k <= n; ++k) {
      p->plies(k).material = c.family.material;
      p->plies(k).angle_deg = 0;
    }
    derive_problem_input(*p);
    compute_q_matrices(*p);
    assemble_abd(*p);
    c.thickness[static_cast<size_t>(n)] = p->total_thickness;
    auto& z = c.z[static_cast<size_t>(n)];
    for (int k = 1; k <= n + 1; ++k) z.push_back(p->z(k));
  }
}

void index_changes(Context& c) {
  for (const LoadCase& lc : c.cases) {
    const float dt = temperature_change(lc.stress_free_temperature, lc.service_temperature);
    // Bitwise comparison, so 0 and -0 become separate entries while an equal value reuses its
    // first index.
    auto find = [](std::vector<float>& values, float v) {
      for (size_t i = 0; i < values.size(); ++i) {
        if (std::memcmp(&values[i], &v, sizeof v) == 0) return static_cast<int>(i);
      }
      values.push_back(v);
      return static_cast<int>(values.size() - 1);
    };
    c.temperature_of.push_back(find(c.temperature_changes, dt));
    c.moisture_of.push_back(find(c.moisture_changes, lc.moisture));
  }
}

std::vector<LayupPly> plies_of(const Context& c, const Stack& stack) {
  std::vector<LayupPly> plies;
  for (unsigned char k : stack) plies.push_back(c.kinds[k].ply);
  return plies;
}

}  // namespace quarven::search
