// The results table of quarven-batch (one CSV row per analysed laminate,
// the input columns followed by the result columns and `status`) read as a
// sweep: one numeric column against another, a line per value of a third.
// The results tables of quarven-design (the best laminates of each ply
// count) read as a sweep too: the best load factor against the plies or the
// thickness, a line per table. Either dialect of CSV is read, commas or
// semicolons with decimal commas, as the header line shows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarven::pictures {

// Whether the bytes start with the header of a results table: a CSV record
// with a column named `status`.
bool is_results_table(std::string_view bytes);

// Whether the bytes start with the header of a table of laminates for
// quarven-batch (a `layup` column) that has not been analysed yet.
bool is_batch_input_table(std::string_view bytes);

struct SweepRequest {
  std::string x;                  // column along the x axis
  std::string y = "load_factor";  // column along the y axis
  std::string by = "criterion";   // one line per value of this column
};

struct SweepSeries {
  std::string label;                              // the value of the `by` column
  std::vector<std::pair<double, double>> points;  // (x, y), in increasing x
};

struct SweepSkip {
  std::string reason;  // "no failure", "error", "no load_factor", ...
  std::size_t rows = 0;
};

struct Sweep {
  std::string name;                 // the file, as given (the files, between commas)
  std::string title, subtitle;      // above the picture
  std::string x_label, y_label;     // the column names as in the header
  std::string by_label;             // likewise; the legend's heading
  std::vector<SweepSeries> series;  // in the order of the legend
  std::size_t rows = 0;             // data rows of the table
  std::size_t drawn = 0;            // rows drawn as points
  std::vector<SweepSkip> left_out;  // rows not drawn, by reason in order of first appearance
  std::optional<double> required;   // a level of y ruled across the picture, within its range
};

// Reads the table `name`. Column names are matched exactly, else without
// regard to case. Rows whose status is not `ok`, and rows with an empty x
// or y, are left out and counted. Under `criterion` (the column missing
// meaning Tsai-Wu for every row, as for quarven-batch) the series are named
// and ordered by criterion, whatever the spelling in the table. Throws
// ResultFileError naming the file (and the line, for a row) when a column is
// missing, a drawn row holds no number where one is needed, no row is left
// to draw, or there are more lines than kMaxSeries.
Sweep read_sweep(std::string_view bytes, std::string_view name, const SweepRequest& request);

// Whether the bytes start with the header of a results table of
// quarven-design: columns plies, rank, layup, load_factor and status.
bool is_design_table(std::string_view bytes);

struct DesignTable {
  std::string name;   // the file, as given
  std::string bytes;  // its content
};

struct DesignRequest {
  bool thickness = false;          // x the thickness column, not the plies
  std::optional<double> required;  // the factor every case must reach
};

// Reads results tables of quarven-design as one sweep: one series per table
// (named by the file), a point per ply count (or thickness) at the load
// factor of its best laminate (rank 1). Rows of a lower rank and rows with a
// status are left out and counted. Throws ResultFileError as read_sweep does.
Sweep read_design_sweep(const std::vector<DesignTable>& tables, const DesignRequest& request);

}  // namespace quarven::pictures
