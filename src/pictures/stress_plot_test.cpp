// The stress picture of a report the program wrote: each panel draws its own
// stress component against z, z growing upwards, every ply from its bottom
// face to its top face where the panel's labelled ticks put the values, and
// the failing ply's band shaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "pictures/plots.h"
#include "pictures/result_files.h"
#include "support/plot_fixture.h"

namespace quarven::pictures {
namespace {

using testing::SvgElement;

TEST(StressPicture, EachPanelDrawsItsComponentFromBottomToTopFace) {
  const auto report =
      std::get<StressReport>(read_result_file(testing::report_text(), "Answer.txt"));
  const std::string svg = draw_stresses(report);
  const std::vector<SvgElement> elements = testing::svg_elements(svg);
  const struct {
    const char* name;
    const std::vector<PlyFaces>& plies;
    size_t component;
  } panels[] = {
      {"SIG11", report.ply_axes, 0},      {"SIG22", report.ply_axes, 1},
      {"TAU12", report.ply_axes, 2},      {"SIGxx", report.laminate_axes, 0},
      {"SIGyy", report.laminate_axes, 1}, {"TAUxy", report.laminate_axes, 2},
  };
  for (const auto& panel : panels) {
    SCOPED_TRACE(panel.name);
    const std::string id = std::string("panel-") + panel.name;
    std::vector<std::pair<double, double>> stress_ticks, z_ticks;
    const SvgElement* curve = nullptr;
    const SvgElement* band = nullptr;
    for (const SvgElement& e : elements) {
      if (e.within != id) continue;
      if (e.has("class", "stress-curve")) curve = &e;
      if (e.has("class", "critical-ply")) band = &e;
      if (e.tag != "text" || e.attributes.count("font-weight") || e.text == "z") continue;
      // Stress ticks centred below the panel, z ticks right-aligned at its left.
      if (e.has("text-anchor", "middle"))
        stress_ticks.emplace_back(std::stod(e.text), e.number("x"));
      if (e.has("text-anchor", "end")) z_ticks.emplace_back(std::stod(e.text), e.number("y") - 4);
    }
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(band, nullptr);
    const testing::AxisMapping stress = testing::axis_mapping(stress_ticks);
    const testing::AxisMapping z = testing::axis_mapping(z_ticks);
    EXPECT_LT(stress.worst, 0.02);
    EXPECT_LT(z.worst, 0.02);
    EXPECT_GT(stress.slope, 0) << "stress grows to the right";
    EXPECT_LT(z.slope, 0) << "z grows upwards";

    const std::vector<testing::PathPoint> points = testing::path_points(curve->attributes.at("d"));
    ASSERT_EQ(points.size(), 2 * panel.plies.size());
    for (size_t k = 0; k < panel.plies.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "ply " << k + 1);
      const PlyFaces& ply = panel.plies[k];
      const testing::PathPoint& bottom = points[2 * k];
      const testing::PathPoint& top = points[2 * k + 1];
      EXPECT_EQ(bottom.command, 'M');
      EXPECT_EQ(top.command, 'L');
      EXPECT_NEAR(bottom.x, stress(ply.bottom[panel.component]), 0.05);
      EXPECT_NEAR(bottom.y, z(ply.z_bottom), 0.05);
      EXPECT_NEAR(top.x, stress(ply.top[panel.component]), 0.05);
      EXPECT_NEAR(top.y, z(ply.z_top), 0.05);
    }
    // The shaded band spans the failing ply's thickness.
    const PlyFaces& failing = panel.plies[size_t(report.critical_ply - 1)];
    EXPECT_NEAR(band->number("y"), z(failing.z_top), 0.05);
    EXPECT_NEAR(band->number("y") + band->number("height"), z(failing.z_bottom), 0.05);
  }
}

// Under six unit loads that all differ, the caption names each failure
// load by its own resultant.
TEST(StressPicture, EachFailureLoadIsNamedByItsResultant) {
  auto problem = fixtures::example_problem(TSAI_WU);
  problem->ply_count = 5;
  problem->symmetric = 'N';
  const float loads[6] = {1, -0.4f, 0.25f, 0.06f, -0.03f, 0.015f};
  for (int j = 1; j <= 6; ++j) problem->unit_loads(j) = loads[j - 1];
  const GivenLoadsSolution solved = solve_given_loads(*problem);
  const auto report =
      std::get<StressReport>(read_result_file(testing::report_text(solved), "Answer.txt"));
  std::vector<std::string> caption;
  for (const SvgElement& e : testing::svg_elements(draw_stresses(report))) {
    if (e.within == "caption" && e.tag == "text") caption.push_back(e.text);
  }
  ASSERT_EQ(caption.size(), 8u);
  const char* labels[] = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};
  for (size_t j = 0; j < 6; ++j) {
    SCOPED_TRACE(labels[j]);
    const std::string& entry = caption[2 + j];
    ASSERT_TRUE(entry.starts_with(std::string(labels[j]) + " ")) << entry;
    const double value = std::stod(entry.substr(4));
    const double expected = solved.failure_loads(static_cast<int>(j + 1));
    EXPECT_NEAR(value, expected, std::fabs(expected) * 5e-3);  // three digits printed
  }
}

}  // namespace
}  // namespace quarven::pictures
