/*
 * Turns the page's form, a map of named text fields, into analyses, data file text and JSON
 * replies. FieldReader reads each field and collects a fault for every one it cannot use instead
 * of stopping at the first. analyse_form gathers the materials, stacking sequence, analysis
 * choice, loads and temperatures. Only when no fault was collected does it fill a LaminateProblem
 * and run the given-loads or envelope solve, whose results become Figures, table rows, report text
 * and a picture. open_data_file and save_data_file move between form fields and the three data
 * files' text, and Json builds every reply by appending to one string.
 */
#include "web/page.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>

#include "analysis/outcome.h"
#include "analysis/problem_input.h"
#include "analysis/solve.h"
#include "input/data_contents.h"
#include "pictures/plots.h"
#include "pictures/result_files.h"
#include "problem/problem.h"
#include "records/cell_text.h"
#include "records/free_form.h"
#include "records/number_text.h"
#include "reports/answer_report.h"
#include "reports/envelope_report.h"

namespace quarven::web {
namespace {

// The order matches the Material constructor in read_materials and the values array in
// open_data_file; index 8, the thickness, is also kept apart from the rest.
constexpr const char* kPropertyNames[9] = {"e11",     "e22",    "nu12",   "g12",      "alpha11",
                                           "alpha22", "beta11", "beta22", "thickness"};
// The order matches the MaterialStrength members, as read_materials and open_data_file both rely
// on.
constexpr const char* kStrengthNames[5] = {"sig11t", "sig11c", "sig22t", "sig22c", "sig12"};

// What a value of a field may be, beyond a finite single-precision number.
enum class Range { any, positive, not_negative };

// The form names one field per material, e.g. indexed("e11", 2) gives "e11_2".
std::string indexed(const char* name, int index) {
  return std::string(name) + "_" + std::to_string(index);
}

// The text is copied out of the stack buffer before the buffer goes out of scope.
std::string shortest(float value) {
  char buffer[kMaxNumberText];
  return std::string(write_shortest(buffer, value));
}

// Reads the fields of a form, collecting a fault for each that cannot be used.
class FieldReader {
 public:
  // Only a reference is kept, so the Form must outlive the reader.
  explicit FieldReader(const Form& form) : form_(form) {}

  // A field absent from the form reads as an empty view, so callers fault it as empty rather than
  // as missing.
  std::string_view text(std::string_view name) const {
    const auto found = form_.find(name);
    return found == form_.end() ? std::string_view() : std::string_view(found->second);
  }

  void fault(std::string field, std::string message) {
    faults_.push_back({std::move(field), std::move(message)});
  }

  // A real, read as the console reads a typed one.
  std::optional<float> real(const std::string& name, Range range) {
    const std::string_view field = trimmed_cell(text(name));
    float value = 0;
    if (field.empty()) {
      fault(name, "empty: enter a number");
      return std::nullopt;
    }
    // read_float is run again only to tell an overflow from other failures, which changes the
    // message.
    if (!read_real_field(field, value)) {
      const FloatFromText read = read_float(field);
      fault(name, read.status == TextToFloat::overflow ? "too large for single precision"
                                                       : "not a number");
      return std::nullopt;
    }
    // A successful read may still give an infinity or NaN; these are refused here.
    if (!std::isfinite(value)) {
      fault(name, "not a finite number");
      return std::nullopt;
    }
    // The negated comparison also refuses NaN, which a plain value <= 0 would let through.
    if (range == Range::positive && !(value > 0)) {
      fault(name, "must be positive");
      return std::nullopt;
    }
    if (range == Range::not_negative && !(value >= 0)) {
      fault(name, "must not be negative");
      return std::nullopt;
    }
    return value;
  }

  // A whole number from a choice of lo..hi.
  std::optional<int> choice(const std::string& name, int lo, int hi) {
    const std::string_view field = trimmed_cell(text(name));
    // Only one digit is accepted, so lo and hi must lie in 0..9; e.g. choice("materials", 1, 5)
    // takes "3" as 3 but faults "6" and "03".
    if (field.size() == 1 && field[0] >= '0' + lo && field[0] <= '0' + hi) return field[0] - '0';
    fault(name, "choose " + std::to_string(lo) + " to " + std::to_string(hi));
    return std::nullopt;
  }

  std::vector<FieldFault>& faults() { return faults_; }

 private:
  const Form& form_;
  std::vector<FieldFault> faults_;
};

// The materials and strengths of the form, each material whole or not at all.
struct MaterialFields {
  std::optional<int> count;
  // Sized MAX_MATERIALS + 1 so that material m sits at index m; slot 0 stays empty.
  std::array<std::optional<Material>, MAX_MATERIALS + 1> materials;
  // Kept apart so that a ply row can still show its thickness when another property of that
  // material is faulty.
  std::array<std::optional<float>, MAX_MATERIALS + 1> thickness;  // known apart from the rest
  std::array<std::optional<MaterialStrength>, MAX_MATERIALS + 1> strengths;
};

MaterialFields read_materials(FieldReader& fields, bool with_properties, bool with_strengths) {
  MaterialFields out;
  out.count = fields.choice("materials", 1, MAX_MATERIALS);
  // Without a count, no per-material field is read or faulted.
  if (!out.count) return out;
  for (int m = 1; m <= *out.count; ++m) {
    if (with_properties) {
      std::array<std::optional<float>, 9> v;
      for (size_t i = 0; i < v.size(); ++i) {
        // The moduli and the ply thickness divide or weigh everything else.
        const bool positive = i == 0 || i == 1 || i == 3 || i == 8;
        v[i] = fields.real(indexed(kPropertyNames[i], m), positive ? Range::positive : Range::any);
      }
      out.thickness[static_cast<size_t>(m)] = v[8];
      bool whole = true;
      // A material is filled only if all nine values were read; otherwise its slot stays empty and
      // its faults explain why.
      for (const auto& value : v) whole = whole && value.has_value();
      if (whole) {
        out.materials[static_cast<size_t>(m)] =
            Material{*v[0], *v[1], *v[2], *v[3], *v[4], *v[5], *v[6], *v[7], *v[8]};
      }
    }
    if (with_strengths) {
      std::array<std::optional<float>, 5> s;
      // The console asks for every strength as a positive magnitude.
      for (size_t i = 0; i < s.size(); ++i) {
        s[i] = fields.real(indexed(kStrengthNames[i], m), Range::positive);
      }
      // Likewise, a material's strengths are filled only when all five read.
      if (s[0] && s[1] && s[2] && s[3] && s[4]) {
        out.strengths[static_cast<size_t>(m)] = MaterialStrength{*s[0], *s[1], *s[2], *s[3], *s[4]};
      }
    }
  }
  return out;
}

// True only for a non-empty, even count where ply k equals ply n-1-k in material and angle, e.g.
// 0/45/-45/-45/45/0; an odd stack such as 0/90/0 is never counted as mirrored.
bool mirrored(const std::vector<LayupPly>& plies) {
  const size_t n = plies.size();
  if (n == 0 || n % 2 != 0) return false;
  for (size_t k = 0; k < n / 2; ++k) {
    const LayupPly& a = plies[k];
    const LayupPly& b = plies[n - 1 - k];
    // signbit is needed because == treats 0 and -0 as equal.
    if (a.material != b.material || a.angle_deg != b.angle_deg ||
        std::signbit(a.angle_deg) != std::signbit(b.angle_deg)) {
      return false;
    }
  }
  return true;
}

// The laminate code read, with the plies' materials checked against the form.
std::optional<Layup> read_layup(FieldReader& fields, std::optional<int> material_count) {
  // The untrimmed text goes to the parser; only the emptiness test trims it.
  const std::string_view code = fields.text("layup");
  if (trimmed_cell(code).empty()) {
    fields.fault("layup", "empty: enter a stacking sequence such as [0/\u00b145/90]s");
    return std::nullopt;
  }
  Layup layup;
  LayupError error;
  if (!parse_layup_code(code, layup, error)) {
    fields.fault("layup", error.message);
    return std::nullopt;
  }
  // A ply of a material beyond the count is faulted, yet the layup is still returned, so its ply
  // table can be listed.
  if (material_count) {
    if (auto unknown = unknown_layup_material(layup, *material_count, "the material table")) {
      fields.fault("layup", unknown->message);
    }
  }
  return layup;
}

void fill_plies(const Layup& layup, LaminateProblem& p) {
  put_layup(layup.plies, p);
  // The symmetric flag comes from the expanded plies.
  p.symmetric = mirrored(layup.plies) ? 'S' : 'N';
}

// Every ply gets a row even when its material is unknown; the thickness cell stays blank for a
// material beyond the count or with a faulty thickness, and the total is given only when every ply
// has one.
void list_plies(const Layup& layup, const MaterialFields& materials, Analysis& out) {
  bool every_thickness = true;
  // A scratch problem holding only the ply thicknesses, enough for laminate_thickness.
  auto p = std::make_unique<LaminateProblem>();
  int k = 0;
  for (const LayupPly& ply : layup.plies) {
    PlyRow row;
    row.ply = ++k;
    row.material = ply.material;
    row.angle = shortest(ply.angle_deg);
    const bool known = materials.count && ply.material <= *materials.count &&
                       materials.thickness[static_cast<size_t>(ply.material)].has_value();
    if (known) {
      const float thickness = *materials.thickness[static_cast<size_t>(ply.material)];
      row.thickness = figure(thickness).shown;
      p->materials(ply.material).thickness = thickness;
    } else {
      every_thickness = false;
    }
    out.plies.push_back(std::move(row));
  }
  out.symmetric = mirrored(layup.plies);
  if (every_thickness) {
    fill_plies(layup, *p);
    out.total_thickness = figure(laminate_thickness(*p)).shown;
  }
}

// Runs one of the report writers into a string.
std::string text_of(void (*write)(std::ostream&, const LaminateProblem&),
                    const LaminateProblem& p) {
  std::ostringstream text;
  write(text, p);
  return text.str();
}

// quarven-plot's picture of a result file's text; none when it cannot be drawn.
std::string picture_of(const std::string& file_text, std::string_view name) {
  // Only ResultFileError is turned into an empty picture; other exceptions reach analyse_form's
  // catch.
  try {
    const pictures::ResultFile file = pictures::read_result_file(file_text, name);
    if (const auto* envelope = std::get_if<pictures::EnvelopeFile>(&file)) {
      return pictures::draw_envelope(*envelope);
    }
    return pictures::draw_stresses(std::get<pictures::StressReport>(file));
  } catch (const pictures::ResultFileError&) {
    return {};
  }
}

// The page's outcome for the end of a given-loads analysis.
Outcome page_outcome(quarven::Outcome end) {
  // Any value not listed falls through to no_failure.
  switch (end) {
    case quarven::Outcome::failure:
      return Outcome::failure;
    case quarven::Outcome::fails_without_load:
      return Outcome::fails_without_load;
    case quarven::Outcome::no_failure:
      break;
  }
  return Outcome::no_failure;
}

void given_loads(const LaminateProblem& problem, Analysis& out) {
  const GivenLoadsSolution s = solve_given_loads(problem);
  // The reference points into s and must not outlive it.
  const LaminateProblem& state = *s.state;
  out.outcome = page_outcome(s.outcome);
  // Returns before the report is written, so no answer file is given in this case.
  if (s.outcome == quarven::Outcome::fails_without_load) {
    out.message =
        "A ply fails under the temperature and moisture change alone, before any load: "
        "there is no load factor.";
    return;
  }
  // The console program writes its report for a run without failure too.
  out.answer_file = text_of(write_results_report, state);
  if (s.outcome == quarven::Outcome::no_failure) {
    out.message = "No ply fails under any multiple of these unit loads.";
    return;
  }
  // Per-ply stresses and failure loads are filled only when a ply fails.
  out.load_factor = figure(s.load_factor);
  out.critical_ply = s.critical_ply;
  out.failure_mode = failure_mode_name(s.failure_mode);
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    out.failure_loads[static_cast<size_t>(j - 1)] = figure(s.failure_loads(j));
  }
  for (int k = 1; k <= state.ply_count; ++k) {
    StressRow row;
    row.ply = k;
    for (int face = 1; face <= FACES; ++face) {
      const size_t f = static_cast<size_t>(face - 1);
      // z index k + face - 1 makes face 1 of ply k use z(k) and the next face z(k + 1), the
      // surface it shares with ply k + 1.
      row.z[f] = figure(state.z(k + face - 1));
      for (int c = 1; c <= 3; ++c) {
        row.stress[f][static_cast<size_t>(c - 1)] = figure(state.ply_stress_12(c, k, face));
      }
    }
    out.stresses.push_back(row);
  }
  out.message = "Ply " + std::to_string(s.critical_ply) + " fails first, at " +
                out.load_factor.shown + " times the unit loads.";
  // The picture is drawn from the report text just written, as the plotting program would read it.
  out.picture = picture_of(out.answer_file, "Answer.txt");
}

void envelope(const LaminateProblem& problem, Analysis& out) {
  const EnvelopeSolution s = solve_envelope(problem);
  if (s.fails_without_load) {
    out.outcome = Outcome::fails_without_load;
    out.message =
        "A ply fails under the temperature and moisture change alone, before any load: "
        "there is no envelope.";
    return;
  }
  out.outcome = Outcome::envelope;
  out.axis_factors = {figure(s.first_plus), figure(s.first_minus), figure(s.second_plus),
                      figure(s.second_minus)};
  out.envelope_file = text_of(write_envelope_file, *s.state);
  // The labels were set by analyse_form before the solve.
  out.message = "The first-ply failure envelope in the " + out.first_label + "-" +
                out.second_label + " plane, " + std::to_string(ENVELOPE_POINT_COUNT) + " points.";
  out.picture = picture_of(out.envelope_file, "Envelop.txt");
}

// ---- JSON --------------------------------------------------------------

class Json {
 public:
  Json& raw(std::string_view text) {
    out_ += text;
    return *this;
  }
  Json& string(std::string_view text) {
    out_ += '"';
    for (char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        default:
          if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
            out_ += escaped;
          } else {
            out_ += c;
          }
      }
    }
    out_ += '"';
    return *this;
  }
  Json& key(std::string_view name) {
    comma();
    string(name);
    out_ += ':';
    // Setting fresh_ stops the value that follows from being preceded by a comma.
    fresh_ = true;
    return *this;
  }
  Json& open(char bracket) {
    comma();
    out_ += bracket;
    fresh_ = true;
    return *this;
  }
  Json& close(char bracket) {
    out_ += bracket;
    // Clearing fresh_ makes the next item of the enclosing container take a comma.
    fresh_ = false;
    return *this;
  }
  Json& value(std::string_view text) {
    comma();
    string(text);
    return *this;
  }
  Json& value(const char* text) { return value(std::string_view(text)); }
  Json& value(int number) {
    comma();
    out_ += std::to_string(number);
    return *this;
  }
  Json& value(bool flag) {
    comma();
    out_ += flag ? "true" : "false";
    return *this;
  }
  // A Figure is written as an object {"shown": ..., "exact": ...}.
  Json& value(const Figure& f) {
    open('{').key("shown").value(f.shown).key("exact").value(f.exact);
    return close('}');
  }
  std::string take() { return std::move(out_); }

 private:
  // A comma before every item but the first of an object or array, and none
  // between a key and its value.
  void comma() {
    // E.g. open('{') sets fresh_, key("a") adds no comma and sets it again, value(1) adds none and
    // clears it, so key("b") starts with a comma; the empty test keeps a top-level first item from
    // getting one.
    if (!fresh_ && !out_.empty()) out_ += ',';
    fresh_ = false;
  }
  std::string out_;
  bool fresh_ = true;
};

std::string_view outcome_name(Outcome outcome) {
  switch (outcome) {
    case Outcome::failure:
      return "failure";
    case Outcome::fails_without_load:
      return "fails_without_load";
    case Outcome::no_failure:
      return "no_failure";
    case Outcome::envelope:
      return "envelope";
    case Outcome::invalid:
      break;
  }
  // Outcome::invalid and any value not listed become "invalid".
  return "invalid";
}

}  // namespace

// Lines split on '\n' with a trailing '\r' dropped; lines without '=' are skipped; the name is the
// text before the first '=', the value everything after, untrimmed, e.g. "b=x=y" gives b = "x=y";
// a later line of the same name replaces an earlier one.
Form read_form(std::string_view text) {
  Form form;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line is read even without a final newline.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    form[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
  }
  return form;
}

Form opening_form() {
  // One carbon-epoxy-like material, the stack [0/±45/90]s, a unit Nxx load and the Tsai-Wu
  // criterion if TSAI_WU is 3; every field analyse_form reads is present.
  return read_form(
      "materials=1\n"
      "e11_1=181000\ne22_1=10300\nnu12_1=0.28\ng12_1=7170\n"
      "alpha11_1=0.02E-6\nalpha22_1=22.5E-6\nbeta11_1=0\nbeta22_1=0.006\nthickness_1=0.125\n"
      "sig11t_1=1500\nsig11c_1=1500\nsig22t_1=40\nsig22c_1=246\nsig12_1=68\n"
      "layup=[0/\u00b145/90]s\n"
      "analysis=loads\nnxx=1\nnyy=0\nnxy=0\nmxx=0\nmyy=0\nmxy=0\nfirst=1\nsecond=2\n"
      "stress_free=120\nservice=21\nmoisture=0.5\ncriterion=3\n");
}

Figure figure(float value) {
  Figure out;
  // exact is the shortest text that reads back as the same float; shown copies the
  // fixed-or-scientific choice of "%.7g".
  out.exact = shortest(value);
  if (!std::isfinite(value)) {
    out.shown = out.exact;
    return out;
  }
  if (value == 0) {
    out.shown = "0";
    return out;
  }
  // As "%.7g": the exponent of the value rounded to seven digits chooses
  // between fixed and scientific, and trailing zeros go.
  char buffer[kMaxNumberText];
  // E.g. 0.000123456789 rounds to 1.234568e-04; the exponent -4 is in range, so it is written
  // fixed with 6 - (-4) = 10 decimals: "0.0001234568".
  const std::string_view scientific = write_scientific(buffer, value, 7);
  const size_t e = scientific.find('e');
  const int exponent = std::stoi(std::string(scientific.substr(e + 1)));
  std::string mantissa;
  std::string tail;
  // E.g. 1234567 has exponent 6 and is written with 0 decimals as "1234567"; 12345678 has exponent
  // 7 and keeps the scientific mantissa and exponent.
  if (exponent >= -4 && exponent < 7) {
    mantissa = std::string(write_fixed(buffer, value, 6 - exponent));
  } else {
    mantissa = std::string(scientific.substr(0, e));
    tail = std::string(scientific.substr(e));
  }
  // Zeros are stripped only after a decimal point, e.g. 1.5 written as "1.500000" becomes "1.5"
  // and 100 as "100.0000" becomes "100"; "1234567" keeps its zeros.
  if (mantissa.find('.') != std::string::npos) {
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  out.shown = mantissa + tail;
  return out;
}

Analysis analyse_form(const Form& form) {
  Analysis out;
  FieldReader fields(form);
  const MaterialFields materials = read_materials(fields, true, true);
  const std::optional<Layup> layup = read_layup(fields, materials.count);
  // The ply table is listed even when other fields are faulty, so the page can still show it.
  if (layup) list_plies(*layup, materials, out);

  const std::string_view analysis = trimmed_cell(fields.text("analysis"));
  const bool is_envelope = analysis == "envelope";
  // For any text other than "envelope" the loads branch below still runs, so the unit load fields
  // are checked too.
  if (!is_envelope && analysis != "loads") fields.fault("analysis", "choose loads or envelope");

  auto problem = std::make_unique<LaminateProblem>();
  LaminateProblem& p = *problem;
  if (is_envelope) {
    const std::optional<int> first = fields.choice("first", 1, RESULTANT_COUNT);
    const std::optional<int> second = fields.choice("second", 1, RESULTANT_COUNT);
    // Equal choices are faulted on the second field and leave the labels empty.
    if (first && second && *first == *second) {
      fields.fault("second", "must differ from the first resultant");
    } else if (first && second) {
      p.envelope_first = *first;
      p.envelope_second = *second;
      out.first_label = RESULTANT_LABELS[*first];
      out.second_label = RESULTANT_LABELS[*second];
    }
  } else {
    bool all_read = true;
    bool all_zero = true;
    for (int j = 1; j <= RESULTANT_COUNT; ++j) {
      // Each load's field name is the lower-cased label of its resultant, e.g. "nxx" in the
      // opening form.
      const std::optional<float> load = fields.real(lower_case(RESULTANT_LABELS[j]), Range::any);
      all_read = all_read && load.has_value();
      if (load) {
        p.unit_loads(j) = *load;
        all_zero = all_zero && *load == 0;
      }
    }
    // As the console asks: at least one unit load differs from zero.
    if (all_read && all_zero) fields.fault("nxx", "at least one unit load must differ from zero");
  }
  const std::optional<float> stress_free = fields.real("stress_free", Range::any);
  const std::optional<float> service = fields.real("service", Range::any);
  // The console asks for the moisture content as a positive percentage.
  const std::optional<float> moisture = fields.real("moisture", Range::not_negative);
  // The criterion is a single digit from MAXIMUM_STRESS to TSAI_WU.
  const std::optional<int> criterion = fields.choice("criterion", MAXIMUM_STRESS, TSAI_WU);

  out.faults = std::move(fields.faults());
  if (!out.faults.empty()) {
    out.message = out.faults.size() == 1
                      ? "One field needs attention."
                      : std::to_string(out.faults.size()) + " fields need attention.";
    return out;
  }

  // With no fault collected, each optional read above holds a value, since each empty one would
  // have recorded a fault.
  p.criterion = *criterion;
  p.material_count = *materials.count;
  for (int m = 1; m <= p.material_count; ++m) {
    p.materials(m) = *materials.materials[static_cast<size_t>(m)];
    p.strengths(m) = *materials.strengths[static_cast<size_t>(m)];
  }
  // The layup is filled only now, after the materials are known to cover its plies.
  fill_plies(*layup, p);
  p.stress_free_temperature = *stress_free;
  p.service_temperature = *service;
  p.delta_moisture = *moisture;
  try {
    if (is_envelope) {
      envelope(p, out);
    } else {
      given_loads(p, out);
    }
  } catch (const std::exception& error) {
    // Every field was checked above; kept as a reason, never as a crash.
    out = Analysis{};
    out.message = std::string("The problem cannot be analysed: ") + error.what();
  }
  return out;
}

DataFile data_file_kind(std::string_view file_name) {
  std::string name(file_name);
  for (char& c : name) {
    // Only ASCII letters are upper-cased.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // Matches on the prefix before any '.', so "fstrs.dat", "Property.txt" and "LAMINATE2" are
  // recognised, while "PROP" and an empty name are not; the first kind that matches wins.
  for (DataFile kind : {DataFile::property, DataFile::strengths, DataFile::laminate}) {
    std::string_view stem = data_file_name(kind);
    stem = stem.substr(0, stem.find('.'));
    if (name.compare(0, stem.size(), stem) == 0) return kind;
  }
  return DataFile::unknown;
}

std::string_view data_file_name(DataFile kind) {
  switch (kind) {
    case DataFile::property:
      return "PROPERTY";
    case DataFile::strengths:
      return "FSTRS.DAT";
    case DataFile::laminate:
      return "LAMINATE";
    case DataFile::unknown:
      break;
  }
  // DataFile::unknown and any unlisted value give an empty name.
  return "";
}

FileOpening open_data_file(DataFile kind, std::string_view bytes, const Form& form) {
  FileOpening out;
  const std::string name(data_file_name(kind));
  if (kind == DataFile::unknown) {
    out.message = "not one of the data files PROPERTY, FSTRS.DAT or LAMINATE";
    return out;
  }
  std::istringstream stream{std::string(bytes)};
  LineSource source(stream, name);
  auto problem = std::make_unique<LaminateProblem>();
  LaminateProblem& p = *problem;
  // The property file needs nothing from the form, since it holds its own material count.
  if (kind == DataFile::property) {
    // A file read as a whole but holding no material is refused too.
    if (read_property_content(source, p) != ContentRead::read || p.material_count < 1) {
      out.message = name + " does not hold 1 to 5 materials of nine values each";
      return out;
    }
    out.fields.emplace_back("materials", std::to_string(p.material_count));
    for (int m = 1; m <= p.material_count; ++m) {
      const Material& v = p.materials(m);
      const float values[9] = {v.e11,     v.e22,    v.nu12,   v.g12,      v.alpha11,
                               v.alpha22, v.beta11, v.beta22, v.thickness};
      for (size_t i = 0; i < 9; ++i)
        out.fields.emplace_back(indexed(kPropertyNames[i], m), shortest(values[i]));
    }
    out.ok = true;
    return out;
  }

  FieldReader fields(form);
  // The strengths and laminate files are checked against the form's material count, so it must be
  // chosen first.
  const std::optional<int> count = fields.choice("materials", 1, MAX_MATERIALS);
  if (!count) {
    out.message = "choose the number of materials first";
    return out;
  }
  p.material_count = *count;
  if (kind == DataFile::strengths) {
    const ContentRead read = read_strengths_content(source, p, OnBadValue::report);
    if (read == ContentRead::incompatible) {
      int stored = 0;
      // The first source is already consumed, so the stored count is read again from a fresh
      // stream for the message.
      std::istringstream again{std::string(bytes)};
      LineSource first_line(again, name);
      read_free_form(first_line, {stored});
      out.message = name + " holds the strengths of " + std::to_string(stored) +
                    " materials; the material table has " + std::to_string(*count);
      return out;
    }
    if (read != ContentRead::read) {
      // A missing count is told apart from a damaged value, which is placed by the line the reader
      // stopped at.
      out.message = read == ContentRead::missing
                        ? name + " does not begin with a number of materials"
                        : name + ", line " + std::to_string(source.line_number()) +
                              ": a value that cannot be read";
      return out;
    }
    for (int m = 1; m <= p.material_count; ++m) {
      const MaterialStrength& s = p.strengths(m);
      const float values[5] = {s.sig11_tension, s.sig11_compression, s.sig22_tension,
                               s.sig22_compression, s.sig12_shear};
      for (size_t i = 0; i < 5; ++i)
        out.fields.emplace_back(indexed(kStrengthNames[i], m), shortest(values[i]));
    }
    out.ok = true;
    return out;
  }

  const ContentRead read = read_laminate_content(source, p, OnBadValue::report);
  if (read != ContentRead::read) {
    if (read == ContentRead::missing) {
      out.message = name + " is empty";
    } else if (read == ContentRead::damaged) {
      out.message =
          name + ", line " + std::to_string(source.line_number()) + ": a value that cannot be read";
    } else {
      out.message = name +
                    " holds a ply count outside 1 to 60, or a ply of a material beyond the " +
                    std::to_string(*count) + " of the material table";
    }
    return out;
  }
  // The plies read are turned back into a stacking sequence for the single layup field.
  std::vector<LayupPly> plies;
  for (int k = 1; k <= p.ply_count; ++k)
    plies.push_back({p.plies(k).material, p.plies(k).angle_deg});
  out.fields.emplace_back("layup", layup_code_of(plies));
  out.ok = true;
  return out;
}

FileSaving save_data_file(DataFile kind, const Form& form) {
  FileSaving out;
  const std::string name(data_file_name(kind));
  FieldReader fields(form);
  auto problem = std::make_unique<LaminateProblem>();
  LaminateProblem& p = *problem;
  // Each file only from its own fields (and the count of materials).
  const MaterialFields materials =
      read_materials(fields, kind == DataFile::property, kind == DataFile::strengths);
  std::optional<Layup> layup;
  if (kind == DataFile::laminate) layup = read_layup(fields, materials.count);
  // An unknown kind has an empty name, which picks the "no such data file" message.
  if (kind == DataFile::unknown || !materials.count || !fields.faults().empty()) {
    out.message = name.empty() ? "no such data file"
                               : name + " cannot be written until the marked fields are corrected";
    return out;
  }
  p.material_count = *materials.count;
  if (kind == DataFile::property) {
    for (int m = 1; m <= p.material_count; ++m)
      p.materials(m) = *materials.materials[static_cast<size_t>(m)];
    out.content = property_content(p);
  } else if (kind == DataFile::strengths) {
    for (int m = 1; m <= p.material_count; ++m)
      p.strengths(m) = *materials.strengths[static_cast<size_t>(m)];
    out.content = strengths_content(p);
  } else {
    fill_plies(*layup, p);
    out.content = laminate_content(p);
  }
  out.ok = true;
  return out;
}

std::string layup_code_of(const std::vector<LayupPly>& plies) {
  // A mirrored stack is written as its first half in brackets with "s", e.g. 0/45/-45/-45/45/0 of
  // material 1 gives "[0/45/-45]s"; any other stack is written in full without brackets.
  const bool half = mirrored(plies);
  const size_t count = half ? plies.size() / 2 : plies.size();
  std::string code = half ? "[" : "";
  for (size_t k = 0; k < count; ++k) {
    if (k > 0) code += '/';
    code += shortest(plies[k].angle_deg);
    // A material is written as ":m" only when it is not 1, e.g. a 90° ply of material 2 gives
    // "90:2".
    if (plies[k].material != 1) code += ":" + std::to_string(plies[k].material);
  }
  if (half) code += "]s";
  return code;
}

// Every key is written on every reply, empty or not, so the page can read the same shape for each
// outcome.
std::string to_json(const Analysis& a) {
  Json j;
  j.open('{');
  j.key("outcome").value(outcome_name(a.outcome));
  j.key("message").value(a.message);
  j.key("faults").open('[');
  for (const FieldFault& f : a.faults) {
    j.open('{').key("field").value(f.field).key("message").value(f.message).close('}');
  }
  j.close(']');
  j.key("plies").open('[');
  for (const PlyRow& row : a.plies) {
    j.open('{').key("ply").value(row.ply).key("material").value(row.material);
    j.key("angle").value(row.angle).key("thickness").value(row.thickness).close('}');
  }
  j.close(']');
  j.key("total_thickness").value(a.total_thickness);
  j.key("symmetric").value(a.symmetric);
  j.key("load_factor").value(a.load_factor);
  j.key("critical_ply").value(a.critical_ply);
  j.key("failure_mode").value(a.failure_mode);
  j.key("failure_loads").open('[');
  for (const Figure& f : a.failure_loads) j.value(f);
  j.close(']');
  j.key("stresses").open('[');
  for (const StressRow& row : a.stresses) {
    j.open('{').key("ply").value(row.ply).key("faces").open('[');
    // Two faces are written for each ply, matching the two-element z and stress arrays.
    for (size_t f = 0; f < 2; ++f) {
      j.open('{').key("z").value(row.z[f]).key("stress").open('[');
      for (const Figure& s : row.stress[f]) j.value(s);
      j.close(']').close('}');
    }
    j.close(']').close('}');
  }
  j.close(']');
  j.key("axis_factors").open('[');
  for (const Figure& f : a.axis_factors) j.value(f);
  j.close(']');
  j.key("first_label").value(a.first_label);
  j.key("second_label").value(a.second_label);
  j.key("answer_file").value(a.answer_file);
  j.key("envelope_file").value(a.envelope_file);
  j.key("picture").value(a.picture);
  j.close('}');
  return j.take();
}

std::string to_json(const FileOpening& opening) {
  Json j;
  j.open('{').key("ok").value(opening.ok).key("message").value(opening.message);
  j.key("fields").open('{');
  // The opened file's fields become one object whose keys are the form's field names.
  for (const auto& [name, value] : opening.fields) j.key(name).value(value);
  j.close('}').close('}');
  return j.take();
}

std::string to_json(const Form& form) {
  Json j;
  j.open('{');
  // Keys come out in the Form's own iteration order.
  for (const auto& [name, value] : form) j.key(name).value(value);
  j.close('}');
  return j.take();
}

std::string to_json(const FileSaving& saving) {
  Json j;
  j.open('{').key("ok").value(saving.ok).key("message").value(saving.message);
  j.key("content").value(saving.content).close('}');
  return j.take();
}

}  // namespace quarven::web
