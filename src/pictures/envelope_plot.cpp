// The failure-envelope picture.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "pictures/axis.h"
#include "pictures/plane_frame.h"
#include "pictures/plots.h"
#include "pictures/series_style.h"
#include "pictures/svg.h"

namespace quarven::pictures {
namespace {

constexpr double kWidth = 800, kHeight = 640;
constexpr double kLeft = 70, kRight = 610, kTop = 70, kBottom = 550;
constexpr double kFont = 11;

// Hues of clearly different lightness, so that they stay apart in grey too;
// plies beyond the sixth get the same colours as hollow markers.
constexpr std::array<const char*, 6> kPalette = {"#1f3a93", "#e08a00", "#2a9d5c",
                                                 "#c0392b", "#7fc8f8", "#6a3d9a"};

constexpr std::array<MarkerShape, 5> kShapes = {MarkerShape::circle, MarkerShape::square,
                                                MarkerShape::triangle, MarkerShape::diamond,
                                                MarkerShape::triangle_down};

// Fibre modes round or square, matrix modes triangles, Puck's mode C a
// diamond, as the blank type of a file's first points.
MarkerShape shape_of_failure(const std::string& failure) {
  if (failure == "FIBER" || failure == "FIB-T") return MarkerShape::circle;
  if (failure == "MATRIX" || failure == "MAT-T" || failure == "IFF-A") {
    return MarkerShape::triangle;
  }
  if (failure == "SHEAR" || failure == "FIB-C") return MarkerShape::square;
  if (failure == "MAT-C" || failure == "IFF-B") return MarkerShape::triangle_down;
  return MarkerShape::diamond;
}

// A marker outline of the size the envelope picture uses.
std::string marker_path(MarkerShape shape, double x, double y) {
  return marker_outline(shape, x, y, 3.4);
}

struct PlyStyle {
  std::string fill;
  std::string stroke;
  std::string stroke_width;
};

PlyStyle ply_style(size_t rank) {
  const char* colour = kPalette[rank % kPalette.size()];
  if ((rank / kPalette.size()) % 2 == 1) return {"#ffffff", colour, "1.5"};
  return {colour, "#222222", "0.6"};
}

}  // namespace

std::string draw_envelope(const EnvelopeFile& envelope) {
  std::vector<double> xs, ys;
  for (const auto& p : envelope.points) {
    xs.push_back(p.first);
    ys.push_back(p.second);
  }
  const PlaneFrame frame = plane_frame(xs, ys, kLeft, kRight, kTop, kBottom, kFont);
  const Scale& sx = frame.sx;
  const Scale& sy = frame.sy;
  auto n = [](double v) { return svg_number(v); };

  SvgDocument svg(kWidth, kHeight);
  svg.element(
      "title", {},
      concat({"Failure envelope, ", envelope.first_label, " against ", envelope.second_label}));
  svg.element("rect", {{"width", n(kWidth)}, {"height", n(kHeight)}, {"fill", "#ffffff"}});
  svg.element("text", {{"x", "24"}, {"y", "28"}, {"font-size", "17"}, {"font-weight", "bold"}},
              envelope.program);
  svg.element("text", {{"x", "24"}, {"y", "48"}, {"font-size", "13"}, {"fill", "#333333"}},
              concat({envelope.subject, " ", envelope.criterion}));

  draw_grid(svg, frame);

  // The envelope through every point in order; the safe region inside is
  // lightly filled.
  std::string d;
  for (size_t i = 0; i < envelope.points.size(); ++i) {
    d += concat({i == 0 ? "M" : " L", n(sx(xs[i])), " ", n(sy(ys[i]))});
  }
  d += " Z";
  svg.element("path", {{"id", "envelope"},
                       {"d", d},
                       {"fill", "#dfe8f5"},
                       {"fill-opacity", "0.55"},
                       {"stroke", "#333333"},
                       {"stroke-width", "1.2"},
                       {"stroke-linejoin", "round"}});

  draw_axes(svg, frame);

  // Markers by failing ply (colour) and, under a criterion with modes, failure type
  // (shape); otherwise the shape follows the ply as well. A marker goes where
  // the ply or type changes and wherever the last one is 9 pixels behind, so
  // that the shapes stay apart on a dense stretch of the curve.
  std::set<int> plies;
  std::set<std::string> failures;
  for (const auto& p : envelope.points) {
    plies.insert(p.ply);
    failures.insert(p.failure);
  }
  auto rank = [&](int ply) { return size_t(std::distance(plies.begin(), plies.find(ply))); };
  auto shape_of = [&](const EnvelopePoint& p) {
    return envelope.with_modes ? shape_of_failure(p.failure)
                               : kShapes[rank(p.ply) % kShapes.size()];
  };
  std::map<int, std::string> marks;
  double last_x = -1e9, last_y = -1e9;
  for (size_t i = 0; i < envelope.points.size(); ++i) {
    const auto& p = envelope.points[i];
    bool change = i == 0 || p.ply != envelope.points[i - 1].ply ||
                  p.failure != envelope.points[i - 1].failure;
    double x = sx(xs[i]), y = sy(ys[i]);
    if (!change && std::hypot(x - last_x, y - last_y) < 9) continue;
    marks[p.ply] += marker_path(shape_of(p), x, y);
    last_x = x;
    last_y = y;
  }
  svg.open("g", {{"id", "markers"}});
  for (const auto& [ply, path] : marks) {
    PlyStyle style = ply_style(rank(ply));
    svg.element("path", {{"class", concat({"ply-", std::to_string(ply)})},
                         {"d", path},
                         {"fill", style.fill},
                         {"stroke", style.stroke},
                         {"stroke-width", style.stroke_width}});
  }
  svg.close();

  // Tick labels and axis names go over the curve: a white halo keeps them
  // readable.
  draw_axis_labels(svg, frame, envelope.first_label, envelope.second_label);

  // Legend: the failing plies, then under a criterion with modes the failure types
  // (the plies then shown as colour bars, the shapes being the types').
  // Rows of 18 pixels; a long list of plies goes into two columns.
  double lx = kRight + 24, ly = kTop + 6, step = 18;
  size_t rows_left = size_t((kBottom - kTop) / step) - (envelope.with_modes ? 6 : 1);
  size_t columns = plies.size() > rows_left ? 2 : 1;
  svg.open("g", {{"id", "legend"}, {"font-size", "12"}, {"fill", "#222222"}});
  svg.element("text", {{"x", n(lx)}, {"y", n(ly + 4)}, {"font-weight", "bold"}}, "Failing ply");
  size_t entry = 0;
  for (int ply : plies) {
    double ex = lx + 80 * double(entry % columns);
    double ey = ly + step * double(1 + entry / columns);
    ++entry;
    PlyStyle style = ply_style(rank(ply));
    std::string swatch = envelope.with_modes
                             ? concat({"M", n(ex - 2), " ", n(ey - 3.5), "h16v7h-16Z"})
                             : marker_path(kShapes[rank(ply) % kShapes.size()], ex + 6, ey);
    svg.element("path", {{"d", swatch},
                         {"fill", style.fill},
                         {"stroke", style.stroke},
                         {"stroke-width", style.stroke_width}});
    svg.element("text", {{"x", n(ex + 20)}, {"y", n(ey + 4)}},
                concat({"Ply ", std::to_string(ply)}));
  }
  ly += step * double((plies.size() + columns - 1) / columns);
  if (envelope.with_modes) {
    ly += 2 * step;
    svg.element("text", {{"x", n(lx)}, {"y", n(ly + 4)}, {"font-weight", "bold"}}, "Failure type");
    for (const auto& failure : failures) {
      ly += step;
      svg.element("path", {{"d", marker_path(shape_of_failure(failure), lx + 6, ly)},
                           {"fill", "#777777"},
                           {"stroke", "#222222"},
                           {"stroke-width", "0.6"}});
      svg.element("text", {{"x", n(lx + 20)}, {"y", n(ly + 4)}},
                  failure.empty() ? "(not given)" : failure);
    }
  }
  svg.close();

  // Caption: the temperatures and moisture of the run.
  svg.open("g", {{"id", "caption"}, {"font-size", "12"}, {"fill", "#333333"}});
  double cy = kBottom + 30;
  for (const auto& line : envelope.conditions) {
    svg.element("text", {{"x", n(kLeft)}, {"y", n(cy)}}, line);
    cy += 16;
  }
  svg.close();
  return svg.finish();
}

}  // namespace quarven::pictures
