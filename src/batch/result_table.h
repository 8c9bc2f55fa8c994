// quarven-batch's result table: each row of the table with its result
// columns, written in table order, the envelope files into their folder.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "records/csv.h"
#include "tables/row_analysis.h"

namespace quarven::batch {

struct RunSettings {
  int threads = 1;                   // worker threads, at least 1
  std::string envelope_folder = "";  // where envelope files go ("" the working folder, else "dir/")
  // Where last-ply rows' events files go ("dir/"); nothing: none are written.
  std::optional<std::string> events_folder = std::nullopt;
  std::string table_name = "-";  // names the table in messages
  long long table_bytes = -1;    // the table's size when known, for the time left
  bool progress = false;         // a progress line on `errors`, redrawn a few times a second
  // The table's dialect, which the results take too; nothing: guessed from
  // the header line.
  std::optional<CsvDialect> dialect = std::nullopt;
};

struct RunSummary {
  long rows = 0;
  long error_rows = 0;
  bool table_unusable = false;  // nothing could be read (no header, no layup column, ...)
  CsvDialect dialect;           // the table's, given or guessed
};

// Reads the table from `table`, writes the result table to `out` and the
// envelope files into the folder. A table that cannot be used at all gets one
// line on `errors` ("<table>: <reason>") and no output.
RunSummary run_table(std::istream& table, std::ostream& out, std::ostream& errors,
                     const tables::MaterialSet& materials, const RunSettings& settings);

}  // namespace quarven::batch
