/*
 * Checks the axis arithmetic. nice_step and tick_labels are compared with tables of expected
 * results, and choose_ticks is checked for properties over ranges from a millionth to 1e38. Scale
 * is checked against hand-computed pixels, and padded_range for holding its values and zero.
 */
#include "pictures/axis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quarven::pictures {
namespace {

TEST(Axis, NiceStepsAreOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    double span;
    int count;
    double step;
  };
  // 3.4e38 / 4 gives raw 8.5e37 with power 1e37; 1, 2 and 5 fall short, so the multiplier 10 gives
  // 1e38. 0.0007 / 7 relies on the tolerance, since the quotient need not be exactly 1e-4.
  for (const Case& c : {Case{10, 10, 1}, Case{10, 5, 2}, Case{10, 4, 5}, Case{10, 3, 5},
                        Case{1, 5, 0.2}, Case{0.0007, 7, 0.0001}, Case{3.4e38, 4, 1e38},
                        Case{1234, 1, 2000}, Case{6e-5, 10, 1e-5}}) {
    EXPECT_DOUBLE_EQ(nice_step(c.span, c.count), c.step) << c.span << " / " << c.count;
  }
}

TEST(Axis, LabelsAreCompact) {
  struct Case {
    std::vector<double> values;
    double step;
    std::vector<std::string> labels;
  };
  for (const Case& c : {
           Case{{-0.5, 0, 0.5, 1}, 0.5, {"-0.5", "0", "0.5", "1"}},
           Case{{-3000, -1500, 1.0e-13, 1500}, 1500, {"-3000", "-1500", "0", "1500"}},
           Case{{0.001, 0.002}, 0.001, {"0.001", "0.002"}},
           Case{{-0.0004, 0.0002}, 0.0002, {"-4e-4", "2e-4"}},
           Case{{0, 5e5, 1e6, 1.5e6}, 5e5, {"0", "0.5e6", "1e6", "1.5e6"}},
           Case{{-2e9, 2e9}, 2e9, {"-2e9", "2e9"}},
           Case{{0.3, 0.6000000000000001}, 0.3 / 3 * 3, {"0.3", "0.6"}},
       }) {
    EXPECT_EQ(tick_labels(c.values, c.step), c.labels) << c.step;
  }
}

// Whatever the range and room, the ticks lie on multiples of a nice step
// inside the range, their labels differ and do not run into each other.
TEST(Axis, TicksFitTheirAxisWithoutOverlap) {
  struct Case {
    Range range;
    double length;
    bool horizontal;
  };
  for (const Case& c :
       {Case{{-350, 350}, 540, true}, Case{{-45, 45}, 480, false}, Case{{-1.2e9, 3.4e9}, 190, true},
        Case{{-0.2, 0.2}, 220, false}, Case{{-0.0004, 0.0011}, 190, true},
        Case{{0, 123456}, 190, true}, Case{{-7.5e-7, 1e-6}, 540, true}, Case{{-1, 1}, 60, true},
        Case{{-3.3e38, 3.3e38}, 540, true}}) {
    Ticks ticks = choose_ticks(c.range, c.length, 11, c.horizontal);
    // The tightest case, -1..1 on 60 px, still gives three ticks: -1, 0 and 1.
    ASSERT_GE(ticks.values.size(), 2u) << c.range.lo << " " << c.range.hi;
    ASSERT_EQ(ticks.labels.size(), ticks.values.size());
    // Recovers the step's mantissa with the same 1e-9 nudge that tick_labels uses.
    double power = std::pow(10.0, std::floor(std::log10(ticks.step) + 1e-9));
    double mantissa = ticks.step / power;
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                std::fabs(mantissa - 5) < 1e-9)
        << ticks.step;
    Scale scale{c.range, 0, c.length};
    for (size_t k = 0; k < ticks.values.size(); ++k) {
      EXPECT_GE(ticks.values[k], c.range.lo);
      EXPECT_LE(ticks.values[k], c.range.hi);
      if (k == 0) continue;
      EXPECT_NE(ticks.labels[k], ticks.labels[k - 1]);
      double gap = scale(ticks.values[k]) - scale(ticks.values[k - 1]);
      // The test asks for half of each neighbouring label's width, or one font height on a
      // vertical axis. This is less than choose_ticks itself demands: the widest label plus 0.8
      // font sizes, or 1.6 font heights.
      double need =
          c.horizontal
              ? (label_width(ticks.labels[k], 11) + label_width(ticks.labels[k - 1], 11)) / 2
              : 11;
      EXPECT_GT(gap, need) << ticks.labels[k - 1] << " / " << ticks.labels[k];
    }
  }
}

// Values map linearly onto the pixels, the ends of the range onto the ends
// of the axis, also on a vertical axis whose pixels grow downwards.
TEST(Axis, ScaleMapsTheRangeOntoTheAxisPixels) {
  const Scale horizontal{{-100, 300}, 70, 610};
  EXPECT_DOUBLE_EQ(horizontal(-100), 70);
  EXPECT_DOUBLE_EQ(horizontal(300), 610);
  // 0 lies 100 of 400 into the range, so 70 + 0.25 × 540 = 205.
  EXPECT_DOUBLE_EQ(horizontal(0), 205);
  EXPECT_DOUBLE_EQ(horizontal(100), 340);
  const Scale upwards{{-0.5, 0.5}, 550, 70};
  EXPECT_DOUBLE_EQ(upwards(-0.5), 550);
  EXPECT_DOUBLE_EQ(upwards(0.5), 70);
  // to lies below from, so 0 maps to 550 + 0.5 × (70 − 550) = 310, and 0.25 maps to 550 − 0.75 ×
  // 480 = 190.
  EXPECT_DOUBLE_EQ(upwards(0), 310);
  EXPECT_DOUBLE_EQ(upwards(0.25), 190);
}

TEST(Axis, PaddedRangeHoldsTheValuesAndZero) {
  Range r = padded_range({100, 300}, true);
  EXPECT_LT(r.lo, 0);
  EXPECT_GT(r.hi, 300);
  // Without zero, the range is 90..310.
  r = padded_range({100, 300}, false);
  EXPECT_GT(r.lo, 0);
  EXPECT_LT(r.lo, 100);
  // Zero width at zero opens to -1..1.
  r = padded_range({0, 0}, true);  // no width at all
  EXPECT_LT(r.lo, 0);
  EXPECT_GT(r.hi, 0);
  // A single value of 5 opens by a tenth of itself, to 4.5..5.5.
  r = padded_range({5, 5}, false);
  EXPECT_LT(r.lo, 5);
  EXPECT_GT(r.hi, 5);
}

}  // namespace
}  // namespace quarven::pictures
