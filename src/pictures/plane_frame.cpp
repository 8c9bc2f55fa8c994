/*
 * Builds the frame of the envelope plane and draws its layers into an SvgDocument. plane_frame
 * turns the data values into two Scales and their Ticks, and the three draw functions only read
 * the resulting PlaneFrame. Each draw function closes every group it opens, and SVG paints later
 * elements over earlier ones, so the call order sets the layering. The pixel position of value 0
 * on each scale (ox, oy) anchors the axes, tick marks and labels, so they sit wherever zero falls
 * rather than at the frame's edge.
 */
#include "pictures/plane_frame.h"

namespace quarven::pictures {
namespace {

// A short alias so each attribute reads as n(pixel); the number formatting itself is svg_number's.
std::string n(double v) {
  return svg_number(v);
}

// Room at the positive end of an axis for its name, beyond the largest
// value: `pixels` of an axis `length` long.
Range with_room(Range range, double pixels, double length) {
  // The added part must take `pixels` of the `length`, so hi grows by span * pixels / (length -
  // pixels); e.g. range 0..100 with 40 of 440 pixels gives hi 110, and 10/110 of 440 is 40. Needs
  // length > pixels.
  range.hi += (range.hi - range.lo) * pixels / (length - pixels);
  return range;
}

}  // namespace

PlaneFrame plane_frame(const std::vector<double>& xs, const std::vector<double>& ys, double left,
                       double right, double top, double bottom, double font) {
  // The y scale is given bottom before top so that larger values go up the page; 40 pixels are
  // kept for the x name and 24 for the y name.
  Scale sx{with_room(padded_range(xs, true, 0.05), 40, right - left), left, right};
  Scale sy{with_room(padded_range(ys, true, 0.05), 24, bottom - top), bottom, top};
  // Ticks come from the widened range, so a tick may also fall in the room kept for an axis name.
  Ticks xt = choose_ticks(sx.range, right - left, font, true);
  Ticks yt = choose_ticks(sy.range, bottom - top, font, false);
  return PlaneFrame{left, right, top, bottom, font, sx, sy, xt, yt};
}

void draw_grid(SvgDocument& svg, const PlaneFrame& f) {
  // The grid lines share one light grey group so the stroke is set once; the frame rect is drawn
  // after it, outside the group, with its own darker stroke over the lines' ends.
  svg.open("g", {{"stroke", "#e4e4e4"}, {"stroke-width", "1"}});
  for (double v : f.xt.values) {
    svg.element("line",
                {{"x1", n(f.sx(v))}, {"y1", n(f.top)}, {"x2", n(f.sx(v))}, {"y2", n(f.bottom)}});
  }
  for (double v : f.yt.values) {
    svg.element("line",
                {{"x1", n(f.left)}, {"y1", n(f.sy(v))}, {"x2", n(f.right)}, {"y2", n(f.sy(v))}});
  }
  svg.close();
  svg.element("rect", {{"x", n(f.left)},
                       {"y", n(f.top)},
                       {"width", n(f.right - f.left)},
                       {"height", n(f.bottom - f.top)},
                       {"fill", "none"},
                       {"stroke", "#b0b0b0"}});
}

void draw_axes(SvgDocument& svg, const PlaneFrame& f) {
  // The axes cross wherever 0 maps on each scale.
  const double ox = f.ox(), oy = f.oy();
  svg.open("g", {{"id", "axes"}, {"stroke", "#222222"}, {"stroke-width", "1.2"}});
  svg.element("line", {{"x1", n(f.left)}, {"y1", n(oy)}, {"x2", n(f.right)}, {"y2", n(oy)}});
  svg.element("line", {{"x1", n(ox)}, {"y1", n(f.top)}, {"x2", n(ox)}, {"y2", n(f.bottom)}});
  // Tick marks are 8 pixels long, centred on the axis line rather than on the frame edge.
  for (double v : f.xt.values) {
    svg.element("line",
                {{"x1", n(f.sx(v))}, {"y1", n(oy - 4)}, {"x2", n(f.sx(v))}, {"y2", n(oy + 4)}});
  }
  for (double v : f.yt.values) {
    svg.element("line",
                {{"x1", n(ox - 4)}, {"y1", n(f.sy(v))}, {"x2", n(ox + 4)}, {"y2", n(f.sy(v))}});
  }
  svg.close();
}

void draw_axis_labels(SvgDocument& svg, const PlaneFrame& f, std::string_view x_name,
                      std::string_view y_name) {
  const double ox = f.ox(), oy = f.oy();
  // paint-order stroke puts the 3-pixel white stroke beneath the fill, giving each label a halo
  // over the curves drawn before it.
  svg.open("g", {{"font-size", n(f.font)},
                 {"fill", "#222222"},
                 {"stroke", "#ffffff"},
                 {"stroke-width", "3"},
                 {"paint-order", "stroke"}});
  for (size_t k = 0; k < f.xt.values.size(); ++k) {
    // Ticks labelled "0" are skipped on both axes because the two meet at the origin; a single 0
    // is written further on.
    if (f.xt.labels[k] == "0") continue;
    svg.element("text",
                {{"x", n(f.sx(f.xt.values[k]))}, {"y", n(oy + 16)}, {"text-anchor", "middle"}},
                f.xt.labels[k]);
  }
  for (size_t k = 0; k < f.yt.values.size(); ++k) {
    if (f.yt.labels[k] == "0") continue;
    svg.element("text",
                {{"x", n(ox - 7)}, {"y", n(f.sy(f.yt.values[k]) + 4)}, {"text-anchor", "end"}},
                f.yt.labels[k]);
  }
  // The shared origin label, 5 pixels left of and 14 below the crossing, so that it clears both
  // axes.
  svg.element("text", {{"x", n(ox - 5)}, {"y", n(oy + 14)}, {"text-anchor", "end"}}, "0");
  // The axis names sit at the positive ends, inside the room that with_room added.
  svg.element("text",
              {{"id", "x-label"},
               {"x", n(f.right - 4)},
               {"y", n(oy - 8)},
               {"text-anchor", "end"},
               {"font-size", "15"},
               {"font-weight", "bold"}},
              x_name);
  svg.element("text",
              {{"id", "y-label"},
               {"x", n(ox + 8)},
               {"y", n(f.top + 15)},
               {"font-size", "15"},
               {"font-weight", "bold"}},
              y_name);
  svg.close();
}

}  // namespace quarven::pictures
