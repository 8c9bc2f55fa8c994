// One row of a batch table: its fields read into a problem, the problem
// analysed, the results as the texts of the result columns.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/outcome.h"
#include "analysis/solve.h"
#include "materials/material_library.h"
#include "problem/load_case.h"
#include "problem/problem.h"
#include "records/csv.h"
#include "tables/last_ply_row.h"
#include "tables/margin.h"
#include "tables/row_buckling.h"
#include "tables/table_columns.h"

namespace quarven::tables {

// The materials every row may use, as read from the PROPERTY and FSTRS.DAT
// files, and the name of the first for messages; materials named in a row
// are looked up in the user's library, then in the shipped one.
struct MaterialSet : Materials {
  std::string property_name = "PROPERTY";    // names the file in messages
  const MaterialLibrary* library = nullptr;  // the user's (--materials), or none
};

// A row's results as the engine computed them, before they become the
// texts of the result columns (quarven-batch) or arrays (the Python module).
struct RowValues {
  // An analysed row ends as its analysis does (an envelope row whose plies
  // fail under load, a failure); one that cannot be analysed is an error.
  bool analysed = false;
  Outcome outcome = Outcome::failure;  // of an analysed row
  std::string error;                   // the fault of an error row: "Nxx: not a number"

  bool has_constants = false;  // Ex, Ey, Gxy, nuxy: every analysed row
  MembraneConstants constants;

  bool has_failure = false;  // a given-loads row that fails under load
  float load_factor = 0;
  int critical_ply = 0;  // 1-based
  int failure_mode = 0;  // FailureMode, or 0 for none
  float failure_loads[RESULTANT_COUNT] = {};

  bool has_axis_factors = false;  // an envelope row that fails under load
  float first_plus = 0, first_minus = 0, second_plus = 0, second_minus = 0;
  std::string envelope_file;  // as the envelope_file column names it

  RowBuckling buckling;       // of a row that gives a plate
  LastPlyRowValues last_ply;  // a last-ply row's (kLastPlyColumns)
  RowMargin margin;           // a given-loads row's (kMarginColumns)

  // Makes the row an error with nothing else in it.
  void fail(std::string message);
};

struct RowResult {
  RowValues values;
  // An envelope row's file: its name within the envelopes folder and its
  // bytes, the "Envelop.txt" of the console program for the same problem.
  std::string envelope_name;
  std::string envelope_text;
  // A last-ply row's events file, when the analyser makes them: its name
  // (NAME.csv) and its bytes.
  std::string events_name;
  std::string events_text;
  bool error() const { return !values.analysed; }
};

// The texts of the result columns (kResultColumns) for a row's values, the
// numbers shortest round-trip in the table's convention.
void write_row_fields(const RowValues& values, CsvDialect dialect, std::vector<std::string>& out);

// The value of a real result column (result_kind real) for a row's
// values; nothing where the column stays empty.
std::optional<float> result_real(const RowValues& values, size_t column);

// The status column's text: "ok", "no failure", "fails without load" or
// "error: " and the fault.
std::string row_status_text(const RowValues& values);

// A field of a row given partly as numbers, as the Python module's columns
// give it: a number column's value (is_number_column) read already, or else
// the field's text. A value that is not finite is not a number, as a text
// that reads to none is not.
struct RowCell {
  std::string_view text;
  std::optional<float> number;
};

// Analyses rows one after the other with one problem record of its own:
// give each thread its own analyser.
class RowAnalyser {
 public:
  // envelope_folder: how the envelope_file column names the folder of the
  // envelope files ("" for the working folder, else ending with '/');
  // dialect: the table's, for the numbers read and written.
  // events_files: make each last-ply row's events file.
  RowAnalyser(const TableColumns& columns, const MaterialSet& materials,
              std::string envelope_folder, CsvDialect dialect = kCommaCsv,
              bool events_files = false);
  ~RowAnalyser();
  RowAnalyser(const RowAnalyser&) = delete;
  RowAnalyser& operator=(const RowAnalyser&) = delete;

  // `fields` are the row's input fields; `row` its number among the rows
  // (1 for the first after the header), the default envelope name.
  // The results are numbers: write_row_fields gives their texts.
  void analyse(const std::vector<std::string>& fields, long row, RowResult& result);
  void analyse(std::span<const std::string_view> fields, long row, RowResult& result);
  void analyse(std::span<const RowCell> cells, long row, RowResult& result);

  // A row as the table reader gave it: one it could not take is an error
  // naming its line ("error: line 7: NUL byte in field 3").
  void analyse(const CsvRecord& record, long row, RowResult& result);

 private:
  template <class Fields>
  void analyse_fields(const Fields& fields, long row, RowResult& result);

  const TableColumns& columns_;
  const MaterialSet& materials_;
  std::string envelope_folder_;
  CsvDialect dialect_;
  std::unique_ptr<LaminateProblem> record_;
  bool events_files_ = false;
  std::unique_ptr<LastPlyFailure> last_ply_;
};

// A row of a table of load cases read as batch rows read their loads,
// criterion, temperatures and moisture (the same defaults). False with the
// fault named after its column ("Nxx: not a number") when it cannot be used.
// Numbers are read in the table's convention (a decimal comma in a semicolon table).
bool read_load_case(const std::vector<std::string>& fields, const TableColumns& columns,
                    CsvDialect dialect, LoadCase& load_case, std::string& error);

// Writes an envelope row's file into `folder` ("" or ending with '/'),
// complete or not at all; a file that cannot be written makes the row an
// error naming it. Nothing for a row without an envelope file.
void write_row_envelope(const std::string& folder, RowResult& result);

// Writes a last-ply row's events file into `folder` ("" or ending with
// '/'), as write_row_envelope writes an envelope file.
void write_row_events(const std::string& folder, RowResult& result);

// The files a row asks for, named as its analysis writes them ("" for
// none): an envelope row's NAME.txt, a last-ply row's NAME.csv when events
// files are made. A row that cannot name a plain file asks for none (its
// analysis says why).
struct RowFiles {
  std::string envelope;
  std::string events;
};
RowFiles requested_row_files(const std::vector<std::string>& fields, const TableColumns& columns,
                             long row, bool events_files);
RowFiles requested_row_files(std::span<const RowCell> cells, const TableColumns& columns, long row,
                             bool events_files);

// The file names the rows of a table have asked for so far, each with the
// first row that asked: a later row asking for the same file is refused, so
// that no row's file overwrites another's.
class RowFileNames {
 public:
  // Empty when the row's files are its own, else its refusal, naming the
  // first row: "name: 'a' is the name of row 1 too: its file a.csv is kept".
  std::string claim(const RowFiles& files, long row);

 private:
  std::unordered_map<std::string, long> first_row_;
};

// Makes an analysed row an error (a refusal of claim): nothing of it is
// written.
void refuse_row(RowResult& result, std::string message);

// Whether `name` may name a file in the envelopes folder: not empty, no path
// separator, no control character, not "." or "..", at most 200 bytes.
bool is_plain_file_name(const std::string& name);

}  // namespace quarven::tables
