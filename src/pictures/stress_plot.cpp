// The picture of the stresses through the thickness at first-ply failure.
#include <algorithm>
#include <array>

#include "pictures/axis.h"
#include "pictures/plots.h"
#include "pictures/svg.h"

namespace quarven::pictures {
namespace {

// Panels sit 262 px apart from x = 8 and rows 300 px apart from y = 66, so the right-most frame
// ends at 532 + 250 = 782 and the lower frame at 622, leaving room for the caption lines at 678
// and 696.
constexpr double kWidth = 800, kHeight = 710;
constexpr double kFont = 11;
// In the order of report.failure_loads; the caption pairs them by index.
constexpr std::array<const char*, 6> kLoadLabels = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};

struct Panel {
  const char* name;
  // Points into the report, which outlives the panels built in draw_stresses.
  const std::vector<PlyFaces>* plies;
  size_t component;
};

// The frame spans 58 to 250 px across and 22 to 244 px down from (left, top). critical_ply counts
// from 1 and must name a ply of panel.plies, which must not be empty.
void draw_panel(SvgDocument& svg, const Panel& panel, int critical_ply, Range z_range, double left,
                double top) {
  auto n = [](double v) { return svg_number(v); };
  const double x0 = left + 58, x1 = left + 250, y0 = top + 22, y1 = top + 244;
  std::vector<double> stresses;
  for (const auto& ply : *panel.plies) {
    stresses.push_back(ply.bottom[panel.component]);
    stresses.push_back(ply.top[panel.component]);
  }
  Scale sx{padded_range(stresses, true, 0.08), x0, x1};
  // Pixel ends given bottom first, unlike the stress axis, so that a larger z is drawn higher.
  Scale sy{z_range, y1, y0};
  Ticks xt = choose_ticks(sx.range, x1 - x0, kFont, true);
  Ticks zt = choose_ticks(sy.range, y1 - y0, kFont, false);

  svg.open("g", {{"id", std::string("panel-") + panel.name}});
  svg.element("text",
              {{"x", n((x0 + x1) / 2)},
               {"y", n(top + 12)},
               {"text-anchor", "middle"},
               {"font-size", "13"},
               {"font-weight", "bold"}},
              panel.name);
  const PlyFaces& critical = (*panel.plies)[size_t(critical_ply - 1)];
  // Max and min keep the band right whichever face has the larger z; the higher face gives the
  // band's top y and so a positive height.
  double band_top = sy(std::max(critical.z_bottom, critical.z_top));
  double band_bottom = sy(std::min(critical.z_bottom, critical.z_top));
  svg.element("rect", {{"class", "critical-ply"},
                       {"x", n(x0)},
                       {"y", n(band_top)},
                       {"width", n(x1 - x0)},
                       {"height", n(band_bottom - band_top)},
                       {"fill", "#fde2b8"}});

  svg.open("g", {{"stroke", "#e4e4e4"}});
  for (double v : xt.values) {
    svg.element("line", {{"x1", n(sx(v))}, {"y1", n(y0)}, {"x2", n(sx(v))}, {"y2", n(y1)}});
  }
  svg.close();
  // Ply boundaries: the bottom face of every ply and the top of the last.
  svg.open("g", {{"class", "ply-boundaries"}, {"stroke", "#9a9a9a"}, {"stroke-width", "0.8"}});
  // n plies give n + 1 lines.
  std::vector<double> boundaries;
  for (const auto& ply : *panel.plies) boundaries.push_back(ply.z_bottom);
  boundaries.push_back(panel.plies->back().z_top);
  for (double z : boundaries) {
    svg.element("line", {{"x1", n(x0)}, {"y1", n(sy(z))}, {"x2", n(x1)}, {"y2", n(sy(z))}});
  }
  svg.close();
  // The zero-stress line, darker than the grid.
  svg.element("line", {{"x1", n(sx(0))},
                       {"y1", n(y0)},
                       {"x2", n(sx(0))},
                       {"y2", n(y1)},
                       {"stroke", "#444444"},
                       {"stroke-width", "1"}});
  svg.element("rect", {{"x", n(x0)},
                       {"y", n(y0)},
                       {"width", n(x1 - x0)},
                       {"height", n(y1 - y0)},
                       {"fill", "none"},
                       {"stroke", "#888888"}});

  // One segment per ply from its bottom face to its top face; the stress
  // jumps at the ply boundaries, so the segments stay apart.
  std::string d, critical_d;
  // Each ply adds one M and one L point, in ply order, so d holds 2 points per ply.
  for (size_t k = 0; k < panel.plies->size(); ++k) {
    const PlyFaces& ply = (*panel.plies)[k];
    std::string segment = concat({"M", n(sx(ply.bottom[panel.component])), " ", n(sy(ply.z_bottom)),
                                  " L", n(sx(ply.top[panel.component])), " ", n(sy(ply.z_top))});
    d += concat({d.empty() ? "" : " ", segment});
    // k counts from 0, critical_ply from 1.
    if (int(k) + 1 == critical_ply) critical_d = segment;
  }
  svg.element("path", {{"class", "stress-curve"},
                       {"d", d},
                       {"fill", "none"},
                       {"stroke", "#1f3a93"},
                       {"stroke-width", "1.8"},
                       {"stroke-linecap", "round"}});
  // Drawn after the full curve so that the failing ply's thicker red segment lies on top of it.
  svg.element("path", {{"class", "critical-segment"},
                       {"d", critical_d},
                       {"fill", "none"},
                       {"stroke", "#c0392b"},
                       {"stroke-width", "3"},
                       {"stroke-linecap", "round"}});

  // Stress labels are centred 15 px under the frame; z labels are right-aligned 5 px left of it
  // and 4 px low, to sit level with their line.
  svg.open("g", {{"font-size", n(kFont)}, {"fill", "#222222"}});
  for (size_t k = 0; k < xt.values.size(); ++k) {
    svg.element("text", {{"x", n(sx(xt.values[k]))}, {"y", n(y1 + 15)}, {"text-anchor", "middle"}},
                xt.labels[k]);
  }
  for (size_t k = 0; k < zt.values.size(); ++k) {
    svg.element("text", {{"x", n(x0 - 5)}, {"y", n(sy(zt.values[k]) + 4)}, {"text-anchor", "end"}},
                zt.labels[k]);
  }
  svg.element(
      "text",
      {{"x", n(x0 - 5)}, {"y", n(y0 - 6)}, {"text-anchor", "end"}, {"font-style", "italic"}}, "z");
  svg.close();
  svg.close();
}

}  // namespace

// One shared z range, then two rows of three panels, then the caption.
std::string draw_stresses(const StressReport& report) {
  auto n = [](double v) { return svg_number(v); };
  std::vector<double> zs;
  for (const auto& ply : report.ply_axes) {
    zs.push_back(ply.z_bottom);
    zs.push_back(ply.z_top);
  }
  // Every panel, the laminate-axes row included, uses this one z range, so the z ticks match
  // across panels.
  Range z_range = padded_range(zs, false, 0.04);

  SvgDocument svg(kWidth, kHeight);
  svg.element("title", {}, "Stresses at first-ply failure");
  svg.element("rect", {{"width", n(kWidth)}, {"height", n(kHeight)}, {"fill", "#ffffff"}});
  svg.element("text", {{"x", "24"}, {"y", "28"}, {"font-size", "17"}, {"font-weight", "bold"}},
              "Stresses at first-ply failure");
  svg.element(
      "text", {{"x", "24"}, {"y", "48"}, {"font-size", "13"}, {"fill", "#333333"}},
      report.program + ": ply " + std::to_string(report.critical_ply) + " fails first (shaded)");

  // Each name also makes its panel's group id, panel-<name>.
  const std::array<std::array<Panel, 3>, 2> rows = {{
      {{{"SIG11", &report.ply_axes, 0},
        {"SIG22", &report.ply_axes, 1},
        {"TAU12", &report.ply_axes, 2}}},
      {{{"SIGxx", &report.laminate_axes, 0},
        {"SIGyy", &report.laminate_axes, 1},
        {"TAUxy", &report.laminate_axes, 2}}},
  }};
  const std::array<const char*, 2> row_names = {"Ply axes 1-2", "Laminate axes x-y"};
  for (size_t r = 0; r < rows.size(); ++r) {
    // Panel boxes start 12 px under their row title, at x = 8, 270 and 532.
    double top = 66 + 300 * double(r);
    svg.element("text", {{"x", "24"}, {"y", n(top + 4)}, {"font-size", "12"}, {"fill", "#555555"}},
                row_names[r]);
    for (size_t c = 0; c < 3; ++c) {
      draw_panel(svg, rows[r][c], report.critical_ply, z_range, 8 + 262 * double(c), top + 12);
    }
  }

  // Exactly eight texts, in order: the load-factor line, the heading, then one per load.
  svg.open("g", {{"id", "caption"}, {"font-size", "12"}, {"fill", "#333333"}});
  svg.element(
      "text", {{"x", "24"}, {"y", n(kHeight - 32)}},
      concat({"Load factor at first-ply failure: ", report.load_factor, "; failing ply ",
              std::to_string(report.critical_ply), " of ", std::to_string(report.ply_count)}));
  // The six failure loads in columns.
  svg.element("text", {{"x", "24"}, {"y", n(kHeight - 14)}}, "Failure loads:");
  // Columns are 110 px apart from x = 128; each entry is the label, a space and the load text from
  // the report.
  for (size_t c = 0; c < 6; ++c) {
    svg.element("text", {{"x", n(128 + 110 * double(c))}, {"y", n(kHeight - 14)}},
                concat({kLoadLabels[c], " ", report.failure_loads[c]}));
  }
  svg.close();
  return svg.finish();
}

}  // namespace quarven::pictures
