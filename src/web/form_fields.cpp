/*
 * Reads the page's form, a map from field name to text, into checked values. FieldReader holds the
 * form by reference, so the form must outlive it. Each failed read appends a FieldFault and
 * returns nothing, so callers read every field and then look at faults() to report all problems at
 * once. read_materials and read_layup build on `real` and `choice`; read_form parses "name=value"
 * lines, and opening_form gives the page's starting fields.
 */
#include "web/form_fields.h"

#include <cmath>

#include "records/cell_text.h"
#include "records/free_form.h"
#include "records/number_text.h"

namespace quarven::web {

// For example, indexed("e11", 2) is "e11_2".
std::string indexed(const char* name, int index) {
  return std::string(name) + "_" + std::to_string(index);
}

std::string_view FieldReader::text(std::string_view name) const {
  const auto found = form_.find(name);
  // An absent field reads as empty text, so it faults exactly as a blank one does.
  return found == form_.end() ? std::string_view() : std::string_view(found->second);
}

void FieldReader::fault(std::string field, std::string message) {
  faults_.push_back({std::move(field), std::move(message)});
}

std::optional<float> FieldReader::real(const std::string& name, Range range) {
  const std::string_view field = trimmed_cell(text(name));
  float value = 0;
  if (field.empty()) {
    fault(name, "empty: enter a number");
    return std::nullopt;
  }
  // read_float is run again only to tell an overflow from other unreadable text for the message.
  if (!read_real_field(field, value)) {
    const FloatFromText read = read_float(field);
    fault(name,
          read.status == TextToFloat::overflow ? "too large for single precision" : "not a number");
    return std::nullopt;
  }
  if (!std::isfinite(value)) {
    fault(name, "not a finite number");
    return std::nullopt;
  }
  // Zero fails `positive` but passes `not_negative`.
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

std::optional<int> FieldReader::choice(const std::string& name, int lo, int hi) {
  const std::string_view field = trimmed_cell(text(name));
  // Only a single digit is accepted, so a `hi` above 9 can never be reached. With 1 to 5, "3"
  // gives 3, while "6" and "03" are faults.
  if (field.size() == 1 && field[0] >= '0' + lo && field[0] <= '0' + hi) return field[0] - '0';
  fault(name, "choose " + std::to_string(lo) + " to " + std::to_string(hi));
  return std::nullopt;
}

MaterialFields read_materials(FieldReader& fields, bool with_properties, bool with_strengths) {
  MaterialFields out;
  out.count = fields.choice("materials", 1, MAX_MATERIALS);
  // Without a count, no material field is read, so a bad count gives just its one fault.
  if (!out.count) return out;
  for (int m = 1; m <= *out.count; ++m) {
    if (with_properties) {
      std::array<std::optional<float>, 9> v;
      for (size_t i = 0; i < v.size(); ++i) {
        // The moduli and the ply thickness divide or weigh everything else.
        const bool positive = i == 0 || i == 1 || i == 3 || i == 8;
        v[i] = fields.real(indexed(kPropertyNames[i], m), positive ? Range::positive : Range::any);
      }
      // The thickness is kept even when other properties of the same material fail.
      out.thickness[static_cast<size_t>(m)] = v[8];
      bool whole = true;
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
      if (s[0] && s[1] && s[2] && s[3] && s[4]) {
        out.strengths[static_cast<size_t>(m)] = MaterialStrength{*s[0], *s[1], *s[2], *s[3], *s[4]};
      }
    }
  }
  return out;
}

std::optional<Layup> read_layup(FieldReader& fields, std::optional<int> material_count) {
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
  if (material_count) {
    // An unknown material adds a fault, but the parsed layup is still returned.
    if (auto unknown = unknown_layup_material(layup, *material_count, "the material table")) {
      fields.fault("layup", unknown->message);
    }
  }
  return layup;
}

Form read_form(std::string_view text) {
  Form form;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is taken whole and ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // The text is split at the first '=', so a value may itself hold '='. A repeated name keeps
    // its last value, and lines without '=' are skipped.
    form[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
  }
  return form;
}

Form opening_form() {
  // The blank plate sides and last_ply "no" leave both optional checks off as the page opens.
  return read_form(
      "materials=1\n"
      "e11_1=181000\ne22_1=10300\nnu12_1=0.28\ng12_1=7170\n"
      "alpha11_1=0.02E-6\nalpha22_1=22.5E-6\nbeta11_1=0\nbeta22_1=0.006\nthickness_1=0.125\n"
      "sig11t_1=1500\nsig11c_1=1500\nsig22t_1=40\nsig22c_1=246\nsig12_1=68\n"
      "layup=[0/\u00b145/90]s\n"
      "analysis=loads\nnxx=1\nnyy=0\nnxy=0\nmxx=0\nmyy=0\nmxy=0\nfirst=1\nsecond=2\n"
      "stress_free=120\nservice=21\nmoisture=0.5\ncriterion=3\n"
      "eps1t=\neps1c=\neps2t=\neps2c=\ngamma12=\ntransverse_shear_strength=\n"
      "p_plus=0.35\np_minus=0.3\ntsai_wu_f12=-0.5\nlast_ply=no\ndegradation=1e-6\nplate_a=\nplate_"
      "b=\nbuckling=\n");
}

}  // namespace quarven::web
