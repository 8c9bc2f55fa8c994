// Axis arithmetic shared by the plots: value ranges, "nice" tick steps of
// 1, 2 or 5 times a power of ten, compact tick labels and the mapping from
// values to pixels.
#pragma once

#include <string>
#include <vector>

namespace quarven::pictures {

struct Range {
  double lo = 0;
  double hi = 1;
};

// The smallest range holding every value (and zero when asked), widened by
// `margin` of its span on both sides. A range of no width is opened around
// its value so that it can always be drawn.
Range padded_range(const std::vector<double>& values, bool include_zero, double margin = 0.05);

// The smallest step 1, 2 or 5 x 10^k not below span / count.
double nice_step(double span, int count);

struct Ticks {
  double step = 1;
  std::vector<double> values;
  std::vector<std::string> labels;
};

// Ticks on the multiples of a nice step inside `range`, as many as fit on an
// axis `length_px` long without labels running into each other: labels of
// `font_px` side by side on a horizontal axis, stacked on a vertical one.
Ticks choose_ticks(Range range, double length_px, double font_px, bool horizontal);

// Labels for tick values on multiples of `step`: plain decimals ("0.25",
// "-1500") while the values stay below a million and the step is not below
// 0.001; otherwise a mantissa and a decimal exponent ("2.5e6", "-5e-4").
// One style for the whole axis, chosen by its largest value.
std::vector<std::string> tick_labels(const std::vector<double>& values, double step);

// Estimated width of a label in a sans-serif font of `font_px`.
double label_width(const std::string& label, double font_px);

// Maps values of `range` linearly onto the pixels from `from` to `to`
// (to may be below from, as on a vertical axis that grows upwards).
struct Scale {
  Range range;
  double from = 0;
  double to = 1;
  double operator()(double value) const {
    return from + (value - range.lo) / (range.hi - range.lo) * (to - from);
  }
};

}  // namespace quarven::pictures
