// The columns of a batch table: which input column holds what, and the
// result columns added after the input ones.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarven::tables {

// The input columns the command reads; any other column is the user's own
// and is only copied.
enum class Input {
  layup,
  criterion,
  nxx,
  nyy,
  nxy,
  mxx,
  myy,
  mxy,
  stress_free_temperature,
  service_temperature,
  moisture,
  envelope,
  name,
  plate_a,  // the plate's buckling (tables/row_buckling.h)
  plate_b,
  buckling,
  buckling_tolerance,
  analysis,     // first-ply or last-ply
  degradation,  // the ply discount of a last-ply row
  required,     // the factor the margin of safety is taken against (tables/margin.h)
  // The criteria's parameters, in the order of CRITERION_PARAMETER_NAMES.
  eps1t,
  eps1c,
  eps2t,
  eps2c,
  gamma12,
  transverse_shear_strength,
  p_plus,
  p_minus,
  tsai_wu_f12,
  material,  // the material of the plies the layup's suffixes do not name
  units,     // the unit system of the loads, to which named materials are converted
  count
};

// The result columns, in output order.
inline constexpr std::array<std::string_view, 19> kResultColumns = {
    "load_factor", "critical_ply", "failure_mode",  "Nxx_fail",   "Nyy_fail",
    "Nxy_fail",    "Mxx_fail",     "Myy_fail",      "Mxy_fail",   "Ex",
    "Ey",          "Gxy",          "nuxy",          "first_plus", "first_minus",
    "second_plus", "second_minus", "envelope_file", "status"};

// The result columns by their place in kResultColumns.
enum ResultColumn : size_t {
  kLoadFactor,
  kCriticalPly,
  kFailureMode,
  kFailureLoads,  // six columns, Nxx_fail .. Mxy_fail
  kEx = kFailureLoads + 6,
  kEy,
  kGxy,
  kNuxy,
  kFirstPlus,
  kFirstMinus,
  kSecondPlus,
  kSecondMinus,
  kEnvelopeFile,
  kStatus,
};
static_assert(kStatus + 1 == kResultColumns.size());

// What a result column holds: a real, the critical ply's number, the
// failure mode's name, the envelope file's name or the row's status.
enum class ResultKind { real, ply, mode, file, status };

constexpr ResultKind result_kind(size_t column) {
  switch (column) {
    case kCriticalPly:
      return ResultKind::ply;
    case kFailureMode:
      return ResultKind::mode;
    case kEnvelopeFile:
      return ResultKind::file;
    case kStatus:
      return ResultKind::status;
    default:
      return ResultKind::real;
  }
}

// Whether an input column holds a criterion's parameter.
constexpr bool is_parameter_column(Input column) {
  return column >= Input::eps1t && column <= Input::tsai_wu_f12;
}

// Whether an input column holds a number: a load, a temperature, the
// moisture, a side of the plate, the required factor, a criterion's parameter.
constexpr bool is_number_column(Input column) {
  return (column >= Input::nxx && column <= Input::moisture) || column == Input::plate_a ||
         column == Input::plate_b || column == Input::required || is_parameter_column(column);
}

// A column of a header that is not a known one but whose name lies close to
// a known column's (close_column_names): most likely that column misspelt.
// It is copied unread, as every unknown column is.
struct CloseColumn {
  std::string given;       // as the header names it
  std::string_view known;  // the known column's name as the documents spell it
};

struct TableColumns {
  // Index of each known input column in the header, if present.
  std::array<std::optional<size_t>, static_cast<size_t>(Input::count)> at{};
  size_t count = 0;  // columns in the header
  // The header's unknown columns close to a known one, in header order.
  std::vector<CloseColumn> close;

  std::optional<size_t> operator[](Input column) const { return at[static_cast<size_t>(column)]; }
};

// Reads the header: names compared without regard to case or surrounding
// blanks. Fails (with the reason) without a layup column or when a known
// column is named twice.
// A table of load cases alone (layup_required false) needs no layup column.
// `own_columns` are further columns the command reads itself (lower case):
// known, and a column close to one of them is named too.
bool read_header(const std::vector<std::string>& header, TableColumns& columns, std::string& error,
                 bool layup_required = true, std::span<const std::string_view> own_columns = {});

// Whether a column name `given` lies close to the known name `known`: with
// case, '_' and '-' aside, they differ by at most two edits (a letter
// inserted, deleted, replaced, or two neighbours swapped), and at most one
// for a known name of four letters or fewer, so that short names of the
// user's own ("case", "Ex") are not taken for misspellings.
bool close_column_names(std::string_view given, std::string_view known);

// The warning for a close column: "the column 'pplus' is not read: did you
// mean 'p_plus'?"
std::string close_column_warning(const CloseColumn& column);

// An input column's name as a header gives it, in lower case.
std::string_view input_column_name(Input column);

// The number (1..6) of a resultant named by its label (RESULTANT_LABELS:
// "Nxx" .. "Mxy") in any case; 0 for any other text, blanks around it included.
int resultant_number(std::string_view label);

}  // namespace quarven::tables
