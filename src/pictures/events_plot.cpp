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

constexpr double kLabelCharWidth = 6.3;  // a generous mean of 10 px capitals and digits

std::string line_error(const std::string& name, long long line, std::string_view what) {
  return concat({name, ": line ", std::to_string(line), ": ", what});
}

struct Box {
  double x0, y0, x1, y1;
  bool overlaps(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
};

// Where a label goes: its anchor, baseline and side.
struct LabelPlace {
  double x = 0, baseline = 0;
  double anchor_x = 0;   // the end of the label nearest its marker
  bool end = false;      // text-anchor end: the label stands left of its marker
  bool shifted = false;  // stacked away from its marker: a leader line joins them
};

// The boxes taken in the plot area, and the search for a free one.
class LabelPlaces {
 public:
  explicit LabelPlaces(const PlaneFrame& frame) : frame_(frame) {}

  void take(const Box& box) { taken_.push_back(box); }

  bool free(const Box& box) const {
    if (box.x0 < frame_.left + 2 || box.x1 > frame_.right - 2 || box.y0 < frame_.top + 2 ||
        box.y1 > frame_.bottom - 2) {
      return false;
    }
    return std::none_of(taken_.begin(), taken_.end(),
                        [&](const Box& t) { return t.overlaps(box); });
  }

  // A free place for a label `width` wide beside the marker at (x, y):
  // above it to the right, then to the left, then below, then stacked
  // further away a line at a time; near the right edge the left side first.
  bool find(double x, double y, double width, LabelPlace& out) {
    const bool left_first = x + 6 + width > frame_.right - 2;
    for (int row = 0; row < kRows; ++row) {
      for (const bool below : {false, true}) {
        for (const bool end : {left_first, !left_first}) {
          const double baseline = below ? y + 13 + kLine * row : y - 5 - kLine * row;
          const double x0 = end ? x - 6 - width : x + 6;
          const Box box{x0, baseline - 9, x0 + width, baseline + 3};
          if (!free(box)) continue;
          taken_.push_back(box);
          out.x = end ? x - 6 : x + 6;
          out.baseline = baseline;
          out.anchor_x = out.x;
          out.end = end;
          out.shifted = row > 0;
          return true;
        }
      }
    }
    return false;
  }

 private:
  static constexpr int kRows = 6;
  static constexpr double kLine = 12;
  const PlaneFrame& frame_;
  std::vector<Box> taken_;
};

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
    if (state != "before" && state != "after" && state != "unloaded") {
      throw ResultFileError(line_error(name, record.line, "state: not unloaded, before or after"));
    }
    s.unloaded = state == "unloaded";
    s.after = state == "after";
    s.factor = number(kEventFactor, false, present);
    if (!s.unloaded) {
      s.ply = static_cast<int>(number(kEventPly, false, present));
      s.mode = std::string(trimmed_cell(f[kEventMode]));
      s.discount = folded_cell(f[kEventDiscount]);
    }
    s.collapse = folded_cell(f[kEventCollapse]) == "yes";
    s.known = true;
    for (size_t j = 0; j < 6; ++j) {
      s.strains[j] = number(kEventStrains + j, s.after, present);
      s.known = s.known && present;
    }
    file.states.push_back(std::move(s));
  }
  const bool any_event = std::any_of(file.states.begin(), file.states.end(),
                                     [](const EventState& s) { return !s.unloaded; });
  if (!any_event) throw ResultFileError(name + ": an events file without events");
  return file;
}

double event_label_width(std::string_view text) {
  return kLabelCharWidth * static_cast<double>(text.size());
}

std::string draw_events(const EventsFile& file, int strain) {
  auto n = [](double v) { return svg_number(v); };
  const std::string_view column = kEventColumns[kEventStrains + static_cast<size_t>(strain)];
  // The state after a collapse is the leftover stiffness of the discount,
  // nothing the laminate carries: the line ends at the collapse.
  auto drawn = [](const EventState& s) { return s.known && !(s.after && s.collapse); };
  // The frame holds the unloaded state, the states below the last factor
  // and the first one at it: the run of failures at the last factor, where
  // the strains run away, may leave the frame to the right (or left).
  const EventState* last_event = nullptr;
  const EventState* first_event = nullptr;
  for (const EventState& s : file.states) {
    if (s.unloaded) continue;
    if (!first_event) first_event = &s;
    last_event = &s;
  }
  const double last_factor = last_event->factor;
  const double first = first_event->factor;
  const double last = last_factor;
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

  // What the event labels keep clear of: the tick labels along the axes
  // and the axis names (15 px bold, some 9.3 px a character).
  const std::string_view y_name = "load factor";
  auto name_width = [](std::string_view text) { return 9.3 * static_cast<double>(text.size()); };
  LabelPlaces places(frame);
  places.take({frame.left, frame.oy(), frame.right, frame.bottom});
  places.take({frame.ox() - 48, frame.top, frame.ox(), frame.bottom});
  places.take({frame.ox(), frame.top, frame.ox() + 8 + name_width(y_name), frame.top + 20});
  places.take({frame.right - 8 - name_width(column), frame.oy() - 24, frame.right, frame.oy()});

  // Each event at the state before its discount: a dot, or on the frame's
  // edge an arrowhead pointing to where it lies off the scale.
  struct Marker {
    const EventState* state;
    double x, y;
    bool off_scale;
  };
  std::vector<Marker> markers;
  for (const EventState& s : file.states) {
    if (s.unloaded || s.after || !s.known) continue;
    const double x = frame.sx(s.strains[strain]);
    const bool off = x < frame.left || x > frame.right;
    markers.push_back({&s, std::clamp(x, frame.left, frame.right), frame.sy(s.factor), off});
    // A dot 3.5 px round; an arrowhead 9 px long inside the edge.
    const double reach = off ? 10.0 : 4.5;
    places.take({markers.back().x - reach, markers.back().y - 5.5, markers.back().x + reach,
                 markers.back().y + 5.5});
  }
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
    const std::string text = concat({rule.label, svg_number(rule.factor)});
    // Below the rule when the other's label stands just above it.
    const double width = 11.0 / 10.0 * event_label_width(text);
    double base = y - 4;
    if (!places.free({frame.left + 6, base - 9, frame.left + 6 + width, base + 3})) base = y + 13;
    places.take({frame.left + 6, base - 9, frame.left + 6 + width, base + 3});
    svg.element(
        "text",
        {{"x", n(frame.left + 6)}, {"y", n(base)}, {"fill", rule.colour}, {"stroke", "none"}},
        text);
  }
  svg.close();

  // The step line: from the unloaded laminate, before and after each
  // discount, in order.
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

  svg.open("g", {{"id", "markers"}});
  for (const Marker& m : markers) {
    const char* colour = m.state->collapse ? "#b22222" : "#1f4e99";
    if (!m.off_scale) {
      svg.element("circle", {{"cx", n(m.x)}, {"cy", n(m.y)}, {"r", "3.5"}, {"fill", colour}});
      continue;
    }
    const double dir = m.x >= frame.right ? 1.0 : -1.0;
    svg.open("polygon", {{"class", "off-scale"},
                         {"points", concat({n(m.x - dir * 9), ",", n(m.y - 5), " ", n(m.x), ",",
                                            n(m.y), " ", n(m.x - dir * 9), ",", n(m.y + 5)})},
                         {"fill", "#ffffff"},
                         {"stroke", colour},
                         {"stroke-width", "1.5"}});
    svg.element("title", {},
                concat({std::to_string(m.state->ply), ":", m.state->mode, " at ", column, " = ",
                        svg_number(m.state->strains[strain]), ", off the scale"}));
    svg.close();
  }
  svg.close();

  // The labels, ply:mode, in the order of the events.
  svg.open("g", {{"id", "events"}, {"font-size", "10"}, {"fill", "#222222"}});
  int left_out = 0;
  for (const Marker& m : markers) {
    const std::string text = concat({std::to_string(m.state->ply), ":", m.state->mode,
                                     m.off_scale ? (m.x >= frame.right ? " >" : " <") : ""});
    LabelPlace place;
    if (!places.find(m.x, m.y, event_label_width(text), place)) {
      ++left_out;
      continue;
    }
    if (place.shifted) {
      svg.element("line", {{"x1", n(m.x)},
                           {"y1", n(m.y)},
                           {"x2", n(place.anchor_x)},
                           {"y2", n(place.baseline - 4)},
                           {"stroke", "#9a9a9a"},
                           {"stroke-width", "0.6"}});
    }
    svg.element(
        "text",
        {{"x", n(place.x)}, {"y", n(place.baseline)}, {"text-anchor", place.end ? "end" : "start"}},
        text);
  }
  svg.close();
  if (left_out > 0) {
    svg.element(
        "text",
        {{"id", "labels-left-out"},
         {"x", n(kRight)},
         {"y", "48"},
         {"font-size", "12"},
         {"text-anchor", "end"},
         {"fill", "#333333"}},
        concat({"labels of ", std::to_string(left_out), " of ", std::to_string(markers.size()),
                " events left out where they stand too close"}));
  }
  draw_axis_labels(svg, frame, column, y_name);
  return svg.finish();
}

}  // namespace quarven::pictures
