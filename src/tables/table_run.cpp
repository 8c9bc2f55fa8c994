#include "tables/table_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// Rows a worker takes at a time.
constexpr size_t kClaim = 8;

struct Row {
  CsvRecord record;
  long number = 0;
  std::string output;  // the result row, CR LF included
  bool error = false;
};

struct Block {
  std::vector<Row> rows;
  size_t size = 0;
};

// Reads the next block of rows; false when the table has no more.
bool read_block(CsvReader& reader, Block& block, long& next_number, long long& bytes_read) {
  block.size = 0;
  size_t bytes = 0;
  while (block.size < kBlockRows && bytes < kBlockBytes) {
    if (block.rows.size() == block.size) block.rows.emplace_back();
    Row& row = block.rows[block.size];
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
             const std::string& envelope_folder, size_t input_columns, CsvDialect dialect)
      : input_columns_(input_columns), dialect_(dialect) {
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

  void start(Block& block, const std::string& folder) {
    std::lock_guard lock(mutex_);
    block_ = &block;
    folder_ = folder;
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
    std::vector<std::string_view> fields;
    unsigned seen = 0;
    while (true) {
      Block* block = nullptr;
      std::string folder;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
        block = block_;
        folder = folder_;
      }
      while (true) {
        const size_t first = next_.fetch_add(kClaim);
        if (first >= block->size) break;
        const size_t last = std::min(first + kClaim, block->size);
        for (size_t i = first; i < last; ++i) {
          analyse(analyser, block->rows[i], result, fields, folder);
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

  void analyse(RowAnalyser& analyser, Row& row, RowResult& result,
               std::vector<std::string_view>& fields, const std::string& folder) {
    const CsvRecord& record = row.record;
    analyser.analyse(record, row.number, result);
    // Every input column is copied (empty for a row the table reader could
    // not take); a ragged row is cut or padded to the header so that the
    // table stays rectangular (its status says so).
    fields.clear();
    for (size_t c = 0; c < input_columns_; ++c) {
      fields.push_back(c < record.fields.size() ? std::string_view(record.fields[c])
                                                : std::string_view());
    }
    write_row_envelope(folder, result);
    for (const std::string& field : result.fields) fields.push_back(field);
    row.output.clear();
    append_csv_record(row.output, std::span<const std::string_view>(fields), dialect_);
    row.error = result.error;
  }

  size_t input_columns_;
  CsvDialect dialect_;
  std::vector<std::unique_ptr<RowAnalyser>> analysers_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  Block* block_ = nullptr;
  std::string folder_;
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
                        const std::function<void(int worker, size_t first, size_t last)>& work) {
  if (threads <= 1 || rows <= kClaim) {
    if (rows > 0) work(0, 0, rows);
    return;
  }
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::exception_ptr failure;
  auto run = [&](int worker) {
    try {
      while (true) {
        const size_t first = next.fetch_add(kClaim);
        if (first >= rows) return;
        work(worker, first, std::min(first + kClaim, rows));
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

namespace {

// Writes all of `bytes` to `fd`; false with errno set when it cannot.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      if (done == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(done));
  }
  return true;
}

}  // namespace

bool is_special_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error) {
  // A device or a pipe (/dev/null, /dev/stdout, a FIFO) is written into as it
  // stands: renaming a file over it would replace the device itself.
  if (is_special_file(path)) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    bool ok = fd >= 0 && write_all(fd, bytes);
    int saved = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) ok = false, saved = errno;
    if (!ok) error = "cannot write " + path + ": " + std::strerror(saved);
    return ok;
  }
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = write_all(fd, bytes);
  int saved = errno;
  if (::fchmod(fd, 0644) != 0 && ok) ok = false, saved = errno;
  if (::close(fd) != 0 && ok) ok = false, saved = errno;
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) ok = false, saved = errno;
  if (!ok) {
    ::unlink(temporary.c_str());
    error = "cannot write " + path + ": " + std::strerror(saved);
  }
  return ok;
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

  WorkerPool pool(settings.threads, columns, materials, settings.envelope_folder, columns.count,
                  summary.dialect);
  Progress progress(errors, settings.progress, settings.table_bytes);
  Block blocks[2];
  long next_number = 1;
  long long bytes_read = 0;
  int current = 0;
  bool more = read_block(reader, blocks[current], next_number, bytes_read);
  while (more) {
    Block& block = blocks[current];
    pool.start(block, settings.envelope_folder);
    // The next block is read while the workers analyse this one.
    Block& next = blocks[1 - current];
    more = read_block(reader, next, next_number, bytes_read);
    while (!pool.wait(std::chrono::milliseconds(250))) {
      progress.show(pool.rows_done(), bytes_read);
    }
    text.clear();
    for (size_t i = 0; i < block.size; ++i) {
      text += block.rows[i].output;
      if (block.rows[i].error) ++summary.error_rows;
    }
    summary.rows += static_cast<long>(block.size);
    out << text;
    progress.show(summary.rows, bytes_read);
    current = 1 - current;
  }
  progress.clear();
  out.flush();
  if (summary.rows == 0) errors << settings.table_name << ": a header and no rows\n";
  return summary;
}

}  // namespace quarven::tables
