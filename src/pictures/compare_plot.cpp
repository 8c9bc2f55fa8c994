// Several failure envelopes of one plane in one picture, with measured
// failure points over them.
#include <algorithm>
#include <optional>
#include <string_view>

#include "pictures/axis.h"
#include "pictures/comparison_plots.h"
#include "pictures/plane_frame.h"
#include "pictures/series_style.h"
#include "pictures/svg.h"
#include "records/criterion_names.h"
#include "reports/result_layout.h"

namespace quarven::pictures {
namespace {

// The plot frame's edges are in picture pixels and are handed to plane_frame. The legend takes the
// column between the frame and the right edge.
constexpr double kWidth = 800;
constexpr double kLeft = 70, kRight = 600, kTop = 70, kBottom = 550;
constexpr double kFont = 11;
// The legend column right of the frame.
constexpr double kLegendLeft = kRight + 22, kLegendRight = kWidth - 8;
constexpr double kLegendFont = 12, kLegendRow = 18;
constexpr double kSwatch = 30;  // the length of a legend's line sample

std::string_view without_indent(std::string_view line) {
  // A line of only spaces has no non-space, so find gives npos and min clamps it to an empty view.
  return line.substr(std::min(line.size(), line.find_first_not_of(' ')));
}

// A file's name for the legend: as given when it fits, else its folders
// dropped first, as the name itself tells the files apart best.
std::string fit_file_name(const std::string& name, double width, double font_px) {
  // For the name "results/of/the/biaxial/campaign/of/2024/lab-b.csv", the folders give way to
  // ".../lab-b.csv". fit_label shortens the bare name only if even that is too wide. A name
  // without a slash, or ending in one, goes straight to fit_label.
  if (label_width(name, font_px) <= width) return name;
  const size_t slash = name.find_last_of('/');
  if (slash == std::string::npos || slash + 1 == name.size()) {
    return fit_label(name, width, font_px);
  }
  std::string short_name = ".../" + name.substr(slash + 1);
  if (label_width(short_name, font_px) <= width) return short_name;
  return fit_label(name.substr(slash + 1), width, font_px);
}

}  // namespace

// Each entry of layout::kCriterionLines from index 1, without its leading spaces, is compared with
// the file's criterion text. The matching index is passed to quarven::criterion_label, and text
// that matches no entry is shown as it stands.
std::string criterion_label(const EnvelopeFile& envelope) {
  for (size_t k = 1; k < layout::kCriterionLines.size(); ++k) {
    if (without_indent(layout::kCriterionLines[k]) == envelope.criterion) {
      return std::string(quarven::criterion_label(int(k)));
    }
  }
  return envelope.criterion;
}

std::string draw_envelopes(const std::vector<EnvelopeCurve>& curves,
                           const std::vector<MeasuredPoints>& measured) {
  auto n = [](double v) { return svg_number(v); };
  // The first curve supplies the title, the axis names, the program line and the baseline for the
  // caption; curves must not be empty, since front() is read.
  const EnvelopeFile& first = curves.front().envelope;

  // All curve points and measured points are pooled so that plane_frame's ranges cover every one
  // of them; one far-off measured point widens both axes.
  std::vector<double> xs, ys;
  for (const auto& curve : curves) {
    for (const auto& p : curve.envelope.points) {
      xs.push_back(p.first);
      ys.push_back(p.second);
    }
  }
  for (const auto& file : measured) {
    for (const auto& [x, y] : file.points) {
      xs.push_back(x);
      ys.push_back(y);
    }
  }
  const PlaneFrame frame = plane_frame(xs, ys, kLeft, kRight, kTop, kBottom, kFont);
  const Scale& sx = frame.sx;
  const Scale& sy = frame.sy;

  // Names in the legend: the criterion, and the file beneath it when
  // another curve has the same criterion.
  std::vector<std::string> labels;
  for (const auto& curve : curves) labels.push_back(criterion_label(curve.envelope));
  // With Tsai-Wu, Maximum stress, Tsai-Wu this gives true, false, true, so only the two Tsai-Wu
  // entries get their file name under them.
  std::vector<bool> shared(curves.size(), false);
  for (size_t i = 0; i < curves.size(); ++i) {
    for (size_t j = 0; j < curves.size(); ++j) {
      if (i != j && labels[i] == labels[j]) shared[i] = true;
    }
  }

  // The conditions under the picture: a line that every file has alike is
  // written once, a line that differs once per curve, after a sample of
  // the curve's line.
  struct CaptionLine {
    std::string text;
    std::optional<size_t> curve;
  };
  std::vector<CaptionLine> caption;
  // Only as many lines as the first file has are walked. A line counts as alike only if every
  // curve has it at the same index with the same text; otherwise each curve holding that index
  // adds its own line, tagged with the curve's index.
  for (size_t k = 0; k < first.conditions.size(); ++k) {
    bool alike = std::all_of(curves.begin(), curves.end(), [&](const EnvelopeCurve& c) {
      return c.envelope.conditions.size() > k && c.envelope.conditions[k] == first.conditions[k];
    });
    if (alike) {
      caption.push_back({first.conditions[k], std::nullopt});
      continue;
    }
    for (size_t i = 0; i < curves.size(); ++i) {
      const auto& conditions = curves[i].envelope.conditions;
      if (k < conditions.size()) caption.push_back({conditions[k], i});
    }
  }

  // The legend's rows, to know the picture's height before drawing.
  double legend_bottom = kTop + 6 + kLegendRow;
  // A curve with a file name under it takes 1.8 rows, matching the 0.8-row step taken when drawing
  // it. Measured files take a two-row gap with their heading plus one row each, as drawn below.
  for (size_t i = 0; i < curves.size(); ++i) legend_bottom += kLegendRow * (shared[i] ? 1.8 : 1);
  if (!measured.empty()) legend_bottom += kLegendRow * double(1 + measured.size()) + kLegendRow;
  const double caption_top = kBottom + 30;
  // The picture is at least 640 px high and grows for whichever runs lower. Six caption lines, for
  // example, need 580 + 96 + 10 = 686.
  const double height =
      std::max({640.0, caption_top + 16 * double(caption.size()) + 10, legend_bottom + 20});

  SvgDocument svg(kWidth, height);
  const std::string plane = concat({first.first_label, " against ", first.second_label});
  svg.element("title", {}, concat({"Failure envelopes, ", plane}));
  svg.element("rect", {{"width", n(kWidth)}, {"height", n(height)}, {"fill", "#ffffff"}});
  svg.element("text", {{"x", "24"}, {"y", "28"}, {"font-size", "17"}, {"font-weight", "bold"}},
              first.program);
  svg.element(
      "text", {{"x", "24"}, {"y", "48"}, {"font-size", "13"}, {"fill", "#333333"}},
      concat({curves.size() == 1 ? "First-ply failure envelope, " : "First-ply failure envelopes, ",
              plane, measured.empty() ? "" : ", with measured failure points"}));

  // The grid and axes come first in the document, so the curves and points paint over them.
  draw_grid(svg, frame);

  draw_axes(svg, frame);

  // One closed curve per file, through its points in order.
  svg.open("g", {{"id", "envelopes"}, {"fill", "none"}, {"stroke-width", "2"}});
  for (size_t i = 0; i < curves.size(); ++i) {
    const auto& points = curves[i].envelope.points;
    std::string d;
    for (size_t k = 0; k < points.size(); ++k) {
      // M starts at the first point, each further point adds an L, and the Z after the loop closes
      // the curve back to its start.
      d += concat({k == 0 ? "M" : " L", n(sx(points[k].first)), " ", n(sy(points[k].second))});
    }
    d += " Z";
    // The same index i picks the style here, in the legend sample and in the caption sample, so
    // the three always look alike.
    SeriesStyle style = series_style(i);
    svg.element("path", {{"class", "envelope-curve"},
                         {"d", d},
                         {"stroke", style.colour},
                         {"stroke-dasharray", style.dash.empty() ? "none" : style.dash},
                         {"stroke-linejoin", "round"}});
  }
  svg.close();

  // The measured points over the curves: dark markers with a white rim, one
  // shape per file.
  svg.open("g", {{"id", "measured"}, {"fill", "#111111"}, {"stroke", "#ffffff"}});
  // Each file's points go into one path. Their shape comes from series_style(f), indexed by the
  // file's place in the measured list rather than by any curve.
  for (size_t f = 0; f < measured.size(); ++f) {
    std::string d;
    for (const auto& [x, y] : measured[f].points) {
      d += marker_outline(series_style(f).shape, sx(x), sy(y), 4.2);
    }
    svg.element("path", {{"class", "measured-points"}, {"d", d}, {"stroke-width", "0.9"}});
  }
  svg.close();

  // Tick labels and axis names over the curves, on a white halo.
  draw_axis_labels(svg, frame, first.first_label, first.second_label);

  // Legend: a line sample per curve, then a marker per file of points.
  const double text_left = kLegendLeft + kSwatch + 6;
  const double text_width = kLegendRight - text_left;
  double ly = kTop + 6;
  svg.open("g", {{"id", "legend"}, {"font-size", n(kLegendFont)}, {"fill", "#222222"}});
  svg.element("text", {{"x", n(kLegendLeft)}, {"y", n(ly + 4)}, {"font-weight", "bold"}},
              "Criterion");
  for (size_t i = 0; i < curves.size(); ++i) {
    ly += kLegendRow;
    SeriesStyle style = series_style(i);
    svg.element("line", {{"x1", n(kLegendLeft)},
                         {"y1", n(ly)},
                         {"x2", n(kLegendLeft + kSwatch)},
                         {"y2", n(ly)},
                         {"stroke", style.colour},
                         {"stroke-width", "2.4"},
                         {"stroke-dasharray", style.dash.empty() ? "none" : style.dash}});
    svg.element("text", {{"class", "legend-entry"}, {"x", n(text_left)}, {"y", n(ly + 4)}},
                fit_label(labels[i], text_width, kLegendFont));
    if (shared[i]) {
      // The file name takes a further 0.8 row, the extra that the height estimate adds for shared
      // labels.
      ly += 0.8 * kLegendRow;
      svg.element("text",
                  {{"class", "legend-file"},
                   {"x", n(text_left)},
                   {"y", n(ly + 4)},
                   {"font-size", "11"},
                   {"fill", "#555555"}},
                  fit_file_name(curves[i].name, text_width, 11));
    }
  }
  if (!measured.empty()) {
    // The two-row gap before the Measured heading matches the height estimate.
    ly += 2 * kLegendRow;
    svg.element("text", {{"x", n(kLegendLeft)}, {"y", n(ly + 4)}, {"font-weight", "bold"}},
                "Measured");
    for (size_t f = 0; f < measured.size(); ++f) {
      ly += kLegendRow;
      svg.element("path",
                  {{"d", marker_outline(series_style(f).shape, kLegendLeft + kSwatch / 2, ly, 4.2)},
                   {"fill", "#111111"},
                   {"stroke", "#ffffff"},
                   {"stroke-width", "0.9"}});
      // A single file is called "measured"; with several, each is named by its file.
      std::string label = measured.size() == 1
                              ? "measured"
                              : fit_file_name(measured[f].name, text_width, kLegendFont);
      svg.element("text", {{"class", "legend-entry"}, {"x", n(text_left)}, {"y", n(ly + 4)}},
                  label);
    }
  }
  svg.close();

  svg.open("g", {{"id", "caption"}, {"font-size", "12"}, {"fill", "#333333"}});
  double cy = caption_top;
  for (const auto& line : caption) {
    double x = kLeft;
    // A line tagged with a curve gets a 24 px sample of that curve's stroke, and its text moves 30
    // px right.
    if (line.curve) {
      SeriesStyle style = series_style(*line.curve);
      svg.element("line", {{"x1", n(x)},
                           {"y1", n(cy - 4)},
                           {"x2", n(x + 24)},
                           {"y2", n(cy - 4)},
                           {"stroke", style.colour},
                           {"stroke-width", "2"},
                           {"stroke-dasharray", style.dash.empty() ? "none" : style.dash}});
      x += 30;
    }
    svg.element("text", {{"x", n(x)}, {"y", n(cy)}}, line.text);
    // Caption lines are 16 px apart, as the height estimate assumes.
    cy += 16;
  }
  svg.close();
  return svg.finish();
}

}  // namespace quarven::pictures
