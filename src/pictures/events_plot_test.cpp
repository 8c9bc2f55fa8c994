#include "pictures/events_plot.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/last_ply_failure.h"
#include "pictures/result_files.h"
#include "pictures/svg.h"
#include "records/number_text.h"
#include "support/laminate_fixture.h"
#include "tables/last_ply_row.h"

namespace quarven::pictures {
namespace {

// The events of a [0/90]s under Nxx (maximum stress): two matrix failures,
// two fibre failures, the last a collapse.
std::unique_ptr<LastPlyFailure> cross_ply_events() {
  quarven::testing::LaminateBuilder builder;
  const int m = builder.material(quarven::testing::carbon_epoxy(),
                                 quarven::testing::carbon_epoxy_strengths());
  builder.plies(m, {0, 90, 90, 0});
  auto p = builder.build_input();
  p->criterion = MAXIMUM_STRESS;
  p->unit_loads(1) = 1;
  return solve_last_ply_failure(*p);
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(EventsFile, ReadsWhatTheBatchWritesInEitherDialect) {
  auto result = cross_ply_events();
  ASSERT_EQ(result->event_count, 4);
  for (const CsvDialect dialect : {kCommaCsv, kSemicolonCsv}) {
    const std::string text = tables::events_file_text(*result, dialect);
    ASSERT_TRUE(is_events_file(text));
    const EventsFile file = read_events_file(text, "ev.csv");
    ASSERT_EQ(file.states.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
      const PlyFailureEvent& e = result->events[i / 2];
      const EventState& s = file.states[i];
      EXPECT_EQ(s.event, int(i / 2 + 1));
      EXPECT_EQ(s.after, i % 2 == 1);
      EXPECT_EQ(float(s.factor), e.factor);
      EXPECT_EQ(s.ply, e.ply);
      EXPECT_EQ(s.collapse, e.collapse);
      EXPECT_EQ(float(s.strains[0]), s.after ? e.after(1) : e.before(1));
    }
    EXPECT_EQ(file.states[0].mode, "MATRIX");
    EXPECT_EQ(file.states[0].discount, "matrix");
    EXPECT_EQ(file.states[7].mode, "FIBER");
    EXPECT_EQ(file.states[7].discount, "fiber");
  }
}

TEST(EventsPicture, MarksEachEventAndRulesTheFirstAndLastFactors) {
  auto result = cross_ply_events();
  const EventsFile file = read_events_file(tables::events_file_text(*result, kCommaCsv), "ev.csv");
  const std::string svg = draw_events(file, 0);
  EXPECT_EQ(count(svg, "<circle"), 4u);
  for (const char* label : {">2:MATRIX<", ">3:MATRIX<", ">1:FIBER<", ">4:FIBER<"}) {
    EXPECT_EQ(count(svg, label), 1u) << label;
  }
  EXPECT_EQ(count(svg, ">first-ply " + svg_number(result->first_factor()) + "<"), 1u);
  EXPECT_EQ(count(svg, ">last-ply " + svg_number(result->last_factor()) + "<"), 1u);
  // The step line passes through the states before and after each event,
  // up to the collapse.
  const size_t at = svg.find(" points=\"", svg.find("id=\"path\""));
  ASSERT_NE(at, std::string::npos);
  const std::string points = svg.substr(at, svg.find("\" ", at + 18) - at);
  EXPECT_EQ(count(points, ","), 7u);
}

TEST(EventsFile, UnusableFilesNameTheLineAndColumn) {
  const std::string header =
      "event,state,factor,ply,face,mode,discount,collapse,ex,ey,gxy,kx,ky,kxy\n";
  const std::string good = "1,before,2.5,1,1,FIBER,fiber,yes,1e-3,0,0,0,0,0\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {header, "ev.csv: an events file without events"},
      {header + good + "1,after,x,1,1,FIBER,fiber,yes,,,,,,\n",
       "ev.csv: line 3: factor: not a number"},
      {header + "1,during,2.5,1,1,FIBER,fiber,yes,1e-3,0,0,0,0,0\n",
       "ev.csv: line 2: state: not before or after"},
      {header + "1,before,2.5,1,1,FIBER,fiber,yes,,0,0,0,0,0\n",
       "ev.csv: line 2: ex: not a number"},
      {header + "1,before,2.5\n", "ev.csv: line 2: the row has 3 fields, the header 14"},
      {"layup,Nxx\n[0/90]s,1\n", "ev.csv: not an events file of quarven-batch"},
  };
  for (const auto& c : cases) {
    try {
      read_events_file(c.text, "ev.csv");
      ADD_FAILURE() << c.error;
    } catch (const ResultFileError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  // An `after` row of a singular laminate has no strains: it is read, and
  // left out of the line.
  const EventsFile file =
      read_events_file(header + good + "1,after,2.5,1,1,FIBER,fiber,yes,,,,,,\n", "e");
  ASSERT_EQ(file.states.size(), 2u);
  EXPECT_FALSE(file.states[1].known);
  EXPECT_NE(draw_events(file, 0).find("<circle"), std::string::npos);
}

}  // namespace
}  // namespace quarven::pictures
