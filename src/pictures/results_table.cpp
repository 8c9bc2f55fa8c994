#include "pictures/results_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>

#include "layup/layup_code.h"
#include "pictures/result_files.h"
#include "pictures/series_style.h"
#include "pictures/svg.h"
#include "pictures/table_cells.h"
#include "records/cell_text.h"
#include "records/criterion_names.h"
#include "records/csv.h"
#include "records/design_columns.h"

namespace quarven::pictures {
namespace {

// The header of a table: its first record, or nothing when the bytes do not
// start with a record of CSV.
std::optional<std::vector<std::string>> header_of(std::string_view bytes) {
  // The header is on the first line (a quoted name could run over lines,
  // but no table of quarven-batch has one); reading only that line keeps
  // a large file of another kind from being scanned.
  size_t end = bytes.find('\n');
  std::istringstream in(
      std::string(bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1)));
  CsvReader reader(in, {}, std::nullopt);
  CsvRecord record;
  if (!reader.next(record) || !record.error.empty() || record.line != 1) return std::nullopt;
  return record.fields;
}

bool has_columns(std::string_view bytes, std::initializer_list<std::string_view> columns) {
  auto header = header_of(bytes);
  if (!header || header->size() < 2) return false;
  return std::all_of(columns.begin(), columns.end(), [&](std::string_view column) {
    return std::any_of(header->begin(), header->end(),
                       [&](const std::string& name) { return folded_cell(name) == column; });
  });
}

bool has_column(std::string_view bytes, std::string_view column) {
  return has_columns(bytes, {column});
}

// The criteria of quarven-batch: its spellings, the name in the legend and
// the order of the legend.
struct CriterionName {
  const char* label;
  int rank;
};
std::optional<CriterionName> criterion_name(std::string_view value) {
  std::string unknown;
  const int number = criterion_number(value, unknown);
  if (number == 0) return std::nullopt;
  return CriterionName{criterion_label(number).data(), number};
}

class Table {
 public:
  Table(std::string_view name, const std::vector<std::string>& header)
      : name_(name), header_(header) {}

  [[noreturn]] void fail(const std::string& reason) const {
    throw ResultFileError(name_ + ": " + reason);
  }
  [[noreturn]] void fail(std::int64_t line, const std::string& reason) const {
    throw ResultFileError(name_ + ":" + std::to_string(line) + ": " + reason);
  }

  // The index of the column `column`: the one of that exact name, else the
  // one that differs only in case.
  std::optional<size_t> find(std::string_view column) const {
    std::optional<size_t> exact, loose;
    size_t exact_count = 0, loose_count = 0;
    for (size_t i = 0; i < header_.size(); ++i) {
      if (header_[i] == column) {
        exact = i;
        ++exact_count;
      } else if (folded_cell(header_[i]) == folded_cell(column)) {
        loose = i;
        ++loose_count;
      }
    }
    if (exact_count > 1 || (exact_count == 0 && loose_count > 1)) {
      fail("the header names the column '" + std::string(column) + "' more than once");
    }
    return exact ? exact : loose;
  }

  size_t require(std::string_view column, std::string_view option) const {
    auto index = find(column);
    if (!index) {
      fail("no column '" + std::string(column) + "' (" + std::string(option) +
           ") in the header of the table");
    }
    return *index;
  }

  const std::string& column_name(size_t index) const { return header_[index]; }

 private:
  std::string name_;
  const std::vector<std::string>& header_;
};

// The header of a table being read, or the reason there is none.
std::vector<std::string> read_header(CsvReader& reader, const std::string& name) {
  CsvRecord record;
  if (!reader.next(record)) throw ResultFileError(name + ": the file is empty");
  if (!record.error.empty()) {
    throw ResultFileError(name + ":" + std::to_string(record.line) + ": " + record.error);
  }
  return record.fields;
}

// The next row under the header, or false at the end; a row the reader
// could not take, or of another width than the header, is the table's fault.
bool next_row(CsvReader& reader, const Table& table, size_t columns, CsvRecord& record) {
  if (!reader.next(record)) return false;
  if (!record.error.empty()) table.fail(record.line, record.error);
  if (record.fields.size() != columns) {
    table.fail(record.line, "the row has " + std::to_string(record.fields.size()) +
                                " fields, the header " + std::to_string(columns));
  }
  return true;
}

// A numeric cell of a row that is drawn: a number, or the row's fault.
void read_number(const Table& table, const CsvRecord& row, size_t column, CsvDialect dialect,
                 double& value) {
  const TableNumber read = read_table_number(row.fields[column], value, dialect);
  if (read == TableNumber::ok) return;
  table.fail(row.line, table.column_name(column) + ": " + quoted_cell(row.fields[column]) +
                           (read == TableNumber::not_finite ? " is not a finite number"
                                                            : " is not a number"));
}

// Why a row with this status is not drawn.
std::string status_reason(std::string_view state) {
  return state.starts_with("error") ? "error" : state.empty() ? "no status" : std::string(state);
}

// The rows left out, counted by reason: "3 error, 1 no failure".
std::string reasons_left_out(const Sweep& sweep) {
  std::string reasons;
  for (const auto& s : sweep.left_out) {
    reasons += (reasons.empty() ? "" : ", ") + std::to_string(s.rows) + " " + s.reason;
  }
  return reasons;
}

// The names of the library materials of the rows drawn, in the order they
// first come: those in the laminate codes and in a `material` column. A code
// that does not read, or names materials by number alone, adds none.
class NamedMaterialList {
 public:
  void add(std::string_view code, std::string_view material, CsvDialect dialect) {
    std::string text(trimmed_cell(code));
    if (text.empty()) return;
    std::replace(text.begin(), text.end(), dialect.decimal_mark, '.');
    const std::string_view default_material = trimmed_cell(material);
    if (!default_material.empty() && !is_layup_material(default_material)) return;
    Layup layup;
    LayupError error;
    if (!parse_named_layup_code(text, layup, error, default_material)) return;
    for (const std::string& name : layup.material_names) {
      if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
    }
  }
  bool empty() const { return names_.empty(); }
  // "T300-5208, E-glass-LY556".
  std::string text() const {
    std::string out;
    for (const std::string& name : names_) out += (out.empty() ? "" : ", ") + name;
    return out;
  }

 private:
  std::vector<std::string> names_;
};

void count_left_out(Sweep& sweep, const std::string& reason) {
  auto at = std::find_if(sweep.left_out.begin(), sweep.left_out.end(),
                         [&](const SweepSkip& s) { return s.reason == reason; });
  if (at == sweep.left_out.end()) {
    sweep.left_out.push_back({reason, 1});
  } else {
    ++at->rows;
  }
}

}  // namespace

bool is_results_table(std::string_view bytes) {
  return has_column(bytes, "status");
}

bool is_batch_input_table(std::string_view bytes) {
  return has_column(bytes, "layup") && !has_column(bytes, "status");
}

Sweep read_sweep(std::string_view bytes, std::string_view name, const SweepRequest& request) {
  std::istringstream in{std::string(bytes)};
  CsvReader reader(in, {}, std::nullopt);
  CsvRecord record;
  Sweep sweep;
  sweep.name = name;
  const std::vector<std::string> header = read_header(reader, sweep.name);
  const CsvDialect dialect = reader.dialect();
  Table table(name, header);
  const size_t x = table.require(request.x, "--x");
  const size_t y = table.require(request.y, "--y");
  const size_t status = table.require("status", "the status of each row");
  const bool by_criterion = folded_cell(request.by) == "criterion";
  const std::optional<size_t> by =
      by_criterion ? table.find(request.by) : table.require(request.by, "--by");
  sweep.x_label = table.column_name(x);
  sweep.y_label = table.column_name(y);
  sweep.by_label = by ? table.column_name(*by) : request.by;
  sweep.title = concat({sweep.y_label, " against ", sweep.x_label});
  const std::optional<size_t> layup_column = table.find("layup");
  const std::optional<size_t> material_column = table.find("material");
  NamedMaterialList materials;

  struct Group {
    SweepSeries series;
    int rank = 0;
    size_t first_row = 0;
  };
  std::map<std::string, Group> groups;
  auto skip = [&](const std::string& reason) { count_left_out(sweep, reason); };
  auto number = [&](const CsvRecord& row, size_t column, double& value) {
    read_number(table, row, column, dialect, value);
  };

  while (next_row(reader, table, header.size(), record)) {
    ++sweep.rows;
    std::string_view state = trimmed_cell(record.fields[status]);
    if (state != "ok") {
      skip(status_reason(state));
      continue;
    }
    if (trimmed_cell(record.fields[x]).empty() || trimmed_cell(record.fields[y]).empty()) {
      skip("without " + header[trimmed_cell(record.fields[x]).empty() ? x : y]);
      continue;
    }
    double px = 0, py = 0;
    number(record, x, px);
    number(record, y, py);
    std::string value = by ? std::string(trimmed_cell(record.fields[*by])) : std::string();
    int rank = 0;
    if (by_criterion) {
      if (auto criterion = criterion_name(value)) {
        value = criterion->label;
        rank = criterion->rank;
      }
    }
    if (layup_column) {
      materials.add(record.fields[*layup_column],
                    material_column ? std::string_view(record.fields[*material_column]) : "",
                    dialect);
    }
    auto [group, added] = groups.try_emplace(value);
    if (added) {
      group->second.series.label = value.empty() ? "(empty)" : value;
      group->second.rank = rank;
      group->second.first_row = sweep.rows;
    }
    group->second.series.points.emplace_back(px, py);
    ++sweep.drawn;
  }
  if (sweep.rows == 0) table.fail("no row under the header");
  if (sweep.drawn == 0) table.fail("no row to draw: " + reasons_left_out(sweep));
  // The library materials of the laminates drawn are named after the file.
  sweep.subtitle = concat({"Results of quarven-batch in ", sweep.name,
                           materials.empty() ? "" : " (" + materials.text() + ")",
                           ", one line per ", sweep.by_label});
  if (groups.size() > kMaxSeries) {
    table.fail(sweep.by_label + " has " + std::to_string(groups.size()) + " values: at most " +
               std::to_string(kMaxSeries) +
               " lines can be told apart (choose another column with --by)");
  }

  // The legend's order: by criterion; by value when every value is a number;
  // otherwise as the values first come in the table.
  std::vector<Group> ordered;
  bool numeric = true;
  for (auto& [value, group] : groups) {
    double ignored = 0;
    numeric = numeric && read_table_number(value, ignored, dialect) == TableNumber::ok;
    ordered.push_back(std::move(group));
  }
  auto value_of = [dialect](const Group& g) {
    double v = 0;
    read_table_number(g.series.label, v, dialect);
    return v;
  };
  std::stable_sort(ordered.begin(), ordered.end(), [&](const Group& a, const Group& b) {
    if (a.rank != b.rank) return a.rank != 0 && (b.rank == 0 || a.rank < b.rank);
    if (numeric) return value_of(a) < value_of(b);
    return a.first_row < b.first_row;
  });
  for (auto& group : ordered) {
    auto& points = group.series.points;
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    sweep.series.push_back(std::move(group.series));
  }
  return sweep;
}

bool is_design_table(std::string_view bytes) {
  using enum DesignColumn;
  return has_columns(
      bytes, {design_column_name(plies), design_column_name(rank), design_column_name(layup),
              design_column_name(load_factor), design_column_name(status)});
}

Sweep read_design_sweep(const std::vector<DesignTable>& tables, const DesignRequest& request) {
  Sweep sweep;
  sweep.by_label = "file";
  sweep.required = request.required;
  const std::string_view x_column =
      design_column_name(request.thickness ? DesignColumn::thickness : DesignColumn::plies);
  for (const DesignTable& file : tables) {
    std::istringstream in{file.bytes};
    CsvReader reader(in, {}, std::nullopt);
    const std::vector<std::string> header = read_header(reader, file.name);
    const CsvDialect dialect = reader.dialect();
    Table table(file.name, header);
    const size_t x = table.require(x_column, request.thickness ? "--thickness" : "the ply counts");
    const size_t y =
        table.require(design_column_name(DesignColumn::load_factor), "the factor of each laminate");
    const size_t rank =
        table.require(design_column_name(DesignColumn::rank), "the rank of each laminate");
    const size_t status =
        table.require(design_column_name(DesignColumn::status), "the status of each row");
    const std::optional<size_t> layup = table.find(design_column_name(DesignColumn::layup));
    NamedMaterialList materials;
    if (sweep.series.empty()) {
      sweep.x_label = table.column_name(x);
      sweep.y_label = table.column_name(y);
    }
    sweep.name += (sweep.name.empty() ? "" : ", ") + file.name;

    // The best factor at each x; a table merged from slices may name a
    // count twice.
    std::map<double, double> best;
    const size_t rows_before = sweep.rows;
    CsvRecord record;
    while (next_row(reader, table, header.size(), record)) {
      ++sweep.rows;
      if (trimmed_cell(record.fields[rank]) != "1") {
        count_left_out(sweep, "not the best of their count");
        continue;
      }
      // "ok" as quarven-design writes it; a row with another status has no
      // factor to draw.
      const std::string_view state = trimmed_cell(record.fields[status]);
      if (!state.empty() && state != "ok") {
        count_left_out(sweep, status_reason(state));
        continue;
      }
      if (trimmed_cell(record.fields[x]).empty() || trimmed_cell(record.fields[y]).empty()) {
        count_left_out(sweep, "without " + header[trimmed_cell(record.fields[x]).empty() ? x : y]);
        continue;
      }
      double px = 0, py = 0;
      read_number(table, record, x, dialect, px);
      read_number(table, record, y, dialect, py);
      if (layup) materials.add(record.fields[*layup], "", dialect);
      auto [at, added] = best.try_emplace(px, py);
      if (!added) at->second = std::max(at->second, py);
      ++sweep.drawn;
    }
    if (sweep.rows == rows_before) table.fail("no row under the header");
    if (best.empty()) table.fail("no row to draw: " + reasons_left_out(sweep));
    SweepSeries series;
    // A table of library materials names them beside the file.
    series.label = materials.empty() ? file.name : file.name + ": " + materials.text();
    series.points.assign(best.begin(), best.end());
    sweep.series.push_back(std::move(series));
  }
  sweep.title = concat({"Best ", sweep.y_label, " against ", sweep.x_label});
  sweep.subtitle = concat({"Results of quarven-design in ", sweep.name, ", one line per file"});
  return sweep;
}

}  // namespace quarven::pictures
