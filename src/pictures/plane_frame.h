// The plane of two resultants as the envelope pictures draw it: the plot
// area, its scales and ticks, the grid and frame, the axes through the
// origin, and the tick labels and axis names drawn over the curves.
#pragma once

#include <string_view>
#include <vector>

#include "pictures/axis.h"
#include "pictures/svg.h"

namespace quarven::pictures {

struct PlaneFrame {
  double left, right, top, bottom;  // the plot area, pixels
  double font;                      // tick label size, pixels
  Scale sx, sy;
  Ticks xt, yt;
  double ox() const { return sx(0); }
  double oy() const { return sy(0); }
};

// Scales that hold every value and the origin, with room at the positive
// end of each axis for its name.
PlaneFrame plane_frame(const std::vector<double>& xs, const std::vector<double>& ys, double left,
                       double right, double top, double bottom, double font);

// The grid at the ticks and the frame around the plot area.
void draw_grid(SvgDocument& svg, const PlaneFrame& frame);

// The two axes through the origin, with tick marks.
void draw_axes(SvgDocument& svg, const PlaneFrame& frame);

// Tick labels (the origin's 0 once, beside it) and the two axis names, on a
// white halo that keeps them readable over the curves.
void draw_axis_labels(SvgDocument& svg, const PlaneFrame& frame, std::string_view x_name,
                      std::string_view y_name);

}  // namespace quarven::pictures
