#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "analysis/solve.h"
#include "pictures/axis.h"
#include "pictures/comparison_plots.h"
#include "reports/envelope_report.h"
#include "support/example_problem.h"
#include "support/plot_fixture.h"
#include "support/svg_query.h"

namespace quarven::pictures {
namespace {

using testing::attribute;
using testing::elements_of_class;
using testing::path_points;
using testing::texts_in_group;
using testing::texts_of_class;

// The frame of the picture's plot, in pixels.
constexpr double kLeft = 70, kRight = 600, kTop = 70, kBottom = 550;

// The example laminate's envelope as the library writes it and the picture
// command reads it back.
EnvelopeCurve example_envelope(const std::string& name, int criterion, float moisture = 0.5f) {
  auto problem = fixtures::example_problem(criterion);
  problem->delta_moisture = moisture;
  EnvelopeSolution solution = solve_envelope(*problem);
  std::ostringstream text;
  write_envelope_file(text, *solution.state);
  return {name, std::get<EnvelopeFile>(read_result_file(text.str(), name))};
}

// The start tags of the elements `<tag` inside the group with this id.
std::vector<std::string> tags_in_group(const std::string& svg, std::string_view id,
                                       std::string_view tag) {
  const size_t from = svg.find("<g id=\"" + std::string(id) + "\"");
  const std::string group = svg.substr(from, svg.find("</g>", from) - from);
  std::vector<std::string> found;
  std::string start(1, '<');
  start.append(tag).append(1, ' ');
  for (size_t at = group.find(start); at != std::string::npos; at = group.find(start, at + 1)) {
    found.push_back(group.substr(at, group.find('>', at) - at + 1));
  }
  return found;
}

// The text of the element with this id.
std::string text_of_id(const std::string& svg, std::string_view id) {
  const size_t at = svg.find("id=\"" + std::string(id) + "\"");
  if (at == std::string::npos) return "(none)";
  const size_t from = svg.find('>', at) + 1;
  return svg.substr(from, svg.find('<', from) - from);
}

bool inside_frame(const std::pair<double, double>& p) {
  return p.first >= kLeft && p.first <= kRight && p.second >= kTop && p.second <= kBottom;
}

TEST(ComparePicture, ThreeCriteriaOneCurveEach) {
  const std::vector<EnvelopeCurve> curves = {example_envelope("ms.txt", MAXIMUM_STRESS),
                                             example_envelope("th.txt", TSAI_HILL),
                                             example_envelope("tw.txt", TSAI_WU)};
  const std::string svg = draw_envelopes(curves, {});
  EXPECT_EQ(testing::xml_problem(svg), "");

  const auto paths = elements_of_class(svg, "path", "envelope-curve");
  ASSERT_EQ(paths.size(), 3u);
  std::set<std::string> colours, dashes;
  double least_x = kRight, most_x = kLeft, least_y = kBottom, most_y = kTop;
  for (const auto& path : paths) {
    const std::string d = attribute(path, "d");
    const auto points = path_points(d);
    EXPECT_EQ(points.size(), 2001u);
    EXPECT_EQ(d.back(), 'Z');  // closed
    for (const auto& p : points) {
      ASSERT_TRUE(inside_frame(p)) << p.first << " " << p.second;
      least_x = std::min(least_x, p.first);
      most_x = std::max(most_x, p.first);
      least_y = std::min(least_y, p.second);
      most_y = std::max(most_y, p.second);
    }
    colours.insert(attribute(path, "stroke"));
    dashes.insert(attribute(path, "stroke-dasharray"));
  }
  // Told apart by colour and, in grey, by dash pattern.
  EXPECT_EQ(colours.size(), 3u);
  EXPECT_EQ(dashes.size(), 3u);
  // The ranges fit the curves together: each side of the frame is near one.
  EXPECT_LT(least_x - kLeft, 40);
  EXPECT_LT(kRight - most_x, 70);  // room for the axis name at the positive end
  EXPECT_LT(least_y - kTop, 60);
  EXPECT_LT(kBottom - most_y, 40);

  EXPECT_EQ(texts_of_class(svg, "legend-entry"),
            (std::vector<std::string>{"Maximum stress", "Tsai-Hill", "Tsai-Wu"}));
  EXPECT_TRUE(texts_of_class(svg, "legend-file").empty());
  // Each axis named by its own resultant.
  EXPECT_EQ(text_of_id(svg, "x-label"), "Nxx");
  EXPECT_EQ(text_of_id(svg, "y-label"), "Nyy");
  // Each legend entry's line sample is drawn as the curve it names.
  const auto samples = tags_in_group(svg, "legend", "line");
  ASSERT_EQ(samples.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(attribute(samples[i], "stroke"), attribute(paths[i], "stroke")) << i;
    EXPECT_EQ(attribute(samples[i], "stroke-dasharray"), attribute(paths[i], "stroke-dasharray"))
        << i;
  }
  // No ply markers and no measured points.
  EXPECT_EQ(svg.find("class=\"ply-"), std::string::npos);
  EXPECT_EQ(svg.find("Failing ply"), std::string::npos);
  EXPECT_TRUE(elements_of_class(svg, "path", "measured-points").empty());
  // The origin in view: the axes cross inside the frame.
  const size_t axes = svg.find("<g id=\"axes\"");
  ASSERT_NE(axes, std::string::npos);
  const size_t horizontal = svg.find("<line", axes), vertical = svg.find("<line", horizontal + 1);
  const double oy = std::stod(attribute(svg.substr(horizontal, vertical - horizontal), "y1"));
  const double ox =
      std::stod(attribute(svg.substr(vertical, svg.find('>', vertical) - vertical), "x1"));
  EXPECT_TRUE(inside_frame({ox, oy})) << ox << " " << oy;
  // The same conditions for every file: written once.
  EXPECT_EQ(texts_in_group(svg, "caption"),
            (std::vector<std::string>{
                "TEMPERATURA A LA CUAL EL LAMINADO ESTA LIBRE DE TENSIONES = 120.0 GRADOS",
                "TEMPERATURA DE SERVICIO = 21.0 GRADOS", "VARIACION DE TEMPERATURA = -99.0 GRADOS",
                "VARIACION DEL CONTENIDO DE HUMEDAD = 0.50%"}));
}

TEST(ComparePicture, CurvesOfOneCriterionAreNamedByFile) {
  const std::vector<EnvelopeCurve> curves = {example_envelope("wet.txt", TSAI_WU),
                                             example_envelope("ms.txt", MAXIMUM_STRESS),
                                             example_envelope("dry.txt", TSAI_WU, 0.0f)};
  const std::string svg = draw_envelopes(curves, {});
  EXPECT_EQ(testing::xml_problem(svg), "");
  EXPECT_EQ(texts_of_class(svg, "legend-entry"),
            (std::vector<std::string>{"Tsai-Wu", "Maximum stress", "Tsai-Wu"}));
  EXPECT_EQ(texts_of_class(svg, "legend-file"), (std::vector<std::string>{"wet.txt", "dry.txt"}));
  // The moisture differs: its line once per curve, after a sample of the
  // curve's line; the others once.
  EXPECT_EQ(texts_in_group(svg, "caption"),
            (std::vector<std::string>{
                "TEMPERATURA A LA CUAL EL LAMINADO ESTA LIBRE DE TENSIONES = 120.0 GRADOS",
                "TEMPERATURA DE SERVICIO = 21.0 GRADOS", "VARIACION DE TEMPERATURA = -99.0 GRADOS",
                "VARIACION DEL CONTENIDO DE HUMEDAD = 0.50%",
                "VARIACION DEL CONTENIDO DE HUMEDAD = 0.50%",
                "VARIACION DEL CONTENIDO DE HUMEDAD = 0.00%"}));
  const std::string caption = svg.substr(svg.find("<g id=\"caption\""));
  const auto curve_paths = elements_of_class(svg, "path", "envelope-curve");
  size_t at = 0;
  for (size_t i = 0; i < 3; ++i) {
    at = caption.find("<line", at + 1);
    ASSERT_NE(at, std::string::npos);
    const std::string sample = caption.substr(at, caption.find('>', at) - at);
    EXPECT_EQ(attribute(sample, "stroke"), attribute(curve_paths[i], "stroke"));
    EXPECT_EQ(attribute(sample, "stroke-dasharray"), attribute(curve_paths[i], "stroke-dasharray"));
  }
  EXPECT_EQ(caption.find("<line", at + 1), std::string::npos);
}

TEST(ComparePicture, MeasuredPointsOverTheCurves) {
  const std::vector<EnvelopeCurve> one = {example_envelope("tw.txt", TSAI_WU)};
  // A point far outside the envelope widens the ranges.
  const MeasuredPoints tests{"tests.csv", {{300, 0}, {-500, -300}, {0, 330}, {-3000, 900}}};
  std::string svg = draw_envelopes(one, {tests});
  EXPECT_EQ(testing::xml_problem(svg), "");
  auto markers = elements_of_class(svg, "path", "measured-points");
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(testing::marker_count(attribute(markers[0], "d")), 4u);
  for (const auto& p : path_points(attribute(markers[0], "d"))) {
    EXPECT_TRUE(inside_frame(p)) << p.first << " " << p.second;
  }
  for (const auto& p :
       path_points(attribute(elements_of_class(svg, "path", "envelope-curve")[0], "d"))) {
    ASSERT_TRUE(inside_frame(p));
  }
  EXPECT_EQ(texts_of_class(svg, "legend-entry"), (std::vector<std::string>{"Tsai-Wu", "measured"}));
  // Dark markers, unlike any curve's colour.
  EXPECT_NE(svg.find("<g id=\"measured\" fill=\"#111111\""), std::string::npos);

  // Several files: a shape each, named by file; a long name without its
  // folders so that it stays inside the picture.
  const std::string long_name = "results/of/the/biaxial/campaign/of/2024/lab-b.csv";
  svg = draw_envelopes(one, {tests, {long_name, {{100, 100}, {200, 50}}}});
  EXPECT_EQ(testing::xml_problem(svg), "");
  markers = elements_of_class(svg, "path", "measured-points");
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(testing::marker_count(attribute(markers[1], "d")), 2u);
  EXPECT_NE(attribute(markers[0], "d").find('a'), std::string::npos);  // circles
  EXPECT_EQ(attribute(markers[1], "d").find('a'), std::string::npos);  // squares
  // The legend's marker of each file has the shape of that file's points.
  const auto legend_markers = tags_in_group(svg, "legend", "path");
  ASSERT_EQ(legend_markers.size(), 2u);
  for (size_t f = 0; f < 2; ++f) {
    const auto sample = testing::markers_of(attribute(legend_markers[f], "d"), 4.2);
    ASSERT_EQ(sample.size(), 1u);
    ASSERT_TRUE(sample[0].shape.has_value());
    for (const auto& point : testing::markers_of(attribute(markers[f], "d"), 4.2)) {
      EXPECT_EQ(point.shape, sample[0].shape) << f;
    }
  }
  const auto entries = texts_of_class(svg, "legend-entry");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1], "tests.csv");
  EXPECT_EQ(entries[2], ".../lab-b.csv");
  const auto legend = elements_of_class(svg, "text", "legend-entry");
  for (size_t k = 0; k < legend.size(); ++k) {
    double right = std::stod(attribute(legend[k], "x")) + label_width(entries[k], 12);
    EXPECT_LE(right, 800) << entries[k];
  }
}

}  // namespace
}  // namespace quarven::pictures
