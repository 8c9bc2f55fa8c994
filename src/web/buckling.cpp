/*
 * Reads a plate's two sides and its buckling method from the form. When a plate is given, it
 * reports the laminate's buckling under the problem's unit in-plane loads into the page's
 * Analysis. read_plate_fields passes the sides to the same row reader that
 * tables::read_plate_request provides, and turns its "field: reason" error into a fault of that
 * field. add_buckling solves the given loads for the laminate's [ABD], runs the row-level plate
 * analysis on it, writes method, sides, status, factor and half-waves into `out`, and appends one
 * sentence to the message.
 */
#include "web/buckling.h"

#include <string>

#include "analysis/solve.h"
#include "records/cell_text.h"
#include "web/figures.h"

namespace quarven::web {

std::optional<tables::PlateRequest> read_plate_fields(FieldReader& fields) {
  // Only faults added by this function's own reads stop it, so faults already collected from other
  // fields do not block the plate.
  const size_t faults_before = fields.faults().size();
  std::optional<float> sides[2];
  const char* names[2] = {"plate_a", "plate_b"};
  for (int k = 0; k < 2; ++k) {
    // A blank side stays unset instead of being read, so a lone blank side becomes the row
    // reader's "missing" fault rather than "empty: enter a number".
    if (!trimmed_cell(fields.text(names[k])).empty()) {
      sides[k] = fields.real(names[k], Range::positive);
    }
  }
  // A side that is not a positive number already has its fault, so the function stops here and
  // does not fault it a second time.
  if (fields.faults().size() != faults_before) return std::nullopt;
  const std::string_view method = fields.text("buckling");
  std::optional<tables::PlateRequest> request;
  std::string error;
  // A method without a plate is the form's default choice, not a request.
  const bool no_plate = !sides[0] && !sides[1];
  // With both sides blank the method is passed as absent, so a method chosen on its own never
  // makes a check; the test expects "ritz" without sides to give none.
  if (!tables::read_plate_request(sides[0], sides[1],
                                  no_plate ? std::nullopt : std::optional(method), std::nullopt,
                                  request, error)) {
    // "plate_b: missing (plate_a is given)": the field, then the reason.
    const size_t colon = error.find(": ");
    // The error is split at ": ". For example, "plate_b: missing (plate_a is given)" becomes field
    // "plate_b" and message "missing (plate_a is given)".
    fields.fault(error.substr(0, colon), error.substr(colon + 2));
    return std::nullopt;
  }
  return request;
}

void add_buckling(const LaminateProblem& problem, const tables::PlateRequest& plate,
                  Analysis& out) {
  const GivenLoadsSolution s = solve_given_loads(problem);
  const InPlaneLoads loads{problem.unit_loads(1), problem.unit_loads(2), problem.unit_loads(3)};
  tables::RowBuckling result;
  std::string error;
  // Method and sides are filled in before the analysis, so they appear on the page even when the
  // check cannot run.
  out.buckling = true;
  out.buckling_method = std::string(buckling_method_name(plate.method));
  out.buckling_sides = {figure(plate.plate.a), figure(plate.plate.b)};
  if (!tables::analyse_row_plate(plate, s.state->abd, loads, result, error)) {
    out.buckling_status = error.substr(error.find(": ") + 2);
    out.message += " The plate cannot be checked for buckling: " + out.buckling_status + ".";
    return;
  }
  const Buckling& b = result.result;
  out.buckling_status = std::string(buckling_status_text(b.status));
  if (b.status == BucklingStatus::no_buckling) {
    out.message += " The plate does not buckle under any positive multiple of these loads.";
    return;
  }
  if (!has_factor(b.status)) {
    out.message += " The plate cannot be checked for buckling: " + out.buckling_status + ".";
    return;
  }
  // The factor scales the loads, so doubling Nxx halves it, as the test checks.
  out.buckling_factor = figure(b.factor);
  out.buckling_m = b.m;
  out.buckling_n = b.n;
  out.message += " The plate buckles at " + out.buckling_factor.shown + " times the loads (" +
                 std::to_string(b.m) + " by " + std::to_string(b.n) + " half-waves)";
  // A factor that is not known to the tolerance says so beside it.
  out.message += b.status == BucklingStatus::ok ? "." : ": " + out.buckling_status + ".";
}

}  // namespace quarven::web
