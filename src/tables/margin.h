// The governing check of a table row that checks its laminate more than one
// way (first-ply and last-ply failure, strength and plate buckling), and its
// margin of safety against a required factor: the columns governing_check,
// governing_factor and margin_of_safety.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/csv.h"
#include "tables/table_columns.h"

namespace quarven::tables {

inline constexpr std::array<std::string_view, 3> kMarginColumns = {
    "governing_check", "governing_factor", "margin_of_safety"};

// The checks a row may make, in the order that names the first of two equal
// factors.
enum class Check { first_ply, last_ply, buckling };

// "first-ply", "last-ply" or "buckling".
std::string_view check_name(Check check);

// Whether a table gets kMarginColumns: it has an analysis column (first-ply
// and last-ply), a plate column (strength and buckling) or a required column.
bool has_margin_columns(const TableColumns& columns);

// The smallest factor over a row's checks.
class GoverningCheck {
 public:
  // A check that bounds the loads at `factor` (0 when the laminate fails
  // without load); a check that nothing fails is not added.
  void add(Check check, float factor);
  bool known() const { return known_; }
  Check check() const { return check_; }
  float factor() const { return factor_; }

 private:
  bool known_ = false;
  Check check_ = Check::first_ply;
  float factor_ = 0;
};

// A row's margin columns; empty (known false) when no check bounds the loads.
struct RowMargin {
  bool known = false;
  Check check = Check::first_ply;
  float factor = 0;
  float margin = 0;  // factor / required - 1
};

// factor / required - 1, worked out in double and rounded once.
float margin_of_safety(float factor, float required);

// The margin of a governing check against `required` (more than 0).
RowMargin row_margin(const GoverningCheck& governing, float required);

// Why a required factor cannot be used, or an empty text: it must be a
// positive finite number.
std::string required_fault(float required);

// The texts of kMarginColumns, appended to `out`.
void append_margin_fields(const RowMargin& margin, CsvDialect dialect,
                          std::vector<std::string>& out);

}  // namespace quarven::tables
