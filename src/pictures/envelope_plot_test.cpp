// The envelope picture of envelopes the program wrote: every point drawn
// where the axes, by their labelled ticks, put its two values, the first
// resultant to the right and the second upwards, the axes through the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pictures/plots.h"
#include "pictures/result_files.h"
#include "support/plot_fixture.h"

namespace quarven::pictures {
namespace {

using testing::SvgElement;

constexpr double kFrameLeft = 70, kFrameRight = 610, kFrameTop = 70, kFrameBottom = 550;

bool has_mark(const std::vector<double>& marks, double at) {
  return std::any_of(marks.begin(), marks.end(),
                     [at](double mark) { return std::fabs(mark - at) < 0.02; });
}

TEST(EnvelopePicture, EveryPointLiesWhereTheAxesPutItsValues) {
  const struct {
    int criterion, first, second;
  } cases[] = {{MAXIMUM_STRESS, 1, 6}, {TSAI_WU, 3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "criterion " << c.criterion << ", plane " << c.first << "-" << c.second);
    const auto file = std::get<EnvelopeFile>(
        read_result_file(testing::envelope_text(c.criterion, c.first, c.second), "Envelop.txt"));
    const std::string svg = draw_envelope(file);
    const std::vector<SvgElement> elements = testing::svg_elements(svg);

    // The axes span the frame; the short lines across them are the tick marks.
    double ox = NAN, oy = NAN;
    std::vector<double> x_marks, y_marks;
    const SvgElement* curve = nullptr;
    for (const SvgElement& e : elements) {
      if (e.has("id", "envelope")) curve = &e;
      if (e.tag != "line" || e.within != "axes") continue;
      const double dx = e.number("x2") - e.number("x1"), dy = e.number("y2") - e.number("y1");
      if (dx == kFrameRight - kFrameLeft && dy == 0) oy = e.number("y1");
      if (dy == kFrameBottom - kFrameTop && dx == 0) ox = e.number("x1");
      // Each end of a mark rounded to the hundredth of a pixel on its own.
      if (dx == 0 && std::fabs(dy - 8) < 0.02) x_marks.push_back(e.number("x1"));
      if (dy == 0 && std::fabs(dx - 8) < 0.02) y_marks.push_back(e.number("y1"));
    }
    ASSERT_FALSE(std::isnan(ox));
    ASSERT_FALSE(std::isnan(oy));
    ASSERT_NE(curve, nullptr);

    // Tick labels: below the horizontal axis, left of the vertical one.
    std::vector<std::pair<double, double>> x_ticks, y_ticks;
    for (const SvgElement& e : elements) {
      if (e.tag != "text" || !e.within.empty()) continue;
      if (e.has("text-anchor", "middle") && e.number("y") == oy + 16) {
        x_ticks.emplace_back(std::stod(e.text), e.number("x"));
        EXPECT_TRUE(has_mark(x_marks, e.number("x"))) << "no tick mark under " << e.text;
      }
      if (e.has("text-anchor", "end") && e.number("x") == ox - 7) {
        y_ticks.emplace_back(std::stod(e.text), e.number("y") - 4);
        EXPECT_TRUE(has_mark(y_marks, e.number("y") - 4)) << "no tick mark beside " << e.text;
      }
    }
    ASSERT_GE(x_ticks.size(), 2u);
    ASSERT_GE(y_ticks.size(), 2u);
    const testing::AxisMapping x = testing::axis_mapping(x_ticks);
    const testing::AxisMapping y = testing::axis_mapping(y_ticks);
    EXPECT_LT(x.worst, 0.02);
    EXPECT_LT(y.worst, 0.02);
    EXPECT_GT(x.slope, 0) << "the first resultant grows to the right";
    EXPECT_LT(y.slope, 0) << "the second resultant grows upwards";
    EXPECT_NEAR(x(0), ox, 0.02) << "the vertical axis stands at zero";
    EXPECT_NEAR(y(0), oy, 0.02) << "the horizontal axis lies at zero";

    const std::vector<testing::PathPoint> points = testing::path_points(curve->attributes.at("d"));
    ASSERT_EQ(points.size(), file.points.size());
    // The first point lies on the positive first axis.
    EXPECT_GT(file.points[0].first, 0);
    EXPECT_NEAR(points[0].y, oy, 0.01);
    EXPECT_GT(points[0].x, ox);
    for (size_t i = 0; i < points.size(); ++i) {
      ASSERT_NEAR(points[i].x, x(file.points[i].first), 0.05) << "point " << i + 1;
      ASSERT_NEAR(points[i].y, y(file.points[i].second), 0.05) << "point " << i + 1;
      ASSERT_GE(points[i].x, kFrameLeft);
      ASSERT_LE(points[i].x, kFrameRight);
      ASSERT_GE(points[i].y, kFrameTop);
      ASSERT_LE(points[i].y, kFrameBottom);
    }
  }
}

// Each marker sits on a point of the curve where its ply fails, in the
// shape of that point's failure type (maximum stress) or of its ply (the
// others), as the legend shows them; every point where the failing ply or
// type changes is marked.
TEST(EnvelopePicture, MarkersStandOnThePointsTheyNameAsTheLegendShows) {
  const struct {
    int criterion, first, second;
  } cases[] = {{MAXIMUM_STRESS, 1, 6}, {MAXIMUM_STRESS, 3, 5}, {TSAI_WU, 3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "criterion " << c.criterion << ", plane " << c.first << "-" << c.second);
    const auto file = std::get<EnvelopeFile>(
        read_result_file(testing::envelope_text(c.criterion, c.first, c.second), "Envelop.txt"));
    const std::vector<SvgElement> elements = testing::svg_elements(draw_envelope(file));
    std::vector<testing::PathPoint> curve;
    std::map<std::string, const SvgElement*> ply_markers;  // by class
    // The legend: a swatch (path) then its text, for plies and failure types.
    std::map<std::string, const SvgElement*> swatches;
    const SvgElement* swatch = nullptr;
    for (const SvgElement& e : elements) {
      if (e.has("id", "envelope")) curve = testing::path_points(e.attributes.at("d"));
      if (e.tag == "path" && e.within == "markers") ply_markers[e.attributes.at("class")] = &e;
      if (e.within != "legend") continue;
      if (e.tag == "path") swatch = &e;
      if (e.tag == "text" && swatch != nullptr) {
        swatches[e.text] = swatch;
        swatch = nullptr;
      }
    }
    ASSERT_EQ(curve.size(), file.points.size());
    auto shape_in_legend = [&](const std::string& entry) -> std::optional<MarkerShape> {
      const auto found = swatches.find(entry);
      if (found == swatches.end()) return std::nullopt;
      const auto shapes = testing::markers_of(found->second->attributes.at("d"), 3.4);
      return shapes.size() == 1 ? shapes[0].shape : std::nullopt;
    };

    std::set<size_t> marked;
    for (const auto& [name, path] : ply_markers) {
      const std::string ply = name.substr(name.find('-') + 1);
      SCOPED_TRACE(name);
      const auto legend = swatches.find("Ply " + ply);
      ASSERT_NE(legend, swatches.end());
      EXPECT_EQ(legend->second->attributes.at("fill"), path->attributes.at("fill"));
      EXPECT_EQ(legend->second->attributes.at("stroke"), path->attributes.at("stroke"));
      for (const testing::Marker& m : testing::markers_of(path->attributes.at("d"), 3.4)) {
        ASSERT_TRUE(m.shape.has_value());
        std::optional<size_t> point;
        for (size_t i = 0; i < curve.size() && !point; ++i) {
          if (std::to_string(file.points[i].ply) == ply && std::fabs(curve[i].x - m.x) < 0.02 &&
              std::fabs(curve[i].y - m.y) < 0.02) {
            point = i;
          }
        }
        ASSERT_TRUE(point.has_value())
            << "a marker at " << m.x << " " << m.y << " on no point where ply " << ply << " fails";
        marked.insert(*point);
        const std::string entry = file.with_modes ? file.points[*point].failure : "Ply " + ply;
        EXPECT_EQ(m.shape, shape_in_legend(entry)) << entry;
      }
    }
    for (size_t i = 0; i < file.points.size(); ++i) {
      if (i == 0 || file.points[i].ply != file.points[i - 1].ply ||
          file.points[i].failure != file.points[i - 1].failure) {
        EXPECT_TRUE(marked.count(i) == 1) << "point " << i + 1 << " unmarked";
      }
    }
    EXPECT_GT(marked.size(), 100u);
  }
}

// Along a stretch where the failing ply and type stay the same, the markers
// are thinned by their distance in the picture, each axis in its own pixels:
// a point is marked when it lies 9 pixels or more from the last marker, and
// only then. The planes' two resultants span values of different sizes, so
// that a distance taken with one axis's scale for the other shows.
TEST(EnvelopePicture, MarkersAreThinnedByTheirDistanceInThePicture) {
  const struct {
    int criterion, first, second;
  } cases[] = {{MAXIMUM_STRESS, 1, 6}, {MAXIMUM_STRESS, 3, 5}, {TSAI_WU, 3, 2}};
  constexpr double kSpacing = 9, kRounding = 0.05;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "criterion " << c.criterion << ", plane " << c.first << "-" << c.second);
    const auto file = std::get<EnvelopeFile>(
        read_result_file(testing::envelope_text(c.criterion, c.first, c.second), "Envelop.txt"));
    std::vector<testing::PathPoint> curve;
    std::map<int, std::vector<testing::Marker>> markers;  // by ply
    for (const SvgElement& e : testing::svg_elements(draw_envelope(file))) {
      if (e.has("id", "envelope")) curve = testing::path_points(e.attributes.at("d"));
      if (e.tag == "path" && e.within == "markers") {
        const std::string& name = e.attributes.at("class");
        markers[std::stoi(name.substr(name.find('-') + 1))] =
            testing::markers_of(e.attributes.at("d"), 3.4);
      }
    }
    ASSERT_EQ(curve.size(), file.points.size());
    // Each ply's markers in the order of the curve: a point is marked when
    // the next marker of its ply stands on it.
    std::map<int, size_t> next;
    std::optional<size_t> last;
    size_t thinned = 0;
    for (size_t i = 0; i < curve.size(); ++i) {
      const auto& ply_markers = markers[file.points[i].ply];
      size_t& k = next[file.points[i].ply];
      const bool marked = k < ply_markers.size() &&
                          std::fabs(ply_markers[k].x - curve[i].x) < 0.02 &&
                          std::fabs(ply_markers[k].y - curve[i].y) < 0.02;
      const bool change = i == 0 || file.points[i].ply != file.points[i - 1].ply ||
                          file.points[i].failure != file.points[i - 1].failure;
      if (!change) {
        ASSERT_TRUE(last.has_value());
        const double gap = std::hypot(curve[i].x - curve[*last].x, curve[i].y - curve[*last].y);
        if (marked) {
          EXPECT_GE(gap, kSpacing - kRounding) << "point " << i + 1 << " marked too close";
        } else {
          EXPECT_LT(gap, kSpacing + kRounding) << "point " << i + 1 << " left unmarked";
          ++thinned;
        }
      }
      if (marked) {
        ++k;
        last = i;
      }
    }
    for (const auto& [ply, list] : markers) EXPECT_EQ(next[ply], list.size()) << "ply " << ply;
    EXPECT_GT(thinned, 100u);
  }
}

}  // namespace
}  // namespace quarven::pictures
