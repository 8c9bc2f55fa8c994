/*
 * Re-analyses a reported laminate with the library under every case and fills its Design. Per case
 * it takes a strength key (the last-ply key when ranking by last ply, otherwise the given-loads
 * solution) and, where the case asks, a buckling key from the solved [ABD]. The smallest key over
 * the cases sets the critical case and its figures, and meets compares that factor with
 * `required`. design_status turns the outcome and the cases with no failure into a status text.
 */
#include "search/report.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "analysis/outcome.h"
#include "analysis/solve.h"
#include "layup/layup_code.h"
#include "search/last_ply_strength.h"
#include "search/plate_check.h"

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
    // Without a plate every case counts for strength, whatever its flag.
    const bool strength = lc.check_strength || !c.plate;
    LaminateProblem& r = *p;
    if (c.last_ply) {
      fill_materials(r, c.materials);
      put_layup(plies, r);
      const LastPlyCase one = analyse_last_ply_case(c, i, r);
      // Overwritten for each case, but the plies are the same each time.
      design.thickness = r.total_thickness;
      if (one.outcome == Outcome::no_failure) design.no_failure_cases.push_back(int(i));
      const float key = quarven::ranking_key(one.outcome, one.factor);
      // Only a strictly smaller key moves the critical case, so the first of equal keys stays; the
      // case-0 clause lets case 0 fill the fields even when its key is +infinity.
      if (key < smallest || (i == 0 && key == smallest)) {
        smallest = key;
        design.critical_case = static_cast<int>(i);
        design.outcome = one.outcome;
        design.load_factor = one.factor;
        design.critical_ply = one.ply;
        design.failure_mode = one.mode;
      }
      continue;
    }
    fill_materials(r, c.materials);
    put_layup(plies, r);
    r.criterion = lc.criterion;
    r.criterion_parameters = lc.criterion_parameters;
    r.unit_loads = lc.loads;
    r.stress_free_temperature = lc.stress_free_temperature;
    r.service_temperature = lc.service_temperature;
    r.delta_moisture = lc.moisture;
    // A case checked for buckling alone is still analysed, for the
    // laminate's [ABD] and thickness; its strength does not count.
    const GivenLoadsSolution s = solve_given_loads_in_place(r);
    design.thickness = r.total_thickness;
    const Outcome outcome = s.outcome;
    float case_key = kInfinity;
    if (strength) {
      const float key = quarven::ranking_key(outcome, s.load_factor);
      case_key = key;
      if (key < smallest || (i == 0 && key == smallest)) {
        smallest = key;
        design.critical_case = static_cast<int>(i);
        design.outcome = outcome;
        design.load_factor = s.load_factor;
        design.critical_ply = s.critical_ply;
        design.failure_mode = s.failure_mode;
        design.buckling_critical = false;
      }
    }
    if (checks_buckling(c, lc)) {
      Buckling b;
      const float key = buckling_key(c, lc, r.abd, b);
      case_key = std::min(case_key, key);
      // Strength of the same case wins a tie, since buckling takes case 0's equal key only when
      // strength was not checked.
      if (key < smallest || (i == 0 && !strength && key == smallest)) {
        smallest = key;
        design.critical_case = static_cast<int>(i);
        // Buckling keys map onto outcomes: +infinity no buckling, -infinity a [D] that is not a
        // plate, with load factor 0 for both.
        design.outcome = key == kInfinity    ? Outcome::no_failure
                         : key == -kInfinity ? Outcome::fails_without_load
                                             : Outcome::failure;
        design.load_factor = key == kInfinity || key == -kInfinity ? 0 : key;
        design.critical_ply = 0;
        design.failure_mode = 0;
        design.buckling_critical = true;
        design.buckling_m = b.m;
        design.buckling_n = b.n;
      }
    }
    // A case with neither check keeps +infinity here and is listed as no failure.
    if (case_key == kInfinity) design.no_failure_cases.push_back(static_cast<int>(i));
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
  // No case without failure: the plain failure status.
  if (d.no_failure_cases.empty()) return std::string(outcome_status(Outcome::failure));
  // The cases checked for strength first, then those checked for buckling
  // alone: a plate that does not buckle is not "no failure" of its plies.
  std::string text;
  for (const bool buckling_only : {false, true}) {
    bool first = true;
    for (const int i : d.no_failure_cases) {
      const LoadCase& lc = cases[static_cast<size_t>(i)];
      // Pass one lists cases checked for strength, pass two those checked for buckling alone; with
      // A strength-checked and B buckling-only, B follows "; no buckling in " after A's group.
      if ((lc.check_buckling && !lc.check_strength) != buckling_only) continue;
      if (!text.empty()) text += "; ";
      if (first) {
        text += buckling_only ? "no buckling in "
                              : std::string(outcome_status(Outcome::no_failure)) + " in ";
      }
      first = false;
      text += lc.name;
    }
  }
  return text;
}

}  // namespace quarven::search
