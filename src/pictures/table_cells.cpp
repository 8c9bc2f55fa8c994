/*
 * Prepares table cells for messages and reads them as numbers: the cell is trimmed, one leading
 * '+' dropped and the dialect's decimal mark turned into a point, then read_float reads it, and
 * overflow and non-finite results are refused.
 */
#include "pictures/table_cells.h"

#include <algorithm>
#include <cmath>

#include "records/number_text.h"

namespace quarven::pictures {

std::string quoted_cell(std::string_view text) {
  std::string out = "'";
  for (char c : text.substr(0, 30)) {
    out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  }
  return out + (text.size() > 30 ? "...'" : "'");
}

TableNumber read_table_number(std::string_view field, double& value, CsvDialect dialect) {
  std::string_view text = trimmed_cell(field);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::string pointed;
  // A copy is made only when a mark other than a point occurs: with ',' as mark, '3,5' is read as
  // '3.5'.
  if (dialect.decimal_mark != '.' && text.find(dialect.decimal_mark) != std::string_view::npos) {
    pointed = text;
    std::replace(pointed.begin(), pointed.end(), dialect.decimal_mark, '.');
    text = pointed;
  }
  const FloatFromText read = read_float(text);
  if (read.status == TextToFloat::not_a_number) return TableNumber::not_a_number;
  if (read.status == TextToFloat::overflow || !std::isfinite(read.value)) {
    return TableNumber::not_finite;
  }
  // value is written only on success.
  value = read.value;
  return TableNumber::ok;
}

}  // namespace quarven::pictures
