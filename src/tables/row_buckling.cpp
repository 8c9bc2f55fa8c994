/*
 * Turns a row's plate columns into a buckling request, runs the buckling of the laminate's bending
 * stiffness under the row's in-plane loads, and writes the six buckling result texts. A row goes
 * through `read_plate_request` first; only a request it returns is passed to `analyse_row_plate`,
 * which fills the `RowBuckling` that `append_buckling_fields` writes out.
 */
#include "tables/row_buckling.h"

#include "records/cell_text.h"

namespace quarven::tables {

// Either side alone is enough; `read_plate_request` then names the side that is missing.
bool has_plate_columns(const TableColumns& columns) {
  return columns[Input::plate_a].has_value() || columns[Input::plate_b].has_value();
}

// 1e-6 itself passes and 1 does not; NaN fails both comparisons and so is never valid.
bool valid_buckling_tolerance(float tolerance) {
  return tolerance >= 1e-6f && tolerance < 1;
}

bool read_plate_request(std::optional<float> a, std::optional<float> b,
                        std::optional<std::string_view> method, std::optional<float> tolerance,
                        std::optional<PlateRequest>& request, std::string& error) {
  // Cleared first, so a row that fails or gives no plate is left with no request.
  request.reset();
  // A blank method folds to an empty name and counts as no method, as the test's "  " case shows.
  const std::string name = folded_cell(method.value_or(""));
  // Without a plate, a method is reported before a tolerance; with neither, the row simply asks
  // for no buckling.
  if (!a && !b) {
    if (!name.empty()) {
      error = "buckling: no plate (plate_a and plate_b empty)";
      return false;
    }
    if (tolerance) {
      error = "buckling_tolerance: no plate (plate_a and plate_b empty)";
      return false;
    }
    return true;
  }
  if (!b) {
    error = "plate_b: missing (plate_a is given)";
    return false;
  }
  if (!a) {
    error = "plate_a: missing (plate_b is given)";
    return false;
  }
  // Written as !(x > 0) so that zero, negative lengths and NaN are all rejected.
  if (!(*a > 0)) {
    error = "plate_a: not a positive length";
    return false;
  }
  if (!(*b > 0)) {
    error = "plate_b: not a positive length";
    return false;
  }
  PlateRequest r;
  r.plate = {*a, *b};
  // An empty name keeps the automatic method set by PlateRequest's default.
  if (!name.empty()) {
    const std::optional<BucklingMethod> named = buckling_method_named(name);
    if (!named) {
      // The message quotes the row's own text trimmed, so " euler " is reported as 'euler'.
      error = "buckling: '" + std::string(trimmed_cell(*method)) + "' is not " +
              std::string(buckling_method_name(BucklingMethod::automatic)) + ", " +
              std::string(buckling_method_name(BucklingMethod::ritz)) + " or " +
              std::string(buckling_method_name(BucklingMethod::orthotropic));
      return false;
    }
    r.method = *named;
  }
  if (tolerance) {
    if (!valid_buckling_tolerance(*tolerance)) {
      error = "buckling_tolerance: not from 1e-6 to below 1";
      return false;
    }
    r.tolerance = *tolerance;
  }
  // Assigned only after every check has passed, so an error never leaves a partial request.
  request = r;
  return true;
}

bool analyse_row_plate(const PlateRequest& request, const Matrix1<float, 6, 6>& abd,
                       const InPlaneLoads& loads, RowBuckling& out, std::string& error) {
  BucklingOptions options;
  options.method = request.method;
  options.tolerance = request.tolerance;
  const Buckling b = plate_buckling(bending_stiffness(abd), request.plate, loads, options);
  // A status with a factor, no buckling (as under tension) and no closed form (a closed form asked
  // for with shear) are all results; any other status fails the row and is reported with its
  // status text.
  if (!has_factor(b.status) && b.status != BucklingStatus::no_buckling &&
      b.status != BucklingStatus::no_closed_form) {
    error = "buckling: " + std::string(buckling_status_text(b.status));
    return false;
  }
  out.asked = true;
  out.result = b;
  return true;
}

void append_buckling_fields(const RowBuckling& values, CsvDialect dialect,
                            std::vector<std::string>& out) {
  const Buckling& b = values.result;
  // The factor and the half-waves need a status with a factor, and the terms and the change need a
  // Ritz solution with at least one term; the status text needs only a row that asked. The six
  // pushes follow the order of kBucklingColumns.
  const bool buckles = values.asked && has_factor(b.status);
  const bool series = buckles && b.terms > 0;
  out.push_back(buckles ? csv_number_text(b.factor, dialect) : std::string());
  out.push_back(buckles ? std::to_string(b.m) : std::string());
  out.push_back(buckles ? std::to_string(b.n) : std::string());
  out.push_back(values.asked ? std::string(buckling_status_text(b.status)) : std::string());
  out.push_back(series ? std::to_string(b.terms) : std::string());
  out.push_back(series ? csv_number_text(b.change, dialect) : std::string());
}

}  // namespace quarven::tables
