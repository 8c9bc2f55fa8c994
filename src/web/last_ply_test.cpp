/*
 * Checks the page's last-ply check against the library. Events, factors and strains must match
 * solve_last_ply_failure on the example problem, and the picture must equal one drawn from the
 * events file the tables write. A degradation that cannot be used must give one fault of its
 * field. A laminate that fails without load, under some criterion, must give no events.
 */
#include "web/last_ply.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/last_ply_failure.h"
#include "analysis/outcome.h"
#include "pictures/events_plot.h"
#include "support/example_problem.h"
#include "tables/last_ply_row.h"
#include "web/figures.h"

namespace quarven::web {
namespace {

TEST(WebLastPly, TheCheckAddsTheLibrarysEventsAndThePicture) {
  // An empty degradation stands for the library's default, and "1e-3" for an explicit value; the
  // library call below picks the matching one.
  for (const char* d : {"", "1e-3"}) {
    SCOPED_TRACE(d);
    Form form = opening_form();
    EXPECT_EQ(analyse_form(form).events.size(), 0u);  // off as the page opens
    form.insert_or_assign("last_ply", std::string("yes"));
    // Criterion 1 is chosen because the figures are compared with the example problem under
    // MAXIMUM_STRESS.
    form.insert_or_assign("criterion", std::string("1"));
    form.insert_or_assign("degradation", std::string(d));
    const Analysis a = analyse_form(form);
    ASSERT_EQ(a.outcome, Outcome::failure) << a.message;
    ASSERT_TRUE(a.last_ply);
    const auto r = solve_last_ply_failure(*fixtures::example_problem(MAXIMUM_STRESS),
                                          *d ? 1e-3f : DEFAULT_DEGRADATION);
    // Each event gives two rows, before then after, at positions 2i and 2i+1.
    ASSERT_EQ(a.events.size(), 2u * r->event_count);
    EXPECT_EQ(a.last_ply_factor.exact, figure(r->last_factor()).exact);
    for (int i = 0; i < r->event_count; ++i) {
      const EventRow& before = a.events[2 * i];
      const EventRow& after = a.events[2 * i + 1];
      EXPECT_EQ(before.factor.exact, figure(r->events[i].factor).exact);
      EXPECT_EQ(before.ply, r->events[i].ply);
      EXPECT_FALSE(before.after);
      EXPECT_TRUE(after.after);
      EXPECT_EQ(before.mode, failure_mode_name(r->events[i].mode));
      EXPECT_EQ(before.discount, r->events[i].discount == FIBER ? "fiber" : "matrix");
      EXPECT_EQ(before.strains[0].exact, figure(r->events[i].before(1)).exact);
      EXPECT_EQ(after.strains[0].exact, figure(r->events[i].after(1)).exact);
    }
    // The picture draws ex, the component it names, from the residual
    // strains at zero load through each event's states.
    EXPECT_NE(a.events_picture.find("<title>Load factor against ex: "), std::string::npos);
    EXPECT_NE(a.events_picture.find(">ex</text>"), std::string::npos);
    pictures::EventsFile file;
    file.name = "last-ply failure";
    // The states are rebuilt by writing the events file and reading it back, so equal pictures
    // mean add_last_ply built the same states.
    file.states = pictures::read_events_file(tables::events_file_text(*r, kCommaCsv), "e").states;
    EXPECT_EQ(a.events_picture, pictures::draw_events(file, 0));
    // Drawing component 1 gives a different picture, which shows that the page draws component 0.
    EXPECT_NE(a.events_picture, pictures::draw_events(file, 1));
    std::string sentence = "The last ply fails at ";
    sentence += a.last_ply_factor.shown;
    EXPECT_NE(a.message.find(sentence), std::string::npos);
    const std::string json = to_json(a);
    EXPECT_NE(json.find("\"events\":[{\"event\":1,\"state\":\"before\""), std::string::npos);
    EXPECT_NE(json.find("\"discount\":\"matrix\""), std::string::npos);
  }
}

TEST(WebLastPly, ADegradationOutsideZeroToOneIsAFault) {
  // "0" fails the positive range, "2" fails the range of at most 1, and "x" is not a number; each
  // gives exactly one fault.
  for (const char* d : {"0", "2", "x"}) {
    SCOPED_TRACE(d);
    Form form = opening_form();
    form.insert_or_assign("last_ply", std::string("yes"));
    form.insert_or_assign("degradation", std::string(d));
    const Analysis a = analyse_form(form);
    EXPECT_EQ(a.outcome, Outcome::invalid);
    ASSERT_EQ(a.faults.size(), 1u);
    EXPECT_EQ(a.faults[0].field, "degradation");
  }
  // Without the check the field is not read.
  Form form = opening_form();
  form.insert_or_assign("degradation", std::string("x"));
  // With last_ply left "no", the bad degradation is never read, so the opening form still fails as
  // usual.
  EXPECT_EQ(analyse_form(form).outcome, Outcome::failure);
}

TEST(WebLastPly, NoEventsWhereTheLaminateFailsWithoutLoad) {
  // Shear on a cross-ply with a moisture change: Tsai-Hill fails it without
  // load, and then no last-ply analysis starts; under the other criteria the
  // first event is the first-ply failure.
  int without_load = 0;
  for (int criterion = 1; criterion <= CRITERION_COUNT; ++criterion) {
    SCOPED_TRACE(criterion);
    Form form = opening_form();
    const std::pair<const char*, const char*> fields[] = {
        {"layup", "[0/90]s"}, {"nxx", "0"},        {"nxy", "0.5"},     {"stress_free", "0"},
        {"service", "0"},     {"moisture", "1.2"}, {"last_ply", "yes"}};
    for (const auto& [name, value] : fields) form.insert_or_assign(name, std::string(value));
    form.insert_or_assign("criterion", std::to_string(criterion));
    const Analysis a = analyse_form(form);
    ASSERT_NE(a.outcome, Outcome::invalid) << a.message;
    if (a.outcome == Outcome::fails_without_load) {
      ++without_load;
      EXPECT_FALSE(a.last_ply);
      EXPECT_EQ(a.events.size(), 0u);
      continue;
    }
    ASSERT_TRUE(a.last_ply);
    ASSERT_FALSE(a.events.empty());
    // The first event is the first-ply failure, at the page's own load factor.
    EXPECT_EQ(a.events[0].factor.exact, a.load_factor.exact);
  }
  // Exactly one criterion fails this laminate without load.
  EXPECT_EQ(without_load, 1);
}

}  // namespace
}  // namespace quarven::web
