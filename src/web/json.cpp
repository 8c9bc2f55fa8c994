// The page's results as JSON for its script.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "web/page.h"

namespace quarven::web {
namespace {

// Builds a JSON text item by item.
class Json {
 public:
  // The text is appended with no escaping and no comma, so it must already be valid JSON in its
  // place.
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
  // After the key, `fresh_` is set so that its value gets no comma.
  Json& key(std::string_view name) {
    comma();
    string(name);
    out_ += ':';
    fresh_ = true;
    return *this;
  }
  // Setting `fresh_` keeps a comma from being placed before the first item inside the bracket.
  Json& open(char bracket) {
    comma();
    out_ += bracket;
    fresh_ = true;
    return *this;
  }
  // Clearing `fresh_` makes the next sibling of the closed object or array get its comma.
  Json& close(char bracket) {
    out_ += bracket;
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
  // A Figure becomes {"shown":…,"exact":…}.
  Json& value(const Figure& f) {
    open('{').key("shown").value(f.shown).key("exact").value(f.exact);
    return close('}');
  }
  Json& value(std::span<const Figure> figures) {
    open('[');
    for (const Figure& f : figures) value(f);
    return close(']');
  }
  // The text is moved out, so each builder is used for one text.
  std::string take() { return std::move(out_); }

 private:
  // A comma before every item but the first of an object or array, and none
  // between a key and its value.
  void comma() {
    // Trace: open('{') gives "{" and stays fresh, key("a") adds "\"a\":" with no comma, value(1)
    // adds "1" and clears fresh, and key("b") then adds ",\"b\":".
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
  // Invalid, and any value outside the switch, is written as "invalid".
  return "invalid";
}

}  // namespace

// Every key is written whatever the outcome, so a check left off still appears, e.g. buckling
// false with an empty buckling_factor.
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
  j.key("failure_loads").value(a.failure_loads);
  j.key("stresses").open('[');
  for (const StressRow& row : a.stresses) {
    j.open('{').key("ply").value(row.ply).key("faces").open('[');
    for (size_t f = 0; f < 2; ++f) {
      j.open('{').key("z").value(row.z[f]).key("stress").value(row.stress[f]).close('}');
    }
    j.close(']').close('}');
  }
  j.close(']');
  j.key("last_ply").value(a.last_ply);
  j.key("last_ply_factor").value(a.last_ply_factor);
  j.key("events").open('[');
  for (const EventRow& row : a.events) {
    // The state is written as the word "before" or "after", not as a boolean.
    j.open('{').key("event").value(row.event).key("state").value(row.after ? "after" : "before");
    j.key("factor").value(row.factor).key("ply").value(row.ply).key("face").value(row.face);
    j.key("mode").value(row.mode).key("discount").value(row.discount);
    j.key("collapse").value(row.collapse);
    j.key("strains_known").value(row.strains_known).key("strains").value(row.strains);
    j.close('}');
  }
  j.close(']');
  j.key("events_picture").value(a.events_picture);
  j.key("buckling").value(a.buckling);
  j.key("buckling_sides").value(a.buckling_sides);
  j.key("buckling_method").value(a.buckling_method);
  j.key("buckling_status").value(a.buckling_status);
  j.key("buckling_factor").value(a.buckling_factor);
  j.key("buckling_m").value(a.buckling_m).key("buckling_n").value(a.buckling_n);
  j.key("axis_factors").value(a.axis_factors);
  j.key("first_label").value(a.first_label);
  j.key("second_label").value(a.second_label);
  j.key("answer_file").value(a.answer_file);
  j.key("envelope_file").value(a.envelope_file);
  j.key("picture").value(a.picture);
  j.close('}');
  return j.take();
}

// Opened fields become one object keyed by field name.
std::string to_json(const FileOpening& opening) {
  Json j;
  j.open('{').key("ok").value(opening.ok).key("message").value(opening.message);
  j.key("fields").open('{');
  for (const auto& [name, value] : opening.fields) j.key(name).value(value);
  j.close('}').close('}');
  return j.take();
}

std::string to_json(const Form& form) {
  Json j;
  j.open('{');
  for (const auto& [name, value] : form) j.key(name).value(value);
  j.close('}');
  return j.take();
}

// The names become one array of strings.
std::string to_json(const std::vector<std::string>& names) {
  Json j;
  j.open('[');
  for (const std::string& name : names) j.value(name);
  j.close(']');
  return j.take();
}

std::string to_json(const FileSaving& saving) {
  Json j;
  j.open('{').key("ok").value(saving.ok).key("message").value(saving.message);
  j.key("content").value(saving.content).close('}');
  return j.take();
}

}  // namespace quarven::web
