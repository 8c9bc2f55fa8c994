// Look-ups in the SVG text of a picture for the plot tests: the elements of
// a tag and class, their attributes and text, the points of a path.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarven::pictures::testing {

// The start tags (from '<' to '>') of the elements `<tag ... class="name"`,
// in document order.
inline std::vector<std::string> elements_of_class(const std::string& svg, std::string_view tag,
                                                  std::string_view name) {
  std::vector<std::string> found;
  std::string start = "<";
  start.append(tag).append(" class=\"").append(name).append("\"");
  for (size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    found.push_back(svg.substr(at, svg.find('>', at) - at + 1));
  }
  return found;
}

// The value of attribute `name` in a start tag, or "(none)".
inline std::string attribute(const std::string& element, std::string_view name) {
  std::string key = " ";
  key.append(name).append("=\"");
  size_t at = element.find(key);
  if (at == std::string::npos) return "(none)";
  at += key.size();
  return element.substr(at, element.find('"', at) - at);
}

// The texts of the elements `<text class="name"`, in order.
inline std::vector<std::string> texts_of_class(const std::string& svg, std::string_view name) {
  std::vector<std::string> texts;
  std::string start = "<text class=\"";
  start.append(name).append("\"");
  for (size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    size_t from = svg.find('>', at) + 1;
    texts.push_back(svg.substr(from, svg.find('<', from) - from));
  }
  return texts;
}

// The texts of every <text> inside the group with this id.
inline std::vector<std::string> texts_in_group(const std::string& svg, std::string_view id) {
  std::vector<std::string> texts;
  std::string start = "<g id=\"";
  start.append(id).append("\"");
  size_t at = svg.find(start);
  if (at == std::string::npos) return texts;
  const size_t end = svg.find("</g>", at);
  for (at = svg.find("<text", at); at < end; at = svg.find("<text", at + 1)) {
    size_t from = svg.find('>', at) + 1;
    texts.push_back(svg.substr(from, svg.find('<', from) - from));
  }
  return texts;
}

// The points of path data made of absolute M and L commands ("M1 2 L3 4 Z").
inline std::vector<std::pair<double, double>> path_points(const std::string& d) {
  std::vector<std::pair<double, double>> points;
  for (size_t at = d.find_first_of("ML"); at != std::string::npos;
       at = d.find_first_of("ML", at + 1)) {
    char* end = nullptr;
    double x = std::strtod(d.c_str() + at + 1, &end);
    double y = std::strtod(end, nullptr);
    points.emplace_back(x, y);
  }
  return points;
}

// The number of markers in the path data of a marker group: each outline
// starts with one M.
inline size_t marker_count(const std::string& d) {
  size_t count = 0;
  for (char c : d) count += c == 'M';
  return count;
}

}  // namespace quarven::pictures::testing
