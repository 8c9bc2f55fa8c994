/*
 * Reads measured failure points from two-column CSV text so they can be drawn over an envelope.
 * The bytes first pass through without_comments, then a CsvReader splits what is left into
 * records. read_points_file skips blank rows and lets the first non-blank row be a header when
 * neither of its fields is a number. It turns every other row into a pair, or throws
 * ResultFileError naming the file and the reader's line number. The plane's labels are used only
 * to check a header that names resultants and to word the messages.
 */
#include "pictures/points_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "pictures/result_files.h"
#include "pictures/table_cells.h"
#include "records/csv.h"

namespace quarven::pictures {
namespace {

bool is_resultant(std::string_view text) {
  static constexpr std::string_view kNames[] = {"nxx", "nyy", "nxy", "mxx", "myy", "mxy"};
  // A cell counts as a resultant when its folded form is one of the six lowercase names.
  return std::find(std::begin(kNames), std::end(kNames), folded_cell(text)) != std::end(kNames);
}

// The bytes with every comment line emptied (its line end kept, so that the
// reader's line numbers stay those of the file): a comment may hold quotes
// or commas that are no part of any row.
std::string without_comments(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    // Each line keeps its '\n' (the last line may have none), so everything other than a comment
    // is copied byte for byte.
    std::string_view line = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1);
    bytes.remove_prefix(line.size());
    std::string_view content = line;
    // A UTF-8 byte order mark at a line's start must not hide a '#' after it.
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
    if (trimmed_cell(content).starts_with('#')) {
      // Only the line end is kept, so a last comment line with no line end leaves nothing behind.
      out += line.ends_with("\r\n") ? "\r\n" : line.ends_with('\n') ? "\n" : "";
    } else {
      out += line;
    }
  }
  return out;
}

}  // namespace

MeasuredPoints read_points_file(std::string_view bytes, std::string_view name,
                                std::string_view first_label, std::string_view second_label) {
  MeasuredPoints measured{std::string(name), {}};
  // fail always throws, so code after a call runs only when that check passed.
  auto fail = [&](std::int64_t line, const std::string& reason) {
    throw ResultFileError(measured.name + ":" + std::to_string(line) + ": " + reason);
  };
  std::istringstream in(without_comments(bytes));
  CsvReader reader(in);
  CsvRecord record;
  // first is cleared only by a non-blank row, so a header may follow blank or comment lines; a
  // header-like row later on is a bad row.
  bool first = true;
  while (reader.next(record)) {
    if (!record.error.empty()) fail(record.line, record.error);
    // A row of blanks only (a line of spaces, or ",") is as good as empty.
    bool blank = std::all_of(record.fields.begin(), record.fields.end(),
                             [](const std::string& f) { return trimmed_cell(f).empty(); });
    if (blank) continue;
    bool header = first;
    first = false;
    // A header must also have two fields, so "a,b,c" fails here before any header test.
    if (record.fields.size() != 2) {
      fail(record.line, "expected two numbers (" + std::string(first_label) + ", " +
                            std::string(second_label) + "), found " +
                            std::to_string(record.fields.size()) +
                            (record.fields.size() == 1 ? " field" : " fields"));
    }
    double values[2] = {0, 0};
    TableNumber read[2];
    for (size_t k = 0; k < 2; ++k) read[k] = read_table_number(record.fields[k], values[k]);
    // A header needs both fields to be non-numeric; "Nxx,5" in the first row is refused with
    // column 1 not being a number.
    if (header && read[0] == TableNumber::not_a_number && read[1] == TableNumber::not_a_number) {
      const auto& f = record.fields;
      // Other header text, such as "load x,load y", is skipped unchecked; only a pair of resultant
      // names must match the plane in order, so "Nyy,Nxx" is refused for an Nxx-Nyy envelope.
      if (is_resultant(f[0]) && is_resultant(f[1]) &&
          (folded_cell(f[0]) != folded_cell(first_label) ||
           folded_cell(f[1]) != folded_cell(second_label))) {
        fail(record.line, "the columns are " + std::string(trimmed_cell(f[0])) + " and " +
                              std::string(trimmed_cell(f[1])) + ", the envelope's " +
                              std::string(first_label) + " and " + std::string(second_label));
      }
      continue;
    }
    for (size_t k = 0; k < 2; ++k) {
      const std::string column = "column " + std::to_string(k + 1);
      // Column 1 is checked before column 2, so a row that is bad in both columns is blamed on
      // column 1.
      if (read[k] == TableNumber::not_a_number) {
        fail(record.line, column + ": " + quoted_cell(record.fields[k]) + " is not a number");
      }
      if (read[k] == TableNumber::not_finite) {
        fail(record.line,
             column + ": " + quoted_cell(record.fields[k]) + " is not a finite number");
      }
    }
    measured.points.emplace_back(values[0], values[1]);
  }
  // Comments, blank lines and a header with no rows leave no points; this is refused with no line
  // number.
  if (measured.points.empty()) {
    throw ResultFileError(measured.name + ": no measured point in the file");
  }
  return measured;
}

}  // namespace quarven::pictures
