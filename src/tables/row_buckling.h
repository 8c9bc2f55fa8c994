// The plate buckling of a table row: the columns plate_a, plate_b (both or
// neither), buckling (the method, auto when empty) and buckling_tolerance
// (of the Ritz solution, 0.005 when empty), and the result columns
// buckling_factor, buckling_m, buckling_n, buckling_status, buckling_terms
// and buckling_change that a table with a plate column gets after its other
// result columns.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/buckling.h"
#include "problem/problem.h"
#include "records/csv.h"
#include "tables/table_columns.h"

namespace quarven::tables {

inline constexpr std::array<std::string_view, 6> kBucklingColumns = {
    "buckling_factor", "buckling_m",     "buckling_n",
    "buckling_status", "buckling_terms", "buckling_change"};

// Whether a table's rows may ask for buckling: it has plate_a or plate_b.
bool has_plate_columns(const TableColumns& columns);

// What a row asks: the plate, the method and the Ritz tolerance.
struct PlateRequest {
  Plate plate;
  BucklingMethod method = BucklingMethod::automatic;
  float tolerance = DEFAULT_BUCKLING_TOLERANCE;
};

// A row's buckling result: `asked` when the row gave a plate.
struct RowBuckling {
  bool asked = false;
  Buckling result;
};

// The request of a row from its plate_a, plate_b and buckling_tolerance
// values (nothing when empty) and its buckling text: nothing when neither
// side is given; false with the fault named after its column ("plate_b:
// missing (plate_a is given)") when the row cannot be used.
bool read_plate_request(std::optional<float> a, std::optional<float> b,
                        std::optional<std::string_view> method, std::optional<float> tolerance,
                        std::optional<PlateRequest>& request, std::string& error);

// Whether a Ritz tolerance can be met: above 1e-6 and below 1.
bool valid_buckling_tolerance(float tolerance);

// The buckling of the laminate of this [ABD] under the row's in-plane
// loads; false with the fault when the laminate cannot be a plate.
bool analyse_row_plate(const PlateRequest& request, const Matrix1<float, 6, 6>& abd,
                       const InPlaneLoads& loads, RowBuckling& out, std::string& error);

// The texts of kBucklingColumns, appended to `out`: empty but for a row
// that asked; the factor and half-waves of a status that has a factor, the
// terms and the change of a Ritz solution.
void append_buckling_fields(const RowBuckling& values, CsvDialect dialect,
                            std::vector<std::string>& out);

}  // namespace quarven::tables
