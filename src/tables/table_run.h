// A whole batch run: the table read in blocks, every row analysed on the
// worker threads, the results written in input order.
#pragma once

#include <cstddef>
#include <fstream>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "records/csv.h"
#include "tables/row_analysis.h"

namespace quarven::tables {

struct RunSettings {
  int threads = 1;                   // worker threads, at least 1
  std::string envelope_folder = "";  // where envelope files go ("" the working folder, else "dir/")
  std::string table_name = "-";      // names the table in messages
  long long table_bytes = -1;        // the table's size when known, for the time left
  bool progress = false;             // a progress line on `errors`, redrawn a few times a second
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

// Reads the header, the table's first record, and the columns it names.
// False with the reason when there is none or it cannot be used ("the table
// is empty: ...", "line 1: the header: ...", "no 'layup' column ...").
bool read_table_header(CsvReader& reader, CsvRecord& header, TableColumns& columns,
                       std::string& problem);

// A row of a table as read, and what the caller makes of its result.
struct TableRow {
  CsvRecord record;
  long number = 0;     // 1 for the first row after the header
  std::string output;  // the caller's: quarven-batch's result row
  bool error = false;  // the caller's: the row's status is an error
};

// What is done with the rows of a table as they are analysed.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // On the calling thread, before a block of `rows` rows numbered from
  // `first_number` on is analysed; `bytes_read` counts the bytes of the
  // fields read so far, this block's included.
  virtual void block_start(long /*first_number*/, size_t /*rows*/, long long /*bytes_read*/) {}
  // On the thread of worker `worker` (0 .. threads-1): a row analysed, its
  // envelope file written.
  virtual void take(int worker, TableRow& row, RowResult& result) = 0;
  // On the calling thread: the block's rows in table order, all taken
  // (`bytes_read` counts the next block's too, read meanwhile).
  virtual void block_done(std::span<TableRow> /*rows*/, long long /*bytes_read*/) {}
  // On the calling thread, a few times a second while a block is analysed:
  // the rows analysed so far.
  virtual void waiting(long /*rows_done*/, long long /*bytes_read*/) {}
};

// Analyses the rows after the header in blocks (a few thousand rows or a
// few megabytes, so that memory stays the same whatever the table's length),
// each block shared out among `threads` worker threads, a few rows at a time,
// while the calling thread reads the next one.
void analyse_rows(CsvReader& reader, const TableColumns& columns, const MaterialSet& materials,
                  const std::string& envelope_folder, CsvDialect dialect, int threads,
                  RowSink& sink);

// Reads the table from `table`, writes the result table to `out` and the
// envelope files into the folder. A table that cannot be used at all gets one
// line on `errors` ("<table>: <reason>") and no output.
RunSummary run_table(std::istream& table, std::ostream& out, std::ostream& errors,
                     const MaterialSet& materials, const RunSettings& settings);

// Runs work(worker, first, last) over the rows [0, rows) on `threads`
// threads (worker 0 .. threads-1, so that each may keep its own
// RowAnalyser), every thread claiming at most `claim` rows at a time (fewer
// as the rows run out); returns when all are done. An exception thrown by
// `work` is thrown again here. Workers that store results side by side in
// shared arrays claim enough rows (a few hundred) not to share cache lines.
void for_each_row_range(size_t rows, int threads,
                        const std::function<void(int worker, size_t first, size_t last)>& work,
                        size_t claim = 8);

// A file written whole or not at all: what goes into stream() is written to
// a temporary file in the target's folder, renamed over the target by
// commit() once complete. A device or a pipe (/dev/null, /dev/stdout, a FIFO)
// is written into as it stands: renaming a file over it would replace the
// device itself. Left uncommitted, the temporary file is removed.
class WholeFileWriter {
 public:
  WholeFileWriter() = default;
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;
  ~WholeFileWriter() { discard(); }

  // Creates the temporary file (opens the device); false when it cannot,
  // error_number() saying why.
  bool open(const std::string& path);
  std::ostream& stream() { return stream_; }
  // Closes the file and renames it over the target; false when a write, the
  // closing or the renaming failed (the temporary file removed), with
  // error_number() and renaming() saying why and where.
  bool commit();
  // Removes the temporary file: the target stays as it was.
  void discard();

  bool special() const { return special_; }    // a device or a pipe, written in place
  bool renaming() const { return renaming_; }  // commit failed at the renaming
  int error_number() const { return error_number_; }

 private:
  std::string path_;
  std::string temporary_;
  std::ofstream stream_;
  bool special_ = false;
  bool renaming_ = false;
  int error_number_ = 0;
};

// Writes `bytes` to `path` through a temporary file in the same folder,
// renamed over it when complete: never a half-written file. A device or a
// pipe is written into directly. False (with the reason) on any failure, the
// temporary file removed.
bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error);

// Whether `path` names an existing device or pipe (not a regular file or a
// folder): output is written straight into such a file, never renamed over it.
bool is_special_file(const std::string& path);

}  // namespace quarven::tables
