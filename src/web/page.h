// What the browser page asks of the library, as plain calls on text: the
// form's fields as typed go in, the results come out as texts ready to be
// shown (and as JSON for the page's script). Every figure, file and picture
// comes from the same code as the console program, quarven-batch and
// quarven-plot; the page's script only moves text.
//
// The form's fields, by name:
//   materials                 the number of materials, 1..5
//   e11_M e22_M nu12_M g12_M alpha11_M alpha22_M beta11_M beta22_M thickness_M
//                             material M's nine properties (M = 1..5)
//   sig11t_M sig11c_M sig22t_M sig22c_M sig12_M
//                             its strengths (compression as positive magnitudes)
//   layup                     the laminate code (layup/layup_code.h)
//   analysis                  "loads" (given unit loads) or "envelope"
//   nxx nyy nxy mxx myy mxy   the unit loads (RESULTANT_LABELS in lower case)
//   first second              the envelope's resultants, 1..6
//   stress_free service       the two temperatures, degrees
//   moisture                  the moisture change, percent
//   criterion                 1 maximum stress, 2 Tsai-Hill, 3 Tsai-Wu, 4 maximum
//                             strain, 5 Hashin, 6 Puck
//   eps1t eps1c eps2t eps2c gamma12 transverse_shear_strength p_plus p_minus
//   tsai_wu_f12               the chosen criterion's parameters
//                             (CRITERION_PARAMETER_NAMES); empty keeps the default
//   last_ply                  "yes": also the last-ply failure under the loads
//   degradation               its ply discount, more than 0 and at most 1
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layup/layup_code.h"

namespace quarven::web {

using Form = std::map<std::string, std::string, std::less<>>;

// The form as the page sends it: one "name=value" line per field (the value
// runs to the line's end; a CR before the LF is dropped).
Form read_form(std::string_view text);

// The form as the page opens: the problem of examples/ (carbon/epoxy
// [0/±45/90]s) under the unit load Nxx = 1, cooled from 120 to 21 degrees at
// 0.5 % moisture, Tsai-Wu; the envelope pair Nxx-Nyy.
Form opening_form();

// A real as the page shows it, to seven significant digits as the C format
// "%.7g" writes it ("326.6989", "1.5e-05", "0"), and the shortest text that
// reads back as the same float ("326.69894"), for whoever wants every bit.
struct Figure {
  std::string shown;
  std::string exact;
};
Figure figure(float value);

// A field that cannot be used, and why ("not a number", "must be positive").
struct FieldFault {
  std::string field;
  std::string message;
};

// One ply of the expanded laminate code.
struct PlyRow {
  int ply = 0;
  int material = 0;
  std::string angle;      // degrees, the shortest text of the float read
  std::string thickness;  // of its material; empty while that is not known
};

// The stresses of one ply in fibre axes (SIG11, SIG22, TAU12) at its two
// faces, bottom (z(k)) then top (z(k+1)), at first-ply failure.
struct StressRow {
  int ply = 0;
  std::array<Figure, 2> z;
  std::array<std::array<Figure, 3>, 2> stress;
};

// One state of the last-ply failure: an event, just before or just after
// the failed ply's discount, and the laminate's mid-plane strains and
// curvatures then (none after a discount that left [ABD] singular).
struct EventRow {
  int event = 0;
  bool after = false;
  Figure factor;
  int ply = 0;
  int face = 0;
  std::string mode;      // the criterion's name of the failure
  std::string discount;  // "fiber" or "matrix"
  bool collapse = false;
  bool strains_known = false;
  std::array<Figure, 6> strains;
};

// What the page shows: the three ends of a given-loads analysis (the
// library's Outcome), a traced envelope, or a form that cannot be analysed.
enum class Outcome {
  invalid,             // some field cannot be used: faults says which
  failure,             // given loads: critical_ply fails at load_factor
  fails_without_load,  // the residual stresses alone fail a ply
  no_failure,          // given loads: no multiple of the loads fails a ply
  envelope,            // the envelope was traced
};

struct Analysis {
  Outcome outcome = Outcome::invalid;
  std::string message;  // one sentence on the outcome
  std::vector<FieldFault> faults;

  // The laminate as the code expands (filled whenever the code reads).
  std::vector<PlyRow> plies;
  std::string total_thickness;  // when every ply's thickness is known
  bool symmetric = false;       // an even count of plies that mirror

  // Given unit loads.
  Figure load_factor;
  int critical_ply = 0;
  std::string failure_mode;  // failure_mode_name under a criterion that names modes
  std::array<Figure, 6> failure_loads;
  std::vector<StressRow> stresses;

  // Given unit loads with the last-ply check: the last-ply factor, the
  // events' states in order and the load-strain picture.
  bool last_ply = false;
  Figure last_ply_factor;
  std::vector<EventRow> events;
  std::string events_picture;

  // Given unit loads with a plate: its sides and method, its buckling
  // status ("ok", "no buckling", or why it cannot be checked) and, when it
  // buckles, the factor on the loads and the half-waves along x and y.
  bool buckling = false;
  std::array<Figure, 2> buckling_sides;
  std::string buckling_method;
  std::string buckling_status;
  Figure buckling_factor;
  int buckling_m = 0;
  int buckling_n = 0;

  // Envelope: the load factors along the plane's axes, each resultant at +1
  // and -1, and the names of the two resultants.
  std::array<Figure, 4> axis_factors;
  std::string first_label, second_label;

  // The console program's result file for the problem ("Answer.txt" or
  // "Envelop.txt"; empty when it writes none) and quarven-plot's picture of it.
  std::string answer_file;
  std::string envelope_file;
  std::string picture;
};

// Reads every field, and when all can be used, runs the analysis.
Analysis analyse_form(const Form& form);

// The three data files of the console program.
enum class DataFile { property, strengths, laminate, unknown };

// Which data file a file of this name is: "PROPERTY", "FSTRS.DAT",
// "LAMINATE", also as a browser renames a download ("PROPERTY (1)",
// "laminate.txt"), in any case.
DataFile data_file_kind(std::string_view file_name);
std::string_view data_file_name(DataFile kind);

// A data file's bytes read into form fields: PROPERTY gives the count and
// the materials, FSTRS.DAT the strengths (for as many materials as the form
// has), LAMINATE a laminate code of its plies (of materials the form has).
struct FileOpening {
  bool ok = false;
  std::string message;  // why the file was not taken
  std::vector<std::pair<std::string, std::string>> fields;
};
FileOpening open_data_file(DataFile kind, std::string_view bytes, const Form& form);

// The shipped library of published materials, compiled into the page: the
// names in the order of the file.
std::vector<std::string> shipped_material_names();

// A shipped material's values as the fields of material M of the form
// (1..5): its nine properties and five strengths, a value its source does
// not give left empty. The message names its unit system and what it
// leaves empty ("E-glass-LY556 in MPa mm; no ply thickness in its source:
// type yours"); not ok for an unknown name or material number.
FileOpening shipped_material_fields(std::string_view name, int material);

// A data file's bytes, exactly as the console program writes it, from the
// form's fields; or why they cannot be written yet.
struct FileSaving {
  bool ok = false;
  std::string message;
  std::string content;
};
FileSaving save_data_file(DataFile kind, const Form& form);

// A laminate code that expands to these plies: the ply list joined by '/',
// a material other than 1 as ":M", and an even mirrored list as its first
// half in "[...]s".
std::string layup_code_of(const std::vector<LayupPly>& plies);

// JSON for the page's script.
std::string to_json(const Analysis& analysis);
std::string to_json(const FileOpening& opening);
std::string to_json(const FileSaving& saving);
std::string to_json(const Form& form);
std::string to_json(const std::vector<std::string>& names);

}  // namespace quarven::web
