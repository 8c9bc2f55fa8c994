// A column of a results table against another: one line with markers per
// series (a value of a third column of a table of quarven-batch, or a table
// of quarven-design), and the required level when there is one.
#include <algorithm>
#include <cmath>

#include "pictures/axis.h"
#include "pictures/comparison_plots.h"
#include "pictures/series_style.h"
#include "pictures/svg.h"
#include "records/number_text.h"

namespace quarven::pictures {
namespace {

// The plot frame runs from a computed left edge to x = 612 and from y = 70 down to 470; the legend
// takes x = 634 to 792 on its right.
constexpr double kWidth = 800;
constexpr double kRight = 612, kTop = 70, kBottom = 470;
constexpr double kFont = 11;
constexpr double kLegendLeft = kRight + 22, kLegendRight = kWidth - 8;
constexpr double kLegendFont = 12, kLegendRow = 18;
constexpr double kSwatch = 30;
constexpr double kMarkerGap = 12;  // pixels along x between two markers of a line
constexpr double kMarkerSize = 3.4;

// The points of a line that get a marker. Every point when the points stand
// apart; on a dense line one every kMarkerGap pixels along x, each line
// starting at its own offset so that the markers of lines that run together
// do not cover one another.
std::vector<size_t> marked_points(const std::vector<double>& px, size_t line, size_t lines) {
  // A line is dense when any two neighbouring points lie under kMarkerGap apart; fewer than two
  // points are never dense, so an empty px gives no markers.
  std::vector<size_t> marked;
  bool dense = false;
  for (size_t i = 1; i < px.size(); ++i) dense = dense || px[i] - px[i - 1] < kMarkerGap;
  if (!dense) {
    for (size_t i = 0; i < px.size(); ++i) marked.push_back(i);
    return marked;
  }
  // Line `line` of `lines` starts its first marker that fraction of a gap in: with 3 lines, the
  // offsets are 0, 4 and 8 px.
  double next = px.front() + kMarkerGap * double(line) / double(lines);
  for (size_t i = 0; i < px.size(); ++i) {
    // Marks the first point at or past next, then asks for one a full gap beyond it; the 1e-9
    // keeps a point lying exactly at next from being skipped by rounding.
    if (px[i] + 1e-9 < next) continue;
    marked.push_back(i);
    next = px[i] + kMarkerGap;
  }
  return marked;
}

// The rows drawn, and beneath them those left out and why.
std::vector<std::string> caption_lines(const Sweep& sweep) {
  // One line when nothing was left out, otherwise two: 40 rows with 35 drawn and skips of 3 and 2
  // rows give "35 of 40 rows of <name> drawn" and "Left out: 3 <reason>, 2 <reason>".
  if (sweep.left_out.empty()) {
    return {concat({"All ", std::to_string(sweep.rows), " rows of ", sweep.name, " drawn"})};
  }
  std::string reasons;
  for (const auto& skip : sweep.left_out) {
    reasons += concat({reasons.empty() ? "" : ", ", std::to_string(skip.rows), " ", skip.reason});
  }
  return {concat({std::to_string(sweep.drawn), " of ", std::to_string(sweep.rows), " rows of ",
                  sweep.name, " drawn"}),
          concat({"Left out: ", reasons})};
}

}  // namespace

// Ranges and ticks come from every point, the left margin fits the y labels and the height fits
// the legend and caption; the drawing order is grid, frame, ticks, titles, required level, lines,
// markers, legend and caption, each drawn over the ones before.
std::string draw_sweep(const Sweep& sweep) {
  auto n = [](double v) { return svg_number(v); };
  std::vector<double> xs, ys;
  for (const auto& series : sweep.series) {
    for (const auto& [x, y] : series.points) {
      xs.push_back(x);
      ys.push_back(y);
    }
  }
  // The required level joins the y values, so its line falls inside the y range.
  if (sweep.required) ys.push_back(*sweep.required);
  // True when no two y values differ in sign, and also when there are none; it goes to
  // padded_range as its second argument.
  bool one_sign = std::all_of(ys.begin(), ys.end(), [](double v) { return v >= 0; }) ||
                  std::all_of(ys.begin(), ys.end(), [](double v) { return v <= 0; });
  Range y_range = padded_range(ys, one_sign, 0.05);
  Ticks yt = choose_ticks(y_range, kBottom - kTop, kFont, false);
  // Room on the left for the widest tick label and the axis title beside it.
  double widest = 0;
  for (const auto& label : yt.labels) widest = std::max(widest, label_width(label, kFont));
  // At least 74 px; a widest label of 30 px gives 44 + 30 + 8 = 82.
  const double left = std::max(74.0, 44 + widest + 8);
  Scale sx{padded_range(xs, false, 0.02), left, kRight};
  Scale sy{y_range, kBottom, kTop};
  Ticks xt = choose_ticks(sx.range, kRight - left, kFont, true);

  const std::vector<std::string> caption = caption_lines(sweep);
  // The heading row plus one 18 px row per series: 2 series end at 76 + 54 = 130.
  const double legend_bottom = kTop + 6 + kLegendRow * double(1 + sweep.series.size());
  // With two caption lines the frame side needs 470 + 76 + 32 = 578; the legend side needs more
  // only from 26 series on.
  const double height = std::max(kBottom + 76 + 16 * double(caption.size()), legend_bottom + 20);

  SvgDocument svg(kWidth, height);
  const std::string& title = sweep.title;
  svg.element("title", {}, title);
  svg.element("rect", {{"width", n(kWidth)}, {"height", n(height)}, {"fill", "#ffffff"}});
  svg.element("text", {{"x", "24"}, {"y", "28"}, {"font-size", "17"}, {"font-weight", "bold"}},
              title);
  svg.element("text", {{"x", "24"}, {"y", "48"}, {"font-size", "13"}, {"fill", "#333333"}},
              sweep.subtitle);

  svg.open("g", {{"stroke", "#e4e4e4"}, {"stroke-width", "1"}});
  for (double v : xt.values) {
    svg.element("line", {{"x1", n(sx(v))}, {"y1", n(kTop)}, {"x2", n(sx(v))}, {"y2", n(kBottom)}});
  }
  for (double v : yt.values) {
    svg.element("line", {{"x1", n(left)}, {"y1", n(sy(v))}, {"x2", n(kRight)}, {"y2", n(sy(v))}});
  }
  svg.close();
  svg.element("rect", {{"x", n(left)},
                       {"y", n(kTop)},
                       {"width", n(kRight - left)},
                       {"height", n(kBottom - kTop)},
                       {"fill", "none"},
                       {"stroke", "#888888"}});
  // A zero inside the range is ruled darker.
  if (sy.range.lo < 0 && sy.range.hi > 0) {
    svg.element("line", {{"x1", n(left)},
                         {"y1", n(sy(0))},
                         {"x2", n(kRight)},
                         {"y2", n(sy(0))},
                         {"stroke", "#888888"}});
  }

  // Ticks and their labels outside the frame.
  svg.open("g", {{"id", "ticks"}, {"stroke", "#888888"}});
  for (double v : xt.values) {
    svg.element("line",
                {{"x1", n(sx(v))}, {"y1", n(kBottom)}, {"x2", n(sx(v))}, {"y2", n(kBottom + 4)}});
  }
  for (double v : yt.values) {
    svg.element("line", {{"x1", n(left - 4)}, {"y1", n(sy(v))}, {"x2", n(left)}, {"y2", n(sy(v))}});
  }
  svg.close();
  svg.open("g", {{"font-size", n(kFont)}, {"fill", "#222222"}});
  for (size_t k = 0; k < xt.values.size(); ++k) {
    svg.element("text",
                {{"x", n(sx(xt.values[k]))}, {"y", n(kBottom + 17)}, {"text-anchor", "middle"}},
                xt.labels[k]);
  }
  // y labels end 7 px left of the frame, 3 px past the 4 px ticks, and sit 4 px low to centre on
  // their line.
  for (size_t k = 0; k < yt.values.size(); ++k) {
    svg.element("text",
                {{"x", n(left - 7)}, {"y", n(sy(yt.values[k]) + 4)}, {"text-anchor", "end"}},
                yt.labels[k]);
  }
  svg.close();
  svg.element("text",
              {{"id", "x-label"},
               {"x", n((left + kRight) / 2)},
               {"y", n(kBottom + 42)},
               {"text-anchor", "middle"},
               {"font-size", "14"},
               {"font-weight", "bold"}},
              sweep.x_label);
  // The rotated y title is centred left of the widest label: with left 82 and widest 30 it sits at
  // x = 82 - 8 - 30 - 14 = 30.
  const double y_title_x = left - 8 - widest - 14;
  svg.element(
      "text",
      {{"id", "y-label"},
       {"x", n(y_title_x)},
       {"y", n((kTop + kBottom) / 2)},
       {"text-anchor", "middle"},
       {"transform", concat({"rotate(-90 ", n(y_title_x), " ", n((kTop + kBottom) / 2), ")"})},
       {"font-size", "14"},
       {"font-weight", "bold"}},
      sweep.y_label);

  // The required level under the lines, named at its right end.
  if (sweep.required) {
    const double level = sy(*sweep.required);
    // The level is narrowed to float before it is written as text into digits.
    char digits[kMaxNumberText];
    svg.open("g", {{"id", "required"}, {"fill", "#444444"}, {"font-size", n(kFont)}});
    svg.element("line", {{"x1", n(left)},
                         {"y1", n(level)},
                         {"x2", n(kRight)},
                         {"y2", n(level)},
                         {"stroke", "#444444"},
                         {"stroke-width", "1.4"},
                         {"stroke-dasharray", "8 4"}});
    // Placed 4 px inside the frame's right end and 5 px above the line.
    svg.element("text", {{"x", n(kRight - 4)}, {"y", n(level - 5)}, {"text-anchor", "end"}},
                concat({"required ", write_shortest(digits, static_cast<float>(*sweep.required))}));
    svg.close();
  }

  // The lines, then their markers over every line.
  svg.open("g", {{"id", "lines"}, {"fill", "none"}, {"stroke-width", "1.8"}});
  for (size_t s = 0; s < sweep.series.size(); ++s) {
    SeriesStyle style = series_style(s);
    std::string d;
    for (const auto& [x, y] : sweep.series[s].points) {
      // Points are joined in their stored order: the first starts the path with M, and each later
      // one adds an L.
      d += concat({d.empty() ? "M" : " L", n(sx(x)), " ", n(sy(y))});
    }
    // An empty dash becomes none, which draws a solid line.
    svg.element("path", {{"class", "sweep-line"},
                         {"d", d},
                         {"stroke", style.colour},
                         {"stroke-dasharray", style.dash.empty() ? "none" : style.dash},
                         {"stroke-linejoin", "round"}});
  }
  svg.close();
  // White 0.8 px outlines keep the markers distinct where they touch lines or other markers.
  svg.open("g", {{"id", "markers"}, {"stroke", "#ffffff"}, {"stroke-width", "0.8"}});
  for (size_t s = 0; s < sweep.series.size(); ++s) {
    const auto& points = sweep.series[s].points;
    std::vector<double> px;
    for (const auto& point : points) px.push_back(sx(point.first));
    std::string d;
    // All marked points of one series go into one path, each a closed outline about 6.8 px across.
    for (size_t i : marked_points(px, s, sweep.series.size())) {
      d += marker_outline(series_style(s).shape, px[i], sy(points[i].second), kMarkerSize);
    }
    svg.element("path", {{"class", "sweep-markers"}, {"d", d}, {"fill", series_style(s).colour}});
  }
  svg.close();

  // Legend: a line sample with its marker per series, under the column's name.
  const double text_left = kLegendLeft + kSwatch + 6;
  // The heading takes the first row; each series moves down 18 px, so series s sits at 76 + 18 *
  // (s + 1).
  double ly = kTop + 6;
  svg.open("g", {{"id", "legend"}, {"font-size", n(kLegendFont)}, {"fill", "#222222"}});
  // The heading may use the legend's whole 158 px; the entries get only the 122 px right of the
  // swatch and its gap.
  svg.element("text", {{"x", n(kLegendLeft)}, {"y", n(ly + 4)}, {"font-weight", "bold"}},
              fit_label(sweep.by_label, kLegendRight - kLegendLeft, kLegendFont));
  for (size_t s = 0; s < sweep.series.size(); ++s) {
    ly += kLegendRow;
    SeriesStyle style = series_style(s);
    svg.element("line", {{"x1", n(kLegendLeft)},
                         {"y1", n(ly)},
                         {"x2", n(kLegendLeft + kSwatch)},
                         {"y2", n(ly)},
                         {"stroke", style.colour},
                         {"stroke-width", "2"},
                         {"stroke-dasharray", style.dash.empty() ? "none" : style.dash}});
    // The series' marker, centred on its 30 px swatch line.
    svg.element("path",
                {{"d", marker_outline(style.shape, kLegendLeft + kSwatch / 2, ly, kMarkerSize)},
                 {"fill", style.colour},
                 {"stroke", "#ffffff"},
                 {"stroke-width", "0.8"}});
    svg.element("text", {{"class", "legend-entry"}, {"x", n(text_left)}, {"y", n(ly + 4)}},
                fit_label(sweep.series[s].label, kLegendRight - text_left, kLegendFont));
  }
  svg.close();

  svg.open("g", {{"id", "caption"}, {"font-size", "12"}, {"fill", "#333333"}});
  // Caption lines start 68 px under the frame and run 16 px apart, aligned with the frame's left
  // edge.
  double cy = kBottom + 68;
  for (const auto& line : caption) {
    svg.element("text", {{"x", n(left)}, {"y", n(cy)}}, line);
    cy += 16;
  }
  svg.close();
  return svg.finish();
}

}  // namespace quarven::pictures
