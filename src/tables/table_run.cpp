#include "tables/table_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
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

// Reads the next block of rows; false when the table has no more.
bool read_block(CsvReader& reader, Block& block, long& next_number, long long& bytes_read) {
  block.size = 0;
  size_t bytes = 0;
  while (block.size < kBlockRows && bytes < kBlockBytes) {
    if (block.rows.size() == block.size) block.rows.emplace_back();
    TableRow& row = block.rows[block.size];
    if (!reader.next(row.record)) break;
    row.number = next_number++;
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
             const std::string& envelope_folder, CsvDialect dialect, RowSink& sink)
      : threads_(static_cast<size_t>(threads)), folder_(envelope_folder), sink_(sink) {
    for (int t = 0; t < threads; ++t) {
      analysers_.push_back(
          std::make_unique<RowAnalyser>(columns, materials, envelope_folder, dialect));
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
          write_row_envelope(folder_, result);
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

class Progress {
 public:
  Progress(std::ostream& out, bool shown, long long total_bytes)
      : out_(out), shown_(shown), total_bytes_(total_bytes), start_(Clock::now()) {}

  // Redraws the line, at most four times a second.
  void show(long rows, long long bytes_read) {
    if (!shown_) return;
    const Clock::time_point now = Clock::now();
    if (drawn_ && now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? rows / seconds : 0;
    char line[160];
    int n = std::snprintf(line, sizeof line, "\rquarven-batch: %ld rows, %.0f rows/s", rows, rate);
    if (total_bytes_ > 0 && bytes_read > 0 && seconds > 0.5) {
      const double left = seconds * double(total_bytes_ - bytes_read) / double(bytes_read);
      const long s = left > 0 ? static_cast<long>(left + 0.5) : 0;
      n += std::snprintf(line + n, sizeof line - size_t(n), ", %ld:%02ld left", s / 60, s % 60);
    }
    out_ << line << "\033[K" << std::flush;
    drawn_ = true;
  }
  void clear() {
    if (drawn_) out_ << "\r\033[K" << std::flush;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& out_;
  bool shown_;
  long long total_bytes_;
  Clock::time_point start_;
  Clock::time_point last_;
  bool drawn_ = false;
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

bool is_special_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool WholeFileWriter::open(const std::string& path) {
  discard();
  path_ = path;
  renaming_ = false;
  special_ = is_special_file(path);
  if (special_) {
    stream_.open(path, std::ios::binary);
  } else {
    temporary_ = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary_.data());
    if (fd < 0) {
      error_number_ = errno;
      temporary_.clear();
      return false;
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    stream_.open(temporary_, std::ios::binary | std::ios::trunc);
  }
  if (!stream_) {
    error_number_ = errno;
    discard();
    return false;
  }
  return true;
}

bool WholeFileWriter::commit() {
  errno = 0;
  stream_.close();
  if (!stream_) {
    error_number_ = errno != 0 ? errno : EIO;
    discard();
    return false;
  }
  if (!temporary_.empty() && ::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error_number_ = errno;
    renaming_ = true;
    discard();
    return false;
  }
  temporary_.clear();
  return true;
}

void WholeFileWriter::discard() {
  if (stream_.is_open()) stream_.close();
  stream_.clear();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error) {
  WholeFileWriter file;
  if (!file.open(path)) {
    error = (file.special() ? "cannot write " : "cannot create ") + path + ": " +
            std::strerror(file.error_number());
    return false;
  }
  file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.commit()) {
    error = "cannot write " + path + ": " + std::strerror(file.error_number());
    return false;
  }
  return true;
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
                  RowSink& sink) {
  WorkerPool pool(std::max(threads, 1), columns, materials, envelope_folder, dialect, sink);
  Block blocks[2];
  long next_number = 1;
  long long bytes_read = 0;
  int current = 0;
  bool more = read_block(reader, blocks[current], next_number, bytes_read);
  while (more) {
    Block& block = blocks[current];
    sink.block_start(block.rows[0].number, block.size, bytes_read);
    pool.start(block);
    // The next block is read while the workers analyse this one.
    Block& next = blocks[1 - current];
    more = read_block(reader, next, next_number, bytes_read);
    while (!pool.wait(std::chrono::milliseconds(250))) sink.waiting(pool.rows_done(), bytes_read);
    sink.block_done(std::span<TableRow>(block.rows.data(), block.size), bytes_read);
    current = 1 - current;
  }
}

namespace {

// quarven-batch's result table: each row's input fields and result columns
// made into its line on the worker thread, the lines written in table order.
class ResultTableSink : public RowSink {
 public:
  ResultTableSink(std::ostream& out, size_t input_columns, CsvDialect dialect, int threads,
                  Progress& progress, RunSummary& summary)
      : out_(out),
        input_columns_(input_columns),
        dialect_(dialect),
        scratch_(static_cast<size_t>(std::max(threads, 1))),
        progress_(progress),
        summary_(summary) {}

  void take(int worker, TableRow& row, RowResult& result) override {
    Scratch& s = scratch_[static_cast<size_t>(worker)];
    const CsvRecord& record = row.record;
    // Every input column is copied (empty for a row the table reader could
    // not take); a ragged row is cut or padded to the header so that the
    // table stays rectangular (its status says so).
    s.fields.clear();
    for (size_t c = 0; c < input_columns_; ++c) {
      s.fields.push_back(c < record.fields.size() ? std::string_view(record.fields[c])
                                                  : std::string_view());
    }
    write_row_fields(result.values, dialect_, s.texts);
    for (const std::string& text : s.texts) s.fields.push_back(text);
    row.output.clear();
    append_csv_record(row.output, std::span<const std::string_view>(s.fields), dialect_);
    row.error = result.error();
  }

  void block_done(std::span<TableRow> rows, long long bytes_read) override {
    text_.clear();
    for (const TableRow& row : rows) {
      text_ += row.output;
      if (row.error) ++summary_.error_rows;
    }
    summary_.rows += static_cast<long>(rows.size());
    out_ << text_;
    progress_.show(summary_.rows, bytes_read);
  }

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
  CsvDialect dialect_;
  std::vector<Scratch> scratch_;
  Progress& progress_;
  RunSummary& summary_;
  std::string text_;
};

}  // namespace

RunSummary run_table(std::istream& table, std::ostream& out, std::ostream& errors,
                     const MaterialSet& materials, const RunSettings& settings) {
  RunSummary summary;
  CsvReader reader(table, {}, settings.dialect);
  CsvRecord header;
  TableColumns columns;
  std::string problem;
  if (!read_table_header(reader, header, columns, problem)) {
    errors << settings.table_name << ": " << problem << '\n';
    summary.table_unusable = true;
    return summary;
  }

  summary.dialect = reader.dialect();
  std::string text;
  std::vector<std::string_view> names(header.fields.begin(), header.fields.end());
  names.insert(names.end(), kResultColumns.begin(), kResultColumns.end());
  append_csv_record(text, std::span<const std::string_view>(names), summary.dialect);
  out << text;

  Progress progress(errors, settings.progress, settings.table_bytes);
  ResultTableSink sink(out, columns.count, summary.dialect, settings.threads, progress, summary);
  analyse_rows(reader, columns, materials, settings.envelope_folder, summary.dialect,
               settings.threads, sink);
  progress.clear();
  out.flush();
  if (summary.rows == 0) errors << settings.table_name << ": a header and no rows\n";
  return summary;
}

}  // namespace quarven::tables
