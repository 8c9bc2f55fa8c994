/*
 * Keeps the smallest factor over a row's checks and turns it into the governing check, factor and
 * margin-of-safety columns. Checks go into a GoverningCheck one by one, row_margin reads it once
 * all are in, and append_margin_fields writes the three texts, or blanks when nothing was added.
 */
#include "tables/margin.h"

#include <cmath>

namespace quarven::tables {

std::string_view check_name(Check check) {
  switch (check) {
    case Check::first_ply:
      return "first-ply";
    case Check::last_ply:
      return "last-ply";
    case Check::buckling:
      return "buckling";
  }
  // Reached only for a value outside the three enumerators, which gets an empty name.
  return "";
}

bool has_margin_columns(const TableColumns& columns) {
  return columns[Input::analysis] || columns[Input::plate_a] || columns[Input::plate_b] ||
         columns[Input::required];
}

void GoverningCheck::add(Check check, float factor) {
  // Strictly smaller: of equal factors the check added first governs.
  if (known_ && !(factor < factor_)) return;
  known_ = true;
  check_ = check;
  factor_ = factor;
}

float margin_of_safety(float factor, float required) {
  // For example, factor 1.5 against required 1.2 gives 1.5 / 1.2 - 1 = 0.25.
  return static_cast<float>(double(factor) / double(required) - 1.0);
}

RowMargin row_margin(const GoverningCheck& governing, float required) {
  RowMargin m;
  // With no check added, known stays false and the margin columns come out empty.
  if (!governing.known()) return m;
  m.known = true;
  m.check = governing.check();
  m.factor = governing.factor();
  m.margin = margin_of_safety(m.factor, required);
  return m;
}

std::string required_fault(float required) {
  // NaN, infinities, zero and negatives are refused, since required is the divisor in
  // margin_of_safety.
  if (std::isfinite(required) && required > 0) return {};
  return "must be a positive number";
}

void append_margin_fields(const RowMargin& margin, CsvDialect dialect,
                          std::vector<std::string>& out) {
  if (!margin.known) {
    out.insert(out.end(), kMarginColumns.size(), std::string());
    return;
  }
  out.emplace_back(check_name(margin.check));
  out.push_back(csv_number_text(margin.factor, dialect));
  out.push_back(csv_number_text(margin.margin, dialect));
}

}  // namespace quarven::tables
