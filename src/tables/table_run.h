// The row pipeline of the table commands: the table read in blocks, every
// row analysed on the worker threads, the rows handed back in input order.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "records/csv.h"
#include "tables/row_analysis.h"

namespace quarven::tables {

// Reads the header, the table's first record, and the columns it names.
// False with the reason when there is none or it cannot be used ("the table
// is empty: ...", "line 1: the header: ...", "no 'layup' column ...").
bool read_table_header(CsvReader& reader, CsvRecord& header, TableColumns& columns,
                       std::string& problem);

// A row of a table as read, and what the caller makes of its result.
struct TableRow {
  CsvRecord record;
  long number = 0;  // 1 for the first row after the header
  // Why the row may not write the file it asks for (an earlier row asked
  // for it), or empty: the row is then an error.
  std::string refusal;
  std::string output;  // the caller's: the row made into its output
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
// while the calling thread reads the next one. With an events folder ("" or
// ending with '/') each last-ply row's events file is written there. A row
// that asks for the file an earlier row asked for (the same name) is an
// error naming that row, and the earlier row's file stays as it wrote it.
void analyse_rows(CsvReader& reader, const TableColumns& columns, const MaterialSet& materials,
                  const std::string& envelope_folder, CsvDialect dialect, int threads,
                  RowSink& sink, const std::string* events_folder = nullptr);

// Runs work(worker, first, last) over the rows [0, rows) on `threads`
// threads (worker 0 .. threads-1, so that each may keep its own
// RowAnalyser), every thread claiming at most `claim` rows at a time (fewer
// as the rows run out); returns when all are done. An exception thrown by
// `work` is thrown again here. Workers that store results side by side in
// shared arrays claim enough rows (a few hundred) not to share cache lines.
void for_each_row_range(size_t rows, int threads,
                        const std::function<void(int worker, size_t first, size_t last)>& work,
                        size_t claim = 8);

}  // namespace quarven::tables
