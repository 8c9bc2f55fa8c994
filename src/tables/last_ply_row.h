// What the table commands make of a last-ply row: the row's analysis choice
// and degradation read from their columns, the three last-ply result
// columns, and the events file of the row.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/last_ply_failure.h"
#include "records/csv.h"
#include "records/event_columns.h"

namespace quarven::tables {

// The result columns a table with an `analysis` column has after the others.
inline constexpr std::array<std::string_view, 3> kLastPlyColumns = {"last_ply_factor", "events",
                                                                    "event_sequence"};

// The analysis a row asks for in its `analysis` field: empty or
// "first-ply" (any case, blanks around) for first-ply failure, "last-ply"
// for the progressive analysis. False for any other text.
bool read_analysis_choice(std::string_view field, bool& last_ply);

// The refusal of an `analysis` field that names no analysis.
std::string analysis_refusal(std::string_view field);

// A last-ply row's results.
struct LastPlyRowValues {
  bool has_events = false;  // a last-ply row that fails under load
  float last_factor = 0;
  int events = 0;
  std::string sequence;  // "4:MATRIX@326.7;3:MATRIX@331.2;...", shortest digits
};

// The values of a last-ply result, the factors in the table's convention.
void put_last_ply_values(const LastPlyFailure& result, CsvDialect dialect,
                         LastPlyRowValues& values);

// The texts of kLastPlyColumns, appended to `out`.
void append_last_ply_fields(const LastPlyRowValues& values, CsvDialect dialect,
                            std::vector<std::string>& out);

// The events file of a result: the header of kEventColumns, the unloaded
// laminate's row, then the states before and after each event's discount
// (an `after` row with empty strains when the discount left [ABD]
// singular).
std::string events_file_text(const LastPlyFailure& result, CsvDialect dialect);

}  // namespace quarven::tables
