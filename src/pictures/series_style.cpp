#include "pictures/series_style.h"

#include <array>

#include "pictures/axis.h"
#include "pictures/svg.h"

namespace quarven::pictures {
namespace {

// Dark, light and middle hues in turn, so that neighbouring series differ in
// lightness as well as hue.
constexpr std::array<const char*, 6> kColours = {"#1f3a93", "#e08a00", "#2a9d5c",
                                                 "#c0392b", "#6a3d9a", "#5f6b73"};
constexpr std::array<const char*, 6> kDashes = {"", "9 4", "2 3", "10 3 2 3", "5 5", "14 4 2 4"};
constexpr std::array<MarkerShape, 5> kShapes = {MarkerShape::circle, MarkerShape::square,
                                                MarkerShape::triangle, MarkerShape::diamond,
                                                MarkerShape::triangle_down};

}  // namespace

SeriesStyle series_style(std::size_t index) {
  // The second round of colours shifts the dashes by one, so that no pair
  // of colour and dash comes back before kMaxSeries.
  std::size_t dash = (index + index / kColours.size()) % kDashes.size();
  return {kColours[index % kColours.size()], kDashes[dash], kShapes[index % kShapes.size()]};
}

std::string marker_outline(MarkerShape shape, double x, double y, double s) {
  auto n = [](double v) { return svg_number(v); };
  switch (shape) {
    case MarkerShape::circle:
      return concat({"M", n(x - s), " ", n(y), "a", n(s), " ", n(s), " 0 1 0 ", n(2 * s), " 0a",
                     n(s), " ", n(s), " 0 1 0 ", n(-2 * s), " 0Z"});
    case MarkerShape::square:
      return concat({"M", n(x - 0.9 * s), " ", n(y - 0.9 * s), "h", n(1.8 * s), "v", n(1.8 * s),
                     "h", n(-1.8 * s), "Z"});
    case MarkerShape::triangle:
      return concat({"M", n(x), " ", n(y - 1.2 * s), "l", n(1.1 * s), " ", n(1.9 * s), "h",
                     n(-2.2 * s), "Z"});
    case MarkerShape::triangle_down:
      return concat({"M", n(x), " ", n(y + 1.2 * s), "l", n(1.1 * s), " ", n(-1.9 * s), "h",
                     n(-2.2 * s), "Z"});
    case MarkerShape::diamond:
      return concat({"M", n(x), " ", n(y - 1.3 * s), "l", n(1.3 * s), " ", n(1.3 * s), "l",
                     n(-1.3 * s), " ", n(1.3 * s), "l", n(-1.3 * s), " ", n(-1.3 * s), "Z"});
  }
  return {};
}

std::string fit_label(const std::string& label, double width, double font_px) {
  if (label_width(label, font_px) <= width) return label;
  auto continuation = [&](size_t at) {
    return at < label.size() && (static_cast<unsigned char>(label[at]) & 0xC0) == 0x80;
  };
  // Keep `keep` bytes, the larger half from the start; never cut inside a
  // UTF-8 sequence.
  for (size_t keep = label.size() - 1; keep > 0; --keep) {
    size_t head = (keep + 1) / 2, tail = label.size() - keep / 2;
    while (head > 0 && continuation(head)) --head;
    while (continuation(tail)) ++tail;
    std::string text = label.substr(0, head) + "..." + label.substr(tail);
    if (label_width(text, font_px) <= width) return text;
  }
  return "...";
}

}  // namespace quarven::pictures
