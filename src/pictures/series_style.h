// Styles of the curves and lines of the pictures that draw several series
// in one frame (envelopes compared, sweeps): each series told apart by its
// colour, its dash pattern and its marker shape, so that the picture still
// reads when printed in grey.
#pragma once

#include <cstddef>
#include <string>

namespace quarven::pictures {

enum class MarkerShape { circle, square, triangle, diamond, triangle_down };

struct SeriesStyle {
  std::string colour;  // stroke colour, "#rrggbb"
  std::string dash;    // stroke-dasharray; empty for a solid line
  MarkerShape shape = MarkerShape::circle;
};

// The most series that stay told apart (every pair of colour and dash differs).
constexpr std::size_t kMaxSeries = 12;

// The style of series `index` (0-based, below kMaxSeries).
SeriesStyle series_style(std::size_t index);

// A closed outline of the shape centred on (x, y), about 2 * size across,
// for a path's d attribute.
std::string marker_outline(MarkerShape shape, double x, double y, double size);

// The label cut to at most `width` pixels in a font of `font_px`: its
// middle replaced by "..." when cut, so that both the start and the end
// (a file's folder and its name, a value's prefix and suffix) still show.
std::string fit_label(const std::string& label, double width, double font_px);

}  // namespace quarven::pictures
