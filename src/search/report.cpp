#include "search/report.h"

#include <limits>
#include <memory>

#include "analysis/outcome.h"
#include "analysis/solve.h"
#include "layup/layup_code.h"

namespace quarven::search {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

Design report(const Context& c, const std::vector<LayupPly>& plies, float required) {
  Design design;
  design.plies = static_cast<int>(plies.size());
  design.layup = plies;
  design.code = write_layup_code(plies);
  auto p = std::make_unique<LaminateProblem>();
  float smallest = kInfinity;
  for (size_t i = 0; i < c.cases.size(); ++i) {
    const LoadCase& lc = c.cases[i];
    LaminateProblem& r = *p;
    fill_materials(r, c.materials);
    put_layup(plies, r);
    r.criterion = lc.criterion;
    r.criterion_parameters = lc.criterion_parameters;
    r.unit_loads = lc.loads;
    r.stress_free_temperature = lc.stress_free_temperature;
    r.service_temperature = lc.service_temperature;
    r.delta_moisture = lc.moisture;
    const GivenLoadsSolution s = solve_given_loads_in_place(r);
    design.thickness = r.total_thickness;
    const Outcome outcome = s.outcome;
    if (outcome == Outcome::no_failure) design.no_failure_cases.push_back(static_cast<int>(i));
    const float key = quarven::ranking_key(outcome, s.load_factor);
    if (key < smallest || (i == 0 && key == smallest)) {
      smallest = key;
      design.critical_case = static_cast<int>(i);
      design.outcome = outcome;
      design.load_factor = s.load_factor;
      design.critical_ply = s.critical_ply;
      design.failure_mode = s.failure_mode;
    }
  }
  design.meets = design.outcome == Outcome::no_failure ||
                 (design.outcome == Outcome::failure && design.load_factor >= required);
  return design;
}

std::string design_status(const Design& d, const std::vector<LoadCase>& cases) {
  if (d.outcome == Outcome::fails_without_load) {
    return std::string(outcome_status(Outcome::fails_without_load)) + " in " +
           cases[static_cast<size_t>(d.critical_case)].name;
  }
  if (d.no_failure_cases.empty()) return std::string(outcome_status(Outcome::failure));
  std::string text = std::string(outcome_status(Outcome::no_failure)) + " in ";
  for (size_t i = 0; i < d.no_failure_cases.size(); ++i) {
    if (i > 0) text += "; ";
    text += cases[static_cast<size_t>(d.no_failure_cases[i])].name;
  }
  return text;
}

}  // namespace quarven::search
