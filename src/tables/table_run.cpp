#include "tables/table_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "records/csv.h"

namespace quarven::tables {
namespace {

// A block holds at most this many rows, or about this many bytes of fields:
// memory stays the same whatever the length of the table.
constexpr size_t kBlockRows = 2048;
constexpr size_t kBlockBytes = 8 << 20;
// Rows a worker takes at a time: at least kClaim, and at most kLargestClaim
// while many are left; results of a few hundred rows stored side by side
// fill whole cache lines, so that two threads seldom write to one.
constexpr size_t kClaim = 8;
constexpr size_t kLargestClaim = 256;

// Claims the next rows of [0, rows) for one worker of `threads`: false when
// none are left. Claims shrink as the rows run out (a share of what is left,
// from `largest` down to `smallest`), so that no worker is left with a long
// claim while the others have finished.
bool claim_rows(std::atomic<size_t>& next, size_t rows, size_t threads, size_t smallest,
                size_t largest, size_t& first, size_t& last) {
  first = next.load();
  while (first < rows) {
    const size_t size = std::clamp((rows - first) / (2 * threads), smallest, largest);
    if (next.compare_exchange_weak(first, first + size)) {
      last = std::min(first + size, rows);
      return true;
    }
  }
  return false;
}

struct Block {
  std::vector<TableRow> rows;
  size_t size = 0;
};

// The files the rows of a table ask for, claimed in table order as the rows
// are read, before any is analysed: whichever thread analyses a row, the
// first row that names a file is the one that writes it.
struct FileClaims {
  const TableColumns& columns;
  bool events_files;
  RowFileNames names;

  void claim(TableRow& row) {
    row.refusal.clear();
    if (!row.record.error.empty()) return;
    row.refusal = names.claim(
        requested_row_files(row.record.fields, columns, row.number, events_files), row.number);
  }
};

// Reads the next block of rows; false when the table has no more.
bool read_block(CsvReader& reader, Block& block, long& next_number, long long& bytes_read,
                FileClaims* claims) {
  block.size = 0;
  size_t bytes = 0;
  while (block.size < kBlockRows && bytes < kBlockBytes) {
    if (block.rows.size() == block.size) block.rows.emplace_back();
    TableRow& row = block.rows[block.size];
    if (!reader.next(row.record)) break;
    row.number = next_number++;
    if (claims) claims->claim(row);
    for (const std::string& field : row.record.fields) bytes += field.size() + 1;
    ++block.size;
  }
  bytes_read += static_cast<long long>(bytes);
  return block.size > 0;
}

// The worker threads: each block is shared out among them, rows claimed a
// few at a time; the caller waits for the whole block.
class WorkerPool {
 public:
  WorkerPool(int threads, const TableColumns& columns, const MaterialSet& materials,
             const std::string& envelope_folder, CsvDialect dialect, RowSink& sink,
             const std::string* events_folder)
      : threads_(static_cast<size_t>(threads)),
        folder_(envelope_folder),
        events_folder_(events_folder),
        sink_(sink) {
    for (int t = 0; t < threads; ++t) {
      analysers_.push_back(std::make_unique<RowAnalyser>(columns, materials, envelope_folder,
                                                         dialect, events_folder != nullptr));
    }
    for (int t = 0; t < threads; ++t) workers_.emplace_back([this, t] { work(t); });
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  void start(Block& block) {
    std::lock_guard lock(mutex_);
    block_ = &block;
    next_.store(0);
    finished_ = 0;
    ++generation_;
    wake_.notify_all();
  }

  // Waits up to `timeout` for the block; true when it is done.
  bool wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, timeout, [this] { return finished_ == workers_.size(); });
  }

  long rows_done() const { return rows_done_.load(std::memory_order_relaxed); }

 private:
  void work(int t) {
    RowAnalyser& analyser = *analysers_[static_cast<size_t>(t)];
    RowResult result;
    unsigned seen = 0;
    while (true) {
      Block* block = nullptr;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
        block = block_;
      }
      size_t first = 0, last = 0;
      while (claim_rows(next_, block->size, threads_, kClaim, kLargestClaim, first, last)) {
        for (size_t i = first; i < last; ++i) {
          TableRow& row = block->rows[i];
          analyser.analyse(row.record, row.number, result);
          if (!row.refusal.empty()) refuse_row(result, row.refusal);
          write_row_envelope(folder_, result);
          if (events_folder_) write_row_events(*events_folder_, result);
          sink_.take(t, row, result);
        }
        rows_done_.fetch_add(static_cast<long>(last - first), std::memory_order_relaxed);
      }
      {
        std::lock_guard lock(mutex_);
        ++finished_;
      }
      done_.notify_all();
    }
  }

  const size_t threads_;
  const std::string folder_;
  const std::string* events_folder_;
  RowSink& sink_;
  std::vector<std::unique_ptr<RowAnalyser>> analysers_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  Block* block_ = nullptr;
  unsigned generation_ = 0;
  size_t finished_ = 0;
  bool stopping_ = false;
  std::atomic<size_t> next_{0};
  std::atomic<long> rows_done_{0};
};

}  // namespace

void for_each_row_range(size_t rows, int threads,
                        const std::function<void(int worker, size_t first, size_t last)>& work,
                        size_t claim) {
  claim = std::max<size_t>(claim, 1);
  const size_t smallest = std::min<size_t>(claim, kClaim);
  if (threads <= 1 || rows <= smallest) {
    if (rows > 0) work(0, 0, rows);
    return;
  }
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::exception_ptr failure;
  auto run = [&](int worker) {
    try {
      size_t first = 0, last = 0;
      while (claim_rows(next, rows, static_cast<size_t>(threads), smallest, claim, first, last)) {
        work(worker, first, last);
      }
    } catch (...) {
      std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      next.store(rows);
    }
  };
  std::vector<std::thread> workers;
  for (int t = 1; t < threads; ++t) workers.emplace_back(run, t);
  run(0);
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
}

bool read_table_header(CsvReader& reader, CsvRecord& header, TableColumns& columns,
                       std::string& problem) {
  if (!reader.next(header)) {
    problem = "the table is empty: it needs a header line naming its columns";
    return false;
  }
  if (!header.error.empty()) {
    problem = "line " + std::to_string(header.line) + ": the header: " + header.error;
    return false;
  }
  return read_header(header.fields, columns, problem);
}

void analyse_rows(CsvReader& reader, const TableColumns& columns, const MaterialSet& materials,
                  const std::string& envelope_folder, CsvDialect dialect, int threads,
                  RowSink& sink, const std::string* events_folder) {
  WorkerPool pool(std::max(threads, 1), columns, materials, envelope_folder, dialect, sink,
                  events_folder);
  Block blocks[2];
  long next_number = 1;
  long long bytes_read = 0;
  int current = 0;
  // Only a table whose rows can ask for files has names to claim.
  const bool files =
      columns[Input::envelope].has_value() || (events_folder && columns[Input::analysis]);
  std::optional<FileClaims> claims;
  if (files) claims.emplace(FileClaims{columns, events_folder != nullptr, {}});
  FileClaims* const claiming = claims ? &*claims : nullptr;
  bool more = read_block(reader, blocks[current], next_number, bytes_read, claiming);
  while (more) {
    Block& block = blocks[current];
    sink.block_start(block.rows[0].number, block.size, bytes_read);
    pool.start(block);
    // The next block is read while the workers analyse this one.
    Block& next = blocks[1 - current];
    more = read_block(reader, next, next_number, bytes_read, claiming);
    while (!pool.wait(std::chrono::milliseconds(250))) sink.waiting(pool.rows_done(), bytes_read);
    sink.block_done(std::span<TableRow>(block.rows.data(), block.size), bytes_read);
    current = 1 - current;
  }
}

}  // namespace quarven::tables
