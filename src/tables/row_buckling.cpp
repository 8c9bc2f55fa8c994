#include "tables/row_buckling.h"

#include "records/cell_text.h"

namespace quarven::tables {

bool has_plate_columns(const TableColumns& columns) {
  return columns[Input::plate_a].has_value() || columns[Input::plate_b].has_value();
}

bool read_plate_request(std::optional<float> a, std::optional<float> b,
                        std::optional<std::string_view> method,
                        std::optional<PlateRequest>& request, std::string& error) {
  request.reset();
  const std::string name = folded_cell(method.value_or(""));
  if (!a && !b) {
    if (!name.empty()) {
      error = "buckling: no plate (plate_a and plate_b empty)";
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
  if (!name.empty()) {
    const std::optional<BucklingMethod> named = buckling_method_named(name);
    if (!named) {
      error = "buckling: '" + std::string(trimmed_cell(*method)) + "' is not " +
              std::string(buckling_method_name(BucklingMethod::orthotropic)) + " or " +
              std::string(buckling_method_name(BucklingMethod::ritz));
      return false;
    }
    r.method = *named;
  }
  request = r;
  return true;
}

bool analyse_row_plate(const PlateRequest& request, const Matrix1<float, 6, 6>& abd,
                       const InPlaneLoads& loads, RowBuckling& out, std::string& error) {
  const Buckling b = plate_buckling(bending_stiffness(abd), request.plate, loads, {request.method});
  if (b.status != BucklingStatus::ok && b.status != BucklingStatus::no_buckling) {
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
  const bool buckles = values.asked && b.status == BucklingStatus::ok;
  out.push_back(buckles ? csv_number_text(b.factor, dialect) : std::string());
  out.push_back(buckles ? std::to_string(b.m) : std::string());
  out.push_back(buckles ? std::to_string(b.n) : std::string());
  out.push_back(values.asked ? std::string(buckling_status_text(b.status)) : std::string());
}

}  // namespace quarven::tables
