#include "pictures/events_plot.h"

#include <algorithm>
#include <sstream>

#include "pictures/plane_frame.h"
#include "pictures/result_files.h"
#include "pictures/svg.h"
#include "records/cell_text.h"
#include "records/csv.h"
#include "records/event_columns.h"

namespace quarven::pictures {
namespace {

constexpr double kWidth = 800, kHeight = 560;
constexpr double kLeft = 80, kRight = 760, kTop = 70, kBottom = 480;
constexpr double kFont = 11;

std::string line_error(const std::string& name, long long line, std::string_view what) {
  return concat({name, ": line ", std::to_string(line), ": ", what});
}

}  // namespace

bool is_events_file(std::string_view bytes) {
  const size_t end = bytes.find('\n');
  std::istringstream in(
      std::string(bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1)));
  CsvReader reader(in, {}, std::nullopt);
  CsvRecord record;
  if (!reader.next(record) || !record.error.empty()) return false;
  if (record.fields.size() != kEventColumns.size()) return false;
  for (size_t c = 0; c < kEventColumns.size(); ++c) {
    if (folded_cell(record.fields[c]) != kEventColumns[c]) return false;
  }
  return true;
}

int event_strain_index(std::string_view column) {
  const std::string name = folded_cell(column);
  for (int j = 0; j < 6; ++j) {
    if (name == kEventColumns[kEventStrains + static_cast<size_t>(j)]) return j;
  }
  return -1;
}

EventsFile read_events_file(std::string_view bytes, const std::string& name) {
  std::istringstream in{std::string(bytes)};
  CsvReader reader(in, {}, std::nullopt);
  CsvRecord record;
  EventsFile file;
  file.name = name;
  if (!reader.next(record) || !is_events_file(bytes)) {
    throw ResultFileError(name + ": not an events file of quarven-batch");
  }
  const CsvDialect dialect = reader.dialect();
  while (reader.next(record)) {
    if (!record.error.empty()) throw ResultFileError(line_error(name, record.line, record.error));
    if (record.fields.size() != kEventColumns.size()) {
      throw ResultFileError(line_error(name, record.line,
                                       "the row has " + std::to_string(record.fields.size()) +
                                           " fields, the header " +
                                           std::to_string(kEventColumns.size())));
    }
    const auto& f = record.fields;
    auto number = [&](size_t column, bool allow_empty, bool& present) {
      float value = 0;
      present = !trimmed_cell(f[column]).empty();
      if (!present && allow_empty) return 0.0;
      if (!read_csv_number(f[column], dialect, value)) {
        throw ResultFileError(
            line_error(name, record.line, std::string(kEventColumns[column]) + ": not a number"));
      }
      return double(value);
    };
    EventState s;
    bool present = false;
    s.event = static_cast<int>(number(kEventNumber, false, present));
    const std::string state = folded_cell(f[kEventState]);
    if (state != "before" && state != "after") {
      throw ResultFileError(line_error(name, record.line, "state: not before or after"));
    }
    s.after = state == "after";
    s.factor = number(kEventFactor, false, present);
    s.ply = static_cast<int>(number(kEventPly, false, present));
    s.mode = std::string(trimmed_cell(f[kEventMode]));
    s.discount = folded_cell(f[kEventDiscount]);
    s.collapse = folded_cell(f[kEventCollapse]) == "yes";
    s.known = true;
    for (size_t j = 0; j < 6; ++j) {
      s.strains[j] = number(kEventStrains + j, s.after, present);
      s.known = s.known && present;
    }
    file.states.push_back(std::move(s));
  }
  if (file.states.empty()) throw ResultFileError(name + ": an events file without events");
  return file;
}

std::string draw_events(const EventsFile& file, int strain) {
  auto n = [](double v) { return svg_number(v); };
  const std::string_view column = kEventColumns[kEventStrains + static_cast<size_t>(strain)];
  // The state after a collapse is the leftover stiffness of the discount,
  // nothing the laminate carries: the line ends at the collapse.
  auto drawn = [](const EventState& s) { return s.known && !(s.after && s.collapse); };
  // The frame holds the states below the last factor and the first one at
  // it: the run of failures at the last factor, where the strains run away,
  // leaves the frame to the right (or left).
  const double last_factor = file.states.back().factor;
  bool at_last = false;
  std::vector<double> xs, ys;
  for (const EventState& s : file.states) {
    if (!drawn(s)) continue;
    if (s.factor >= last_factor) {
      if (at_last) continue;
      at_last = true;
    }
    xs.push_back(s.strains[strain]);
    ys.push_back(s.factor);
  }
  const PlaneFrame frame = plane_frame(xs, ys, kLeft, kRight, kTop, kBottom, kFont);
  const double first = file.states.front().factor;
  const double last = last_factor;

  SvgDocument svg(kWidth, kHeight);
  const std::string title = concat({"Load factor against ", column, ": ", file.name});
  svg.element("title", {}, title);
  svg.element("rect", {{"width", n(kWidth)}, {"height", n(kHeight)}, {"fill", "#ffffff"}});
  svg.element("text", {{"x", "24"}, {"y", "28"}, {"font-size", "17"}, {"font-weight", "bold"}},
              "Last-ply failure by ply discount");
  svg.element("text", {{"x", "24"}, {"y", "48"}, {"font-size", "13"}, {"fill", "#333333"}},
              file.name);
  draw_grid(svg, frame);
  draw_axes(svg, frame);

  // The first-ply and last-ply factors, ruled across.
  svg.open("g", {{"id", "factors"}, {"stroke-dasharray", "6 4"}, {"font-size", "11"}});
  const struct {
    double factor;
    const char* label;
    const char* colour;
  } rules[] = {{first, "first-ply ", "#2a7f2a"}, {last, "last-ply ", "#b22222"}};
  for (const auto& rule : rules) {
    const double y = frame.sy(rule.factor);
    svg.element("line", {{"x1", n(frame.left)},
                         {"y1", n(y)},
                         {"x2", n(frame.right)},
                         {"y2", n(y)},
                         {"stroke", rule.colour}});
    svg.element(
        "text",
        {{"x", n(frame.left + 6)}, {"y", n(y - 4)}, {"fill", rule.colour}, {"stroke", "none"}},
        concat({rule.label, svg_number(rule.factor)}));
  }
  svg.close();

  // The step line: before and after each discount, in order.
  std::string points;
  for (const EventState& s : file.states) {
    if (!drawn(s)) continue;
    if (!points.empty()) points += ' ';
    points += concat({n(frame.sx(s.strains[strain])), ",", n(frame.sy(s.factor))});
  }
  svg.open("clipPath", {{"id", "plot-area"}});
  svg.element("rect", {{"x", n(frame.left)},
                       {"y", n(frame.top)},
                       {"width", n(frame.right - frame.left)},
                       {"height", n(frame.bottom - frame.top)}});
  svg.close();
  svg.element("polyline", {{"id", "path"},
                           {"clip-path", "url(#plot-area)"},
                           {"points", points},
                           {"fill", "none"},
                           {"stroke", "#1f4e99"},
                           {"stroke-width", "1.6"}});

  // Each event at the state before its discount, labelled ply:mode.
  // Events at one factor lie close together: their labels stack upwards.
  svg.open("g", {{"id", "events"}, {"font-size", "10"}});
  double previous_factor = -1;
  int stacked = 0;
  for (const EventState& s : file.states) {
    if (s.after || !s.known) continue;
    stacked = s.factor == previous_factor ? stacked + 1 : 0;
    previous_factor = s.factor;
    // An event beyond the frame is marked on its edge, where the line leaves it.
    const double x = std::clamp(frame.sx(s.strains[strain]), frame.left, frame.right);
    const double y = frame.sy(s.factor);
    svg.element(
        "circle",
        {{"cx", n(x)}, {"cy", n(y)}, {"r", "3.5"}, {"fill", s.collapse ? "#b22222" : "#1f4e99"}});
    // Near the right edge the label stands to the left of its marker.
    const bool left = x > frame.right - 60;
    svg.element("text",
                {{"x", n(left ? x - 6 : x + 6)},
                 {"y", n(y - 5 - 12.0 * stacked)},
                 {"text-anchor", left ? "end" : "start"},
                 {"fill", "#222222"}},
                concat({std::to_string(s.ply), ":", s.mode}));
  }
  svg.close();
  draw_axis_labels(svg, frame, column, "load factor");
  return svg.finish();
}

}  // namespace quarven::pictures
