#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "pictures/axis.h"
#include "pictures/comparison_plots.h"
#include "support/batch_table.h"
#include "support/plot_fixture.h"
#include "support/svg_query.h"

namespace quarven::pictures {
namespace {

using testing::attribute;
using testing::elements_of_class;
using testing::path_points;
using testing::texts_of_class;

constexpr double kRight = 612, kTop = 70, kBottom = 470;

// [±θ]s under Nxx = 1 for θ from 0 to 90 in steps of `step` under the
// three criteria, the angles of each criterion in falling order, and one
// row that is an error, as quarven-batch writes them.
std::string sweep_results(int step) {
  std::string table = "theta,layup,criterion,Nxx,moisture\n";
  for (const char* criterion : {"tsai-wu", "max-stress", "tsai-hill"}) {
    for (int theta = 90; theta >= 0; theta -= step) {
      const std::string t = std::to_string(theta);
      table += t + ",[±" + t + "]s," + criterion + ",1,0.5\n";
    }
  }
  table += "45,[±45,tsai-wu,1,0.5\n";
  return testing::batch_results(table);
}

// The frame's left side: the x of its rectangle, the first after the grid.
double frame_left(const std::string& svg) {
  size_t rect = svg.find("<rect x=");
  return std::stod(attribute(svg.substr(rect, svg.find('>', rect) - rect), "x"));
}

TEST(SweepPicture, ALineWithMarkersPerCriterion) {
  const std::string svg = draw_sweep(read_sweep(sweep_results(1), "results.csv", {"theta"}));
  EXPECT_EQ(testing::xml_problem(svg), "");
  const double left = frame_left(svg);

  const auto lines = elements_of_class(svg, "path", "sweep-line");
  ASSERT_EQ(lines.size(), 3u);
  std::set<std::string> styles;
  for (const auto& line : lines) {
    const auto points = path_points(attribute(line, "d"));
    ASSERT_EQ(points.size(), 91u);
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_TRUE(points[i].first >= left && points[i].first <= kRight);
      EXPECT_TRUE(points[i].second >= kTop && points[i].second <= kBottom);
      if (i > 0) {
        EXPECT_GT(points[i].first, points[i - 1].first);  // increasing x
      }
    }
    styles.insert(attribute(line, "stroke") + " " + attribute(line, "stroke-dasharray"));
  }
  EXPECT_EQ(styles.size(), 3u);
  // 91 points over 500-odd pixels: markers thinned to one every 12 pixels
  // or more, each line starting at its own place.
  const auto markers = elements_of_class(svg, "path", "sweep-markers");
  ASSERT_EQ(markers.size(), 3u);
  std::set<double> first_marker;
  for (const auto& path : markers) {
    const auto at = path_points(attribute(path, "d"));
    EXPECT_GE(at.size(), 30u);
    EXPECT_LE(at.size(), 46u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i].first - at[i - 1].first, 11.99);
    first_marker.insert(std::round(at[0].first));
  }
  EXPECT_EQ(first_marker.size(), 3u);

  EXPECT_EQ(texts_of_class(svg, "legend-entry"),
            (std::vector<std::string>{"Maximum stress", "Tsai-Hill", "Tsai-Wu"}));
  // Each marker sits on a point of its own line and is filled in the line's
  // colour; each legend entry shows the line's stroke and dash and its marker.
  const size_t legend_at = svg.find("<g id=\"legend\"");
  const std::string legend = svg.substr(legend_at, svg.find("</g>", legend_at) - legend_at);
  std::vector<std::string> samples, sample_markers;
  for (size_t at = legend.find("<line "); at != std::string::npos;
       at = legend.find("<line ", at + 1)) {
    samples.push_back(legend.substr(at, legend.find('>', at) - at + 1));
  }
  for (size_t at = legend.find("<path "); at != std::string::npos;
       at = legend.find("<path ", at + 1)) {
    sample_markers.push_back(legend.substr(at, legend.find('>', at) - at + 1));
  }
  ASSERT_EQ(samples.size(), 3u);
  ASSERT_EQ(sample_markers.size(), 3u);
  std::set<MarkerShape> shapes;
  for (size_t s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(attribute(samples[s], "stroke"), attribute(lines[s], "stroke"));
    EXPECT_EQ(attribute(samples[s], "stroke-dasharray"), attribute(lines[s], "stroke-dasharray"));
    EXPECT_EQ(attribute(sample_markers[s], "fill"), attribute(lines[s], "stroke"));
    EXPECT_EQ(attribute(markers[s], "fill"), attribute(lines[s], "stroke"));
    const auto sample = testing::markers_of(attribute(sample_markers[s], "d"), 3.4);
    ASSERT_EQ(sample.size(), 1u);
    ASSERT_TRUE(sample[0].shape.has_value());
    shapes.insert(*sample[0].shape);
    const auto vertices = path_points(attribute(lines[s], "d"));
    for (const auto& marker : testing::markers_of(attribute(markers[s], "d"), 3.4)) {
      EXPECT_EQ(marker.shape, sample[0].shape);
      EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(),
                              [&](const auto& v) {
                                return std::fabs(v.first - marker.x) < 0.02 &&
                                       std::fabs(v.second - marker.y) < 0.02;
                              }))
          << "a marker off its line at " << marker.x << " " << marker.y;
    }
  }
  EXPECT_EQ(shapes.size(), 3u);
  EXPECT_NE(svg.find(">theta</text>"), std::string::npos);
  EXPECT_NE(svg.find("id=\"x-label\""), std::string::npos);
  EXPECT_NE(svg.find(">load_factor</text>"), std::string::npos);
  EXPECT_EQ(
      testing::texts_in_group(svg, "caption"),
      (std::vector<std::string>{"273 of 274 rows of results.csv drawn", "Left out: 1 error"}));
}

// Ticks at round values, and the titles clear of the tick labels.
TEST(SweepPicture, RoundTicksAndTitlesApart) {
  // Ex runs to 181000: the widest tick labels of the table's columns.
  const std::string svg = draw_sweep(read_sweep(sweep_results(15), "results.csv", {"theta", "Ex"}));
  EXPECT_EQ(testing::xml_problem(svg), "");
  const double left = frame_left(svg);
  std::vector<std::string> x_labels, y_labels;
  double widest = 0, lowest_label = 0;
  for (size_t at = svg.find("<text x="); at != std::string::npos;
       at = svg.find("<text x=", at + 1)) {
    const std::string tag = svg.substr(at, svg.find('>', at) - at + 1);
    const size_t from = at + tag.size();
    const std::string text = svg.substr(from, svg.find('<', from) - from);
    const double x = std::stod(attribute(tag, "x")), y = std::stod(attribute(tag, "y"));
    if (attribute(tag, "text-anchor") == "middle" && std::fabs(y - (kBottom + 17)) < 0.01) {
      x_labels.push_back(text);
      lowest_label = y;
    } else if (attribute(tag, "text-anchor") == "end" && x < left) {
      y_labels.push_back(text);
      widest = std::max(widest, label_width(text, 11));
    }
  }
  EXPECT_EQ(x_labels,
            (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90"}));
  ASSERT_GE(y_labels.size(), 3u);
  double step = std::stod(y_labels[1]) - std::stod(y_labels[0]);
  double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
  EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
              std::fabs(mantissa - 5) < 1e-9)
      << step;
  for (const auto& label : y_labels) {
    double value = std::stod(label);
    EXPECT_NEAR(value / step, std::round(value / step), 1e-9) << label;
  }
  // The y title, turned on its side, ends left of the widest tick label; the
  // x title sits below the tick labels.
  const auto y_title = svg.substr(svg.find("<text id=\"y-label\""));
  EXPECT_LT(std::stod(attribute(y_title, "x")) + 7, left - 7 - widest);
  const auto x_title = svg.substr(svg.find("<text id=\"x-label\""));
  EXPECT_GT(std::stod(attribute(x_title, "y")) - 14, lowest_label);
}

TEST(SweepPicture, SparseLinesAreMarkedAtEveryPoint) {
  const std::string svg = draw_sweep(read_sweep(sweep_results(15), "results.csv", {"theta"}));
  for (const auto& path : elements_of_class(svg, "path", "sweep-markers")) {
    EXPECT_EQ(testing::marker_count(attribute(path, "d")), 7u);
  }
  EXPECT_EQ(testing::texts_in_group(svg, "caption"),
            (std::vector<std::string>{"21 of 22 rows of results.csv drawn", "Left out: 1 error"}));
}

}  // namespace
}  // namespace quarven::pictures
