#include "pictures/events_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/last_ply_failure.h"
#include "pictures/result_files.h"
#include "pictures/svg.h"
#include "records/event_columns.h"
#include "records/number_text.h"
#include "support/laminate_fixture.h"
#include "support/svg_query.h"
#include "tables/last_ply_row.h"

namespace quarven::pictures {
namespace {

// The events of a [0/90]s under Nxx (maximum stress): two matrix failures,
// two fibre failures, the last a collapse.
std::unique_ptr<LastPlyFailure> cross_ply_events() {
  quarven::testing::LaminateBuilder builder;
  const int m = builder.material(quarven::testing::carbon_epoxy(),
                                 quarven::testing::carbon_epoxy_strengths());
  builder.plies(m, {0, 90, 90, 0});
  auto p = builder.build_input();
  p->criterion = MAXIMUM_STRESS;
  p->unit_loads(1) = 1;
  return solve_last_ply_failure(*p);
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(EventsFile, ReadsWhatTheBatchWritesInEitherDialect) {
  auto result = cross_ply_events();
  ASSERT_EQ(result->event_count, 4);
  for (const CsvDialect dialect : {kCommaCsv, kSemicolonCsv}) {
    const std::string text = tables::events_file_text(*result, dialect);
    ASSERT_TRUE(is_events_file(text));
    const EventsFile file = read_events_file(text, "ev.csv");
    ASSERT_EQ(file.states.size(), 9u);
    // The unloaded laminate first, at the strains of the residual resultants.
    EXPECT_TRUE(file.states[0].unloaded);
    EXPECT_EQ(file.states[0].factor, 0.0);
    for (int j = 0; j < 6; ++j)
      EXPECT_EQ(float(file.states[0].strains[j]), result->unloaded(j + 1));
    for (size_t i = 0; i < 8; ++i) {
      const PlyFailureEvent& e = result->events[i / 2];
      const EventState& s = file.states[i + 1];
      EXPECT_FALSE(s.unloaded);
      EXPECT_EQ(s.event, int(i / 2 + 1));
      EXPECT_EQ(s.after, i % 2 == 1);
      EXPECT_EQ(float(s.factor), e.factor);
      EXPECT_EQ(s.ply, e.ply);
      EXPECT_EQ(s.collapse, e.collapse);
      EXPECT_EQ(float(s.strains[0]), s.after ? e.after(1) : e.before(1));
    }
    EXPECT_EQ(file.states[1].mode, "MATRIX");
    EXPECT_EQ(file.states[1].discount, "matrix");
    EXPECT_EQ(file.states[8].mode, "FIBER");
    EXPECT_EQ(file.states[8].discount, "fiber");
  }
}

// The plot area, from the clip path's rectangle.
struct Area {
  double left, top, right, bottom;
};
Area plot_area(const std::string& svg) {
  const size_t at = svg.find("<rect", svg.find("<clipPath"));
  const std::string rect = svg.substr(at, svg.find('>', at) - at);
  const double x = std::stod(testing::attribute(rect, "x"));
  const double y = std::stod(testing::attribute(rect, "y"));
  return {x, y, x + std::stod(testing::attribute(rect, "width")),
          y + std::stod(testing::attribute(rect, "height"))};
}

// The event labels: their text and the box the picture allows them.
struct Label {
  std::string text;
  double x0, y0, x1, y1;
  bool end;
};
std::vector<Label> event_labels(const std::string& svg) {
  std::vector<Label> labels;
  const size_t group = svg.find("<g id=\"events\"");
  const size_t group_end = svg.find("</g>", group);
  for (size_t at = svg.find("<text", group); at < group_end; at = svg.find("<text", at + 1)) {
    const std::string tag = svg.substr(at, svg.find('>', at) - at + 1);
    const size_t from = at + tag.size();
    const std::string text = svg.substr(from, svg.find('<', from) - from);
    const double x = std::stod(testing::attribute(tag, "x"));
    const double y = std::stod(testing::attribute(tag, "y"));
    const bool end = testing::attribute(tag, "text-anchor") == "end";
    // "&gt;" and "&lt;" stand for one character each.
    std::string shown = text;
    for (const char* entity : {"&gt;", "&lt;"}) {
      for (size_t e = shown.find(entity); e != std::string::npos; e = shown.find(entity)) {
        shown.replace(e, 4, 1, entity[1] == 'g' ? '>' : '<');
      }
    }
    const double w = event_label_width(shown);
    labels.push_back({shown, end ? x - w : x, y - 9, end ? x : x + w, y + 3, end});
  }
  return labels;
}

void expect_labels_inside_and_apart(const std::string& svg) {
  const Area area = plot_area(svg);
  const std::vector<Label> labels = event_labels(svg);
  for (size_t i = 0; i < labels.size(); ++i) {
    const Label& a = labels[i];
    EXPECT_GE(a.x0, area.left) << a.text;
    EXPECT_LE(a.x1, area.right) << a.text;
    EXPECT_GE(a.y0, area.top) << a.text;
    EXPECT_LE(a.y1, area.bottom) << a.text;
    for (size_t j = i + 1; j < labels.size(); ++j) {
      const Label& b = labels[j];
      // Boxes may touch: the coordinates are written to a hundredth.
      constexpr double e = 0.02;
      EXPECT_FALSE(a.x0 + e < b.x1 && b.x0 + e < a.x1 && a.y0 + e < b.y1 && b.y0 + e < a.y1)
          << a.text << " over " << b.text;
    }
  }
}

// The y of the polyline's points, in order.
std::vector<std::pair<double, double>> path_points(const std::string& svg) {
  const size_t at = svg.find(" points=\"", svg.find("id=\"path\"")) + 9;
  std::istringstream in(svg.substr(at, svg.find('"', at) - at));
  std::vector<std::pair<double, double>> points;
  std::string pair;
  while (in >> pair) {
    const size_t comma = pair.find(',');
    points.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
  }
  return points;
}

// The centres of the event dots, in the order of the events.
std::vector<std::pair<double, double>> dot_centres(const std::string& svg) {
  std::vector<std::pair<double, double>> centres;
  for (size_t at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1)) {
    const std::string tag = svg.substr(at, svg.find('>', at) - at + 1);
    centres.emplace_back(std::stod(testing::attribute(tag, "cx")),
                         std::stod(testing::attribute(tag, "cy")));
  }
  return centres;
}

TEST(EventsPicture, MarksEachEventAndRulesTheFirstAndLastFactors) {
  auto result = cross_ply_events();
  const EventsFile file = read_events_file(tables::events_file_text(*result, kCommaCsv), "ev.csv");
  const std::string svg = draw_events(file, 0);
  // Ply 4's fibres fail at the last factor, after ply 1's have gone: its
  // strain runs off the scale. It is marked on the right edge by an
  // arrowhead, its strain in its title, its label to the left of it.
  EXPECT_EQ(count(svg, "<circle"), 3u);
  const std::vector<std::string> off = testing::elements_of_class(svg, "polygon", "off-scale");
  ASSERT_EQ(off.size(), 1u);
  const Area area = plot_area(svg);
  std::string title = "<title>4:FIBER at ex = ";
  title += svg_number(result->events[3].before(1));
  title += ", off the scale</title>";
  EXPECT_NE(svg.find(title), std::string::npos);
  EXPECT_NE(testing::attribute(off[0], "points").find(svg_number(area.right) + ","),
            std::string::npos);
  const std::vector<Label> labels = event_labels(svg);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0].text, "2:MATRIX");
  EXPECT_EQ(labels[1].text, "3:MATRIX");
  EXPECT_EQ(labels[2].text, "1:FIBER");
  EXPECT_EQ(labels[3].text, "4:FIBER >");
  EXPECT_TRUE(labels[3].end);
  // A label stands above its dot, 6 px to the right, or to the left where
  // the right is taken: 2:MATRIX's right by 3:MATRIX's dot at the same
  // factor, a little more strained.
  const std::vector<std::pair<double, double>> dots = dot_centres(svg);
  ASSERT_EQ(dots.size(), 3u);
  const bool left_of_dot[3] = {true, false, false};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(labels[i].text);
    EXPECT_EQ(labels[i].end, left_of_dot[i]);
    EXPECT_NEAR(left_of_dot[i] ? labels[i].x1 : labels[i].x0,
                dots[i].first + (left_of_dot[i] ? -6 : 6), 0.02);
    EXPECT_LT(labels[i].y1, dots[i].second + 3.02);
  }
  // The off-scale label ends 6 px left of its arrowhead's tip.
  EXPECT_NEAR(labels[3].x1, area.right - 6, 0.02);
  EXPECT_EQ(count(svg, ">first-ply " + svg_number(result->first_factor()) + "<"), 1u);
  EXPECT_EQ(count(svg, ">last-ply " + svg_number(result->last_factor()) + "<"), 1u);
  expect_labels_inside_and_apart(svg);
  // The step line starts at zero load and passes through the states before
  // and after each event, up to the collapse; the frame reaches the last
  // factor.
  const std::vector<std::pair<double, double>> points = path_points(svg);
  ASSERT_EQ(points.size(), 8u);
  EXPECT_GT(points[0].second, points[1].second);  // below the first event
  EXPECT_LE(points[0].second, area.bottom);
  EXPECT_GE(points.back().second, area.top);
  EXPECT_EQ(points[6].second, points.back().second);  // at the last factor
  EXPECT_EQ(svg.find("labels-left-out"), std::string::npos);
}

// Each of the six components, picture by picture, is the one the picture
// names and draws: the step line's x runs in the order of that component
// over the drawn states, the frame holds them up to the last factor, and
// each dot lies on the line at its event's state.
// An unsymmetric laminate under membrane loads and a moment moves all six.
TEST(EventsPicture, DrawsTheStrainItNames) {
  quarven::testing::LaminateBuilder builder;
  const int m = builder.material(quarven::testing::carbon_epoxy(),
                                 quarven::testing::carbon_epoxy_strengths());
  builder.plies(m, {0, 45, -30, 90, 60});
  auto p = builder.build_input();
  p->criterion = MAXIMUM_STRESS;
  p->unit_loads(1) = 1;
  p->unit_loads(2) = -0.4f;
  p->unit_loads(3) = 0.3f;
  p->unit_loads(4) = 0.2f;
  auto result = solve_last_ply_failure(*p);
  ASSERT_GE(result->event_count, 3);
  const EventsFile file = read_events_file(tables::events_file_text(*result, kCommaCsv), "e");
  std::vector<const EventState*> drawn;
  for (const EventState& s : file.states) {
    if (s.known && !(s.after && s.collapse)) drawn.push_back(&s);
  }
  for (int strain = 0; strain < 6; ++strain) {
    const std::string column(kEventColumns[kEventStrains + static_cast<size_t>(strain)]);
    SCOPED_TRACE(column);
    const std::string svg = draw_events(file, strain);
    EXPECT_NE(svg.find("<title>Load factor against " + column + ": e</title>"), std::string::npos);
    EXPECT_NE(svg.find(">" + column + "</text>"), std::string::npos);
    const std::vector<std::pair<double, double>> points = path_points(svg);
    ASSERT_EQ(points.size(), drawn.size());
    double low = points[0].first, high = points[0].first;
    for (size_t i = 0; i < points.size(); ++i) {
      low = std::min(low, points[i].first);
      high = std::max(high, points[i].first);
      for (size_t k = 0; k < points.size(); ++k) {
        // Written to a hundredth of a pixel: closer points are not ordered.
        if (std::abs(points[i].first - points[k].first) < 0.05) continue;
        EXPECT_EQ(points[i].first < points[k].first,
                  drawn[i]->strains[strain] < drawn[k]->strains[strain])
            << i << " against " << k;
      }
    }
    EXPECT_GT(high - low, 100);  // the component moves across the picture
    // The frame holds every state up to the first at the last factor, in
    // this component; those after it may run off.
    const Area area = plot_area(svg);
    const double last = drawn.back()->factor;
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_GE(points[i].first, area.left - 0.01) << i;
      EXPECT_LE(points[i].first, area.right + 0.01) << i;
      if (drawn[i]->factor >= last) break;
    }
    for (const auto& dot : dot_centres(svg)) {
      EXPECT_NE(std::find(points.begin(), points.end(), dot), points.end())
          << dot.first << "," << dot.second;
    }
  }
}

TEST(EventsPicture, ALargePuckLaminateKeepsItsLabelsReadable) {
  // 100 plies of eight angles under Nxx, Nyy and Nxy, cured and damp: some
  // 140 events, most in clusters at a few factors.
  quarven::testing::LaminateBuilder builder;
  const int m = builder.material(quarven::testing::carbon_epoxy(),
                                 quarven::testing::carbon_epoxy_strengths());
  const float angles[8] = {0, 45, -45, 90, 30, -30, 60, -60};
  std::vector<float> stack;
  for (int k = 0; k < 50; ++k) stack.push_back(angles[(k * 5 + k / 8) % 8]);
  for (int k = 49; k >= 0; --k) stack.push_back(stack[static_cast<size_t>(k)]);
  builder.plies(m, stack);
  builder.temperatures(120.0f, 21.0f).moisture(0.5f);
  auto p = builder.build_input();
  p->criterion = PUCK;
  p->unit_loads(1) = 1;
  p->unit_loads(2) = 0.4f;
  p->unit_loads(3) = 0.2f;
  auto result = solve_last_ply_failure(*p);
  ASSERT_GT(result->event_count, 100);
  const EventsFile file = read_events_file(tables::events_file_text(*result, kCommaCsv), "big");
  for (int strain = 0; strain < 6; ++strain) {
    SCOPED_TRACE(strain);
    const std::string svg = draw_events(file, strain);
    expect_labels_inside_and_apart(svg);
    const std::vector<Label> labels = event_labels(svg);
    EXPECT_GT(labels.size(), 10u);
    // What does not fit is counted, not drawn over the rest.
    if (labels.size() < static_cast<size_t>(result->event_count)) {
      std::string note = ">labels of ";
      note += std::to_string(result->event_count - static_cast<int>(labels.size()));
      note += " of ";
      note += std::to_string(result->event_count);
      note += " events left out";
      EXPECT_NE(svg.find(note), std::string::npos);
    }
  }
}

TEST(EventsFile, UnusableFilesNameTheLineAndColumn) {
  const std::string header =
      "event,state,factor,ply,face,mode,discount,collapse,ex,ey,gxy,kx,ky,kxy\n";
  const std::string good = "1,before,2.5,1,1,FIBER,fiber,yes,1e-3,0,0,0,0,0\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {header, "ev.csv: an events file without events"},
      {header + good + "1,after,x,1,1,FIBER,fiber,yes,,,,,,\n",
       "ev.csv: line 3: factor: not a number"},
      {header + "1,during,2.5,1,1,FIBER,fiber,yes,1e-3,0,0,0,0,0\n",
       "ev.csv: line 2: state: not unloaded, before or after"},
      {header + "1,before,2.5,1,1,FIBER,fiber,yes,,0,0,0,0,0\n",
       "ev.csv: line 2: ex: not a number"},
      {header + "1,before,2.5\n", "ev.csv: line 2: the row has 3 fields, the header 14"},
      {"layup,Nxx\n[0/90]s,1\n", "ev.csv: not an events file of quarven-batch"},
  };
  for (const auto& c : cases) {
    try {
      read_events_file(c.text, "ev.csv");
      ADD_FAILURE() << c.error;
    } catch (const ResultFileError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  // An `after` row of a singular laminate has no strains: it is read, and
  // left out of the line.
  const EventsFile file =
      read_events_file(header + good + "1,after,2.5,1,1,FIBER,fiber,yes,,,,,,\n", "e");
  ASSERT_EQ(file.states.size(), 2u);
  EXPECT_FALSE(file.states[1].known);
  EXPECT_NE(draw_events(file, 0).find("<circle"), std::string::npos);
}

}  // namespace
}  // namespace quarven::pictures
