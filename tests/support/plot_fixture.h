// Helpers of the plot tests: result files made by the program's own writers
// from solved problems, edits of their records, a small well-formedness
// check of the XML that the pictures are made of, and readers of the few
// attributes the tests look at.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/solve.h"
#include "pictures/series_style.h"
#include "reports/answer_report.h"
#include "reports/envelope_report.h"
#include "support/example_problem.h"

namespace quarven::pictures::testing {

// The example laminate ([0/45/-45/90]s carbon/epoxy, cured at 120, in
// service at 21 degrees, 0.5 % moisture) traced in the plane of `first` and
// `second`.
inline EnvelopeSolution envelope_solution(int criterion = MAXIMUM_STRESS, int first = 1,
                                          int second = 2) {
  auto problem = fixtures::example_problem(criterion);
  problem->envelope_first = first;
  problem->envelope_second = second;
  return solve_envelope(*problem);
}

// The example laminate under Nxx = 1 and Mxx = 0.05: the bending makes the
// two faces of every ply differ.
inline GivenLoadsSolution report_solution(int criterion = TSAI_WU) {
  auto problem = fixtures::example_problem(criterion);
  problem->unit_loads(4) = 0.05f;
  return solve_given_loads(*problem);
}

// "Envelop.txt" and "Answer.txt" as the console program writes them.
inline std::string envelope_text(const EnvelopeSolution& solution) {
  std::ostringstream out;
  write_envelope_file(out, *solution.state);
  return out.str();
}
inline std::string envelope_text(int criterion = MAXIMUM_STRESS, int first = 1, int second = 2) {
  return envelope_text(envelope_solution(criterion, first, second));
}
inline std::string report_text(const GivenLoadsSolution& solution) {
  std::ostringstream out;
  write_results_report(out, *solution.state);
  return out.str();
}
inline std::string report_text() {
  return report_text(report_solution());
}

// The record of `text` (1-based) that begins with `prefix`, and its number.
inline size_t find_line(const std::string& text, std::string_view prefix) {
  size_t line = 1;
  for (size_t start = 0; start < text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (std::string_view(text).substr(start).starts_with(prefix)) return line;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 0;
}

// Replaces record `line` (1-based) of a CR LF text.
inline std::string replace_line(const std::string& text, size_t line, std::string_view record) {
  size_t start = 0;
  for (size_t n = 1; n < line; ++n) start = text.find('\n', start) + 1;
  size_t end = text.find("\r\n", start);
  return text.substr(0, start) + std::string(record) + text.substr(end);
}

// The first `lines` records of a CR LF text.
inline std::string first_lines(const std::string& text, size_t lines) {
  size_t end = 0;
  for (size_t n = 0; n < lines; ++n) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

// Checks that `xml` is well formed as far as the pictures need: an optional
// declaration, then one root element `svg` with width, height and viewBox;
// balanced tags; every attribute value quoted; '&' only in an entity; no
// '<' in text or attribute values. Returns what is wrong, or "" when nothing.
inline std::string xml_problem(std::string_view xml) {
  size_t i = 0;
  std::vector<std::string> open;
  int roots = 0;
  auto is_name = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
           c == '.';
  };
  auto check_entities = [](std::string_view text) -> std::string {
    for (size_t k = 0; k < text.size(); ++k) {
      if (text[k] == '<') return "'<' in text";
      if (text[k] != '&') continue;
      size_t end = text.find(';', k);
      if (end == std::string_view::npos) return "'&' without ';'";
      std::string_view entity = text.substr(k + 1, end - k - 1);
      bool numeric = entity.size() > 1 && entity[0] == '#';
      if (!numeric && entity != "amp" && entity != "lt" && entity != "gt" && entity != "quot" &&
          entity != "apos") {
        return "unknown entity &" + std::string(entity) + ";";
      }
    }
    return {};
  };
  if (xml.starts_with("<?xml")) {
    i = xml.find("?>");
    if (i == std::string_view::npos) return "unterminated declaration";
    i += 2;
  }
  while (i < xml.size()) {
    size_t lt = xml.find('<', i);
    std::string_view text = xml.substr(i, lt == std::string_view::npos ? xml.npos : lt - i);
    if (open.empty() && text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
      return "text outside the root element";
    }
    if (std::string problem = check_entities(text); !problem.empty()) return problem;
    if (lt == std::string_view::npos) break;
    i = lt + 1;
    bool closing = i < xml.size() && xml[i] == '/';
    if (closing) ++i;
    size_t name_start = i;
    while (i < xml.size() && is_name(xml[i])) ++i;
    std::string name(xml.substr(name_start, i - name_start));
    if (name.empty()) return "a tag without a name";
    if (closing) {
      if (open.empty() || open.back() != name) return "</" + name + "> closes nothing open";
      open.pop_back();
      if (i >= xml.size() || xml[i] != '>') return "</" + name + " not closed by '>'";
      ++i;
      continue;
    }
    if (open.empty() && ++roots > 1) return "more than one root element";
    if (open.empty() && name != "svg") return "the root element is <" + name + ">";
    std::vector<std::string> attributes;
    while (true) {
      while (i < xml.size() && std::isspace(static_cast<unsigned char>(xml[i]))) ++i;
      if (i >= xml.size()) return "<" + name + " not closed";
      if (xml[i] == '>' || xml.substr(i, 2) == "/>") break;
      size_t attribute_start = i;
      while (i < xml.size() && is_name(xml[i])) ++i;
      std::string attribute(xml.substr(attribute_start, i - attribute_start));
      if (attribute.empty() || i >= xml.size() || xml[i] != '=') {
        return "malformed attribute in <" + name + ">";
      }
      ++i;
      if (i >= xml.size() || (xml[i] != '"' && xml[i] != '\'')) {
        return "unquoted attribute " + attribute + " in <" + name + ">";
      }
      char quote = xml[i++];
      size_t end = xml.find(quote, i);
      if (end == std::string_view::npos) return "unterminated attribute " + attribute;
      if (std::string problem = check_entities(xml.substr(i, end - i)); !problem.empty()) {
        return problem + " in attribute " + attribute;
      }
      for (const auto& seen : attributes) {
        if (seen == attribute) return "attribute " + attribute + " given twice";
      }
      attributes.push_back(attribute);
      i = end + 1;
    }
    if (open.empty()) {
      for (const char* needed : {"width", "height", "viewBox"}) {
        if (std::find(attributes.begin(), attributes.end(), needed) == attributes.end()) {
          return std::string("the svg element has no ") + needed;
        }
      }
    }
    if (xml[i] == '>') {
      open.push_back(name);
      ++i;
    } else {
      if (open.empty()) return "an empty root element";
      i += 2;
    }
  }
  if (!open.empty()) return "<" + open.back() + "> is never closed";
  if (roots == 0) return "no root element";
  return {};
}

// One element of a picture: its tag, attributes (as written, escaped) and
// text, and the id of the nearest enclosing element that has one ("" when
// none has).
struct SvgElement {
  std::string tag;
  std::map<std::string, std::string, std::less<>> attributes;
  std::string text;
  std::string within;

  bool has(std::string_view name, std::string_view value) const {
    auto it = attributes.find(name);
    return it != attributes.end() && it->second == value;
  }
  double number(std::string_view name) const {
    auto it = attributes.find(name);
    return it == attributes.end() ? std::nan("") : std::strtod(it->second.c_str(), nullptr);
  }
};

// Every element of a well-formed picture (see xml_problem), in document order.
inline std::vector<SvgElement> svg_elements(std::string_view svg) {
  std::vector<SvgElement> found;
  std::vector<std::string> ids;  // of the open elements, "" for those without
  for (size_t i = svg.find('<'); i != std::string_view::npos; i = svg.find('<', i + 1)) {
    if (svg.substr(i, 2) == "<?") continue;
    if (svg.substr(i, 2) == "</") {
      if (!ids.empty()) ids.pop_back();
      continue;
    }
    SvgElement element;
    for (auto id = ids.rbegin(); id != ids.rend() && element.within.empty(); ++id) {
      element.within = *id;
    }
    size_t at = i + 1;
    while (at < svg.size() && !std::isspace(static_cast<unsigned char>(svg[at])) &&
           svg[at] != '>' && svg[at] != '/') {
      element.tag += svg[at++];
    }
    while (true) {
      while (at < svg.size() && std::isspace(static_cast<unsigned char>(svg[at]))) ++at;
      if (at >= svg.size() || svg[at] == '>' || svg[at] == '/') break;
      size_t equals = svg.find('=', at);
      char quote = svg[equals + 1];
      size_t end = svg.find(quote, equals + 2);
      element.attributes[std::string(svg.substr(at, equals - at))] =
          std::string(svg.substr(equals + 2, end - equals - 2));
      at = end + 1;
    }
    bool empty = at < svg.size() && svg[at] == '/';
    if (!empty) {
      size_t text_start = svg.find('>', at) + 1;
      element.text = std::string(svg.substr(text_start, svg.find('<', text_start) - text_start));
      auto id = element.attributes.find("id");
      ids.push_back(id == element.attributes.end() ? "" : id->second);
    }
    found.push_back(std::move(element));
  }
  return found;
}

// The points of path data that uses only absolute M and L commands (and Z).
struct PathPoint {
  char command;
  double x;
  double y;
};
inline std::vector<PathPoint> path_points(std::string_view d) {
  std::vector<PathPoint> points;
  std::string text(d);
  const char* at = text.c_str();
  while (*at != '\0') {
    if (*at == 'M' || *at == 'L') {
      PathPoint p{*at, 0, 0};
      char* end = nullptr;
      p.x = std::strtod(at + 1, &end);
      p.y = std::strtod(end, &end);
      points.push_back(p);
      at = end;
    } else {
      ++at;
    }
  }
  return points;
}

// The value-to-pixel mapping that an axis shows, pixel = offset + slope x
// value, taken from its labelled ticks (value, pixel); `worst` is how far
// the farthest tick lies from it.
struct AxisMapping {
  double offset = 0;
  double slope = 0;
  double worst = 0;
  double operator()(double value) const { return offset + slope * value; }
};
inline AxisMapping axis_mapping(const std::vector<std::pair<double, double>>& ticks) {
  AxisMapping m;
  if (ticks.size() < 2) return {0, 0, INFINITY};
  const auto& [v0, p0] = ticks.front();
  const auto& [v1, p1] = ticks.back();
  m.slope = (p1 - p0) / (v1 - v0);
  m.offset = p0 - m.slope * v0;
  for (const auto& [value, pixel] : ticks) m.worst = std::max(m.worst, std::fabs(m(value) - pixel));
  return m;
}

// One marker outline of path data: its shape, told by the outline's
// commands after the starting point, and its centre (the starting point
// less the start of the same shape drawn about the origin); no shape when
// the outline is none of the marker shapes of `size`.
struct Marker {
  std::optional<MarkerShape> shape;
  double x = 0;
  double y = 0;
};

inline std::vector<Marker> markers_of(const std::string& d, double size) {
  std::vector<Marker> markers;
  for (size_t at = d.find('M'); at != std::string::npos;) {
    const size_t next = d.find('M', at + 1);
    const std::string outline =
        d.substr(at, next == std::string::npos ? std::string::npos : next - at);
    char* end = nullptr;
    const double x = std::strtod(outline.c_str() + 1, &end);
    const double y = std::strtod(end, &end);
    const std::string commands(end);
    Marker marker;
    for (MarkerShape shape : {MarkerShape::circle, MarkerShape::square, MarkerShape::triangle,
                              MarkerShape::diamond, MarkerShape::triangle_down}) {
      const std::string about_origin = marker_outline(shape, 0, 0, size);
      char* origin_end = nullptr;
      const double x0 = std::strtod(about_origin.c_str() + 1, &origin_end);
      const double y0 = std::strtod(origin_end, &origin_end);
      if (commands == origin_end) {
        marker = {shape, x - x0, y - y0};
        break;
      }
    }
    markers.push_back(marker);
    at = next;
  }
  return markers;
}

}  // namespace quarven::pictures::testing
