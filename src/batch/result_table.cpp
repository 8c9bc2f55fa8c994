/*
 * Runs one table through the row analysis and streams the result table. run_table reads the header
 * and writes it extended by the result column groups the input columns call for, then hands the
 * rows to analyse_rows with a ResultTableSink. The sink's take builds each row's output line on
 * the worker that analysed it, using only that worker's scratch buffers. block_done then writes a
 * block's lines in the order they arrive, adds rows and errors to the shared RunSummary and
 * redraws the progress line. The same column flags decide both the header and each line, so every
 * line matches the header's columns.
 */
#include "batch/result_table.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "batch/progress_line.h"
#include "tables/margin.h"
#include "tables/row_buckling.h"
#include "tables/table_run.h"

namespace quarven::batch {
namespace {

// quarven-batch's result table: each row's input fields and result columns
// made into its line on the worker thread, the lines written in table order.
class ResultTableSink : public tables::RowSink {
 public:
  // scratch_ gets one entry per worker, and at least one even when threads is zero or negative,
  // because take indexes it by worker number.
  ResultTableSink(std::ostream& out, size_t input_columns, bool last_ply_columns, bool buckling,
                  bool margins, CsvDialect dialect, int threads, ProgressLine& progress,
                  RunSummary& summary)
      : out_(out),
        input_columns_(input_columns),
        last_ply_columns_(last_ply_columns),
        buckling_(buckling),
        margins_(margins),
        dialect_(dialect),
        scratch_(static_cast<size_t>(std::max(threads, 1))),
        progress_(progress),
        summary_(summary) {}

  // Runs on the worker that analysed the row and touches only that worker's scratch entry; the
  // finished line is left in row.output for block_done.
  void take(int worker, tables::TableRow& row, tables::RowResult& result) override {
    Scratch& s = scratch_[static_cast<size_t>(worker)];
    const CsvRecord& record = row.record;
    // Every input column is copied (empty for a row the table reader could
    // not take); a ragged row is cut or padded to the header so that the
    // table stays rectangular (its status says so).
    s.fields.clear();
    // With a 5-column header, a 3-field row gets two empty fields and a 7-field row loses its last
    // two.
    for (size_t c = 0; c < input_columns_; ++c) {
      s.fields.push_back(c < record.fields.size() ? std::string_view(record.fields[c])
                                                  : std::string_view());
    }
    tables::write_row_fields(result.values, dialect_, s.texts);
    if (last_ply_columns_)
      tables::append_last_ply_fields(result.values.last_ply, dialect_, s.texts);
    // The groups are appended in the same order run_table puts their names into the header:
    // last-ply, then buckling, then margins.
    if (buckling_) tables::append_buckling_fields(result.values.buckling, dialect_, s.texts);
    if (margins_) tables::append_margin_fields(result.values.margin, dialect_, s.texts);
    // Views into s.texts are taken only after every append, since a later append could reallocate
    // the vector and leave earlier views dangling.
    for (const std::string& text : s.texts) s.fields.push_back(text);
    row.output.clear();
    append_csv_record(row.output, std::span<const std::string_view>(s.fields), dialect_);
    // The row's error flag is kept with the row so block_done can count it once the block is
    // written.
    row.error = result.error();
  }

  void block_done(std::span<tables::TableRow> rows, long long bytes_read) override {
    // The block is gathered into text_ and reaches the stream in a single write; text_ keeps its
    // capacity from one block to the next.
    text_.clear();
    for (const tables::TableRow& row : rows) {
      text_ += row.output;
      if (row.error) ++summary_.error_rows;
    }
    summary_.rows += static_cast<long>(rows.size());
    out_ << text_;
    progress_.show(summary_.rows, bytes_read);
  }

  // Keeps the progress line current between blocks, using the counts that analyse_rows passes in.
  void waiting(long rows_done, long long bytes_read) override {
    progress_.show(rows_done, bytes_read);
  }

 private:
  struct Scratch {
    std::vector<std::string_view> fields;
    std::vector<std::string> texts;
  };
  std::ostream& out_;
  size_t input_columns_;
  bool last_ply_columns_;  // the table has an analysis column
  bool buckling_;          // the table has a plate column: the buckling columns follow
  bool margins_;           // the margin columns close the row
  CsvDialect dialect_;
  std::vector<Scratch> scratch_;
  ProgressLine& progress_;
  RunSummary& summary_;
  std::string text_;
};

}  // namespace

RunSummary run_table(std::istream& table, std::ostream& out, std::ostream& errors,
                     const tables::MaterialSet& materials, const RunSettings& settings) {
  RunSummary summary;
  CsvReader reader(table, {}, settings.dialect);
  CsvRecord header;
  tables::TableColumns columns;
  std::string problem;
  // A header that cannot be used gives one message line and an unusable summary, and nothing is
  // written to out.
  if (!tables::read_table_header(reader, header, columns, problem)) {
    errors << settings.table_name << ": " << problem << '\n';
    summary.table_unusable = true;
    return summary;
  }
  // Near-miss column names only produce warnings; the run goes on.
  for (const tables::CloseColumn& close : columns.close) {
    errors << settings.table_name << ": " << tables::close_column_warning(close) << '\n';
  }

  // The dialect the reader settled on, whether given or guessed, is also used to write the
  // results.
  summary.dialect = reader.dialect();
  std::string text;
  std::vector<std::string_view> names(header.fields.begin(), header.fields.end());
  names.insert(names.end(), tables::kResultColumns.begin(), tables::kResultColumns.end());
  // The last-ply columns appear only when the table has an analysis column.
  const bool last_ply_columns = columns[tables::Input::analysis].has_value();
  if (last_ply_columns) {
    names.insert(names.end(), tables::kLastPlyColumns.begin(), tables::kLastPlyColumns.end());
  }
  const bool buckling = tables::has_plate_columns(columns);
  if (buckling) {
    names.insert(names.end(), tables::kBucklingColumns.begin(), tables::kBucklingColumns.end());
  }
  const bool margins = tables::has_margin_columns(columns);
  if (margins) {
    names.insert(names.end(), tables::kMarginColumns.begin(), tables::kMarginColumns.end());
  }
  append_csv_record(text, std::span<const std::string_view>(names), summary.dialect);
  out << text;

  ProgressLine progress(errors, settings.progress, settings.table_bytes);
  // columns.count input fields per line keeps each line as wide as the header's input part.
  ResultTableSink sink(out, columns.count, last_ply_columns, buckling, margins, summary.dialect,
                       settings.threads, progress, summary);
  tables::analyse_rows(reader, columns, materials, settings.envelope_folder, summary.dialect,
                       settings.threads, sink,
                       settings.events_folder ? &*settings.events_folder : nullptr);
  // The progress line is erased before the final message, so that message starts on a clean line.
  progress.clear();
  out.flush();
  // A table with only a header still has its header line written; this message is only a warning.
  if (summary.rows == 0) errors << settings.table_name << ": a header and no rows\n";
  return summary;
}

}  // namespace quarven::batch
