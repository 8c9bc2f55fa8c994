/*
 * Works out plot axes: padded value ranges, tick steps of 1, 2 or 5 times a power of ten, tick
 * labels and a rough label width. choose_ticks ties them together. It tries tick counts from ten
 * down, takes each count's step from nice_step, and lists the step's multiples inside the range.
 * It labels them with tick_labels and keeps the first step whose pixel gap between ticks holds the
 * labels as measured by label_width.
 */
#include "pictures/axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quarven::pictures {

Range padded_range(const std::vector<double>& values, bool include_zero, double margin) {
  // Without zero both ends start at infinity so the first value sets them. With zero both start at
  // 0, which keeps zero inside the range.
  double lo = include_zero ? 0.0 : HUGE_VAL;
  double hi = include_zero ? 0.0 : -HUGE_VAL;
  for (double v : values) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // Only an empty list without zero leaves lo above hi; it falls back to -1..1.
  if (lo > hi) return {-1, 1};
  // Zero width, within a relative tolerance, is opened by a tenth of the value: {5,5} gives
  // 4.5..5.5, and {0,0} gives -1..1.
  if (hi - lo <= 1e-12 * std::max(std::fabs(lo), std::fabs(hi))) {
    double half = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
    return {lo - half, hi + half};
  }
  // For example, {100,300} with margin 0.05 pads by 10 to 90..310, and with zero included 0..300
  // becomes -15..315.
  double pad = (hi - lo) * margin;
  return {lo - pad, hi + pad};
}

double nice_step(double span, int count) {
  // A count below 1 is treated as 1.
  double raw = span / std::max(count, 1);
  // The largest power of ten not above raw. For 1234 / 1, power is 1000: 1000 falls short, so 2000
  // is returned.
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    // A small tolerance keeps an exact 0.2 from rounding up to 0.5.
    if (m * power >= raw * (1 - 1e-9)) return m * power;
  }
  return 10 * power;
}

namespace {

// Works only on text with a decimal point, so "1500" keeps its zeros while "0.500" becomes "0.5"
// and "1.0" becomes "1".
void strip_trailing_zeros(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
}

}  // namespace

std::vector<std::string> tick_labels(const std::vector<double>& values, double step) {
  double largest = 0;
  for (double v : values) largest = std::max(largest, std::fabs(v));
  // The 1e-9 nudge keeps an exact power such as 0.001, whose logarithm may land just under -3, in
  // its own decade.
  int step_exponent = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  bool plain = step_exponent >= -3 && largest < 1e6;
  int exponent = largest > 0 ? static_cast<int>(std::floor(std::log10(largest) + 1e-9)) : 0;
  std::vector<std::string> labels;
  for (double v : values) {
    char buffer[64];
    // Values within a millionth of a step of zero print as "0", so a leftover of 1e-13 does not
    // show.
    if (std::fabs(v) < step * 1e-6) {
      labels.emplace_back("0");
      continue;
    }
    if (plain) {
      std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, -step_exponent), v);
      std::string text = buffer;
      strip_trailing_zeros(text);
      labels.push_back(text);
    } else {
      // For values up to 1.5e6 on step 5e5, exponent 6 and one decimal give 0.5e6 as "0.5e6" and
      // 1e6 as "1.0", then "1", then "1e6".
      std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, exponent - step_exponent),
                    v / std::pow(10.0, exponent));
      std::string text = buffer;
      strip_trailing_zeros(text);
      labels.push_back(text + "e" + std::to_string(exponent));
    }
  }
  return labels;
}

double label_width(const std::string& label, double font_px) {
  double width = 0;
  // About 0.6 font sizes per character and 0.4 for '.' and '-': "-0.5" at 11 px is 2.0 × 11 = 22
  // px.
  for (char c : label) width += (c == '.' || c == '-') ? 0.4 : 0.6;
  return width * font_px;
}

Ticks choose_ticks(Range range, double length_px, double font_px, bool horizontal) {
  double span = range.hi - range.lo;
  Ticks ticks;
  // If no count fits, the count-1 attempt is returned. For -1..1 on 60 px at 11 px font, counts 10
  // to 4 give steps 0.2 or 0.5 and fail: step 0.5 has 15 px of room, while "-0.5" needs 30.8 px.
  // Count 3 gives step 1, with 30 px of room against 19.8 px needed.
  for (int count = 10; count >= 1; --count) {
    ticks.step = nice_step(span, count);
    ticks.values.clear();
    // The 1e-9 tolerances keep a range end that is itself a multiple of the step from being lost
    // to rounding.
    auto first = static_cast<long long>(std::ceil(range.lo / ticks.step - 1e-9));
    auto last = static_cast<long long>(std::floor(range.hi / ticks.step + 1e-9));
    // Each value is i × step, not a running sum, so errors do not build up along the axis.
    for (long long i = first; i <= last; ++i) ticks.values.push_back(double(i) * ticks.step);
    ticks.labels = tick_labels(ticks.values, ticks.step);
    double room = ticks.step / span * length_px;
    // Stacked labels on a vertical axis need 1.6 font heights. Horizontal labels need the widest
    // label plus 0.8 font sizes.
    double need = 1.6 * font_px;
    if (horizontal) {
      double widest = 0;
      for (const auto& label : ticks.labels) widest = std::max(widest, label_width(label, font_px));
      need = widest + 0.8 * font_px;
    }
    if (room >= need) break;
  }
  return ticks;
}

}  // namespace quarven::pictures
