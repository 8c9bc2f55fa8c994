/*
 * Checks how `read_plate_request` reads the plate columns, case by case, and that a table row with
 * plate columns gets buckling fields matching a direct `plate_buckling` of the same laminate. The
 * error texts and statuses are compared word for word.
 */
#include "tables/row_buckling.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "support/laminate_fixture.h"
#include "tables/row_analysis.h"

namespace quarven::tables {
namespace {

TEST(RowBuckling, PlateColumnsOfARow) {
  const std::optional<float> none;
  // In each case an empty `error` means the row is usable, and tolerance_as is the tolerance the
  // request should hold, which is the default unless the case gives one.
  const struct {
    std::optional<float> a, b;
    std::optional<std::string_view> method;
    bool asks;
    BucklingMethod as = BucklingMethod::automatic;
    const char* error = "";
    std::optional<float> tolerance = std::nullopt;
    float tolerance_as = DEFAULT_BUCKLING_TOLERANCE;
  } cases[] = {
      {none, none, std::nullopt, false},
      {none, none, "  ", false},
      {500.0f, 125.0f, std::nullopt, true},
      {500.0f, 125.0f, " Ritz ", true, BucklingMethod::ritz},
      {500.0f, 125.0f, "orthotropic", true, BucklingMethod::orthotropic},
      {500.0f, 125.0f, "AUTO", true, BucklingMethod::automatic, "", 0.01f, 0.01f},
      {500.0f, none, "", false, {}, "plate_b: missing (plate_a is given)"},
      {none, 125.0f, "", false, {}, "plate_a: missing (plate_b is given)"},
      {0.0f, 125.0f, "", false, {}, "plate_a: not a positive length"},
      {500.0f, -1.0f, "", false, {}, "plate_b: not a positive length"},
      {none, none, "ritz", false, {}, "buckling: no plate (plate_a and plate_b empty)"},
      {none,
       none,
       "",
       false,
       {},
       "buckling_tolerance: no plate (plate_a and plate_b empty)",
       0.01f},
      {1.0f, 1.0f, " euler ", false, {}, "buckling: 'euler' is not auto, ritz or orthotropic"},
      {1.0f, 1.0f, "", false, {}, "buckling_tolerance: not from 1e-6 to below 1", 0.0f},
      {1.0f, 1.0f, "", false, {}, "buckling_tolerance: not from 1e-6 to below 1", 1.0f},
  };
  for (const auto& c : cases) {
    // The trace shows the expected error, so a failing case can be picked out; usable cases trace
    // an empty text.
    SCOPED_TRACE(c.error);
    std::optional<PlateRequest> request;
    std::string error;
    const bool usable = read_plate_request(c.a, c.b, c.method, c.tolerance, request, error);
    EXPECT_EQ(error, c.error);
    // Every failure sets an error and every success leaves it empty, so the return value always
    // equals an empty error.
    EXPECT_EQ(usable, error.empty());
    // ASSERT first, since the checks below dereference the request, and `*c.a`, `*c.b` exist only
    // in the cases that ask.
    ASSERT_EQ(request.has_value(), c.asks);
    if (request) {
      EXPECT_EQ(request->plate.a, *c.a);
      EXPECT_EQ(request->plate.b, *c.b);
      EXPECT_EQ(request->method, c.as);
      EXPECT_EQ(request->tolerance, c.tolerance_as);
    }
  }
}

TEST(RowBuckling, ResultFieldsAndAnalysedRows) {
  MaterialSet set;
  set.count = 1;
  set.materials(1) = testing::carbon_epoxy();
  set.strengths(1) = testing::carbon_epoxy_strengths();
  TableColumns columns;
  std::string error;
  ASSERT_TRUE(read_header({"layup", "Nxx", "Nyy", "Nxy", "plate_a", "plate_b", "buckling"}, columns,
                          error));
  EXPECT_TRUE(has_plate_columns(columns));
  RowAnalyser analyser(columns, set, "");
  RowResult result;
  std::vector<std::string> texts;
  // Analyses the fields as row 1 into the shared `result` and returns only its six buckling texts.
  const auto fields_of = [&](std::vector<std::string> fields) {
    analyser.analyse(fields, 1, result);
    texts.clear();
    append_buckling_fields(result.values.buckling, kCommaCsv, texts);
    return texts;
  };
  // The laminate's own [D], as the library's assembly gives it.
  testing::LaminateBuilder builder;
  // A [45/-45]s laminate; `prepare_laminate` is called before its `abd` is read as the reference
  // stiffness.
  builder.plies(builder.material(testing::carbon_epoxy()), {45, -45}).mirrored();
  auto p = builder.build();
  prepare_laminate(*p);
  // The reference: a 200 by 200 plate under Nxx = -1, compression alone, solved by Ritz.
  const Buckling ritz =
      plate_buckling(bending_stiffness(p->abd), {200, 200}, {-1, 0, 0}, {BucklingMethod::ritz});
  ASSERT_EQ(ritz.status, BucklingStatus::ok);
  // One half-wave each way and status "ok"; the factor and the change are compared as the CSV
  // texts the row writes.
  EXPECT_EQ(fields_of({"[45/-45]s", "-1", "", "", "200", "200", "ritz"}),
            (std::vector<std::string>{csv_number_text(ritz.factor, kCommaCsv), "1", "1", "ok",
                                      std::to_string(ritz.terms),
                                      csv_number_text(ritz.change, kCommaCsv)}));
  // Exact float equality: the row's path yields the same factor bit for bit.
  EXPECT_EQ(result.values.buckling.result.factor, ritz.factor);
  // The closed form named where it is not exact says so, without terms.
  const Buckling closed = plate_buckling(bending_stiffness(p->abd), {200, 200}, {-1, 0, 0},
                                         {BucklingMethod::orthotropic});
  // On ±45 plies, D16 and D26 are not zero, so the closed form is only approximate: it gives a
  // factor and half-waves but no terms or change.
  EXPECT_EQ(fields_of({"[45/-45]s", "-1", "", "", "200", "200", "orthotropic"}),
            (std::vector<std::string>{csv_number_text(closed.factor, kCommaCsv), "1", "1",
                                      "approximate: D16, D26, Nxy left out", "", ""}));
  // Shear alone buckles the plate by default; the closed form cannot say.
  EXPECT_EQ(fields_of({"[45/-45]s", "", "", "1", "200", "200", ""})[3], "ok");
  // Nxy alone: Ritz by default gives "ok", while the closed form is not computed and leaves the
  // factor and half-waves empty, yet the row does not fail.
  EXPECT_EQ(fields_of({"[45/-45]s", "", "", "1", "200", "200", "orthotropic"}),
            (std::vector<std::string>{"", "", "", "not computed: the closed form leaves Nxy out",
                                      "", ""}));
  // Tension: the strength analysis goes on, the plate does not buckle.
  EXPECT_EQ(fields_of({"[45/-45]s", "1", "", "", "200", "200", ""}),
            (std::vector<std::string>{"", "", "", "no buckling", "", ""}));
  EXPECT_EQ(row_status_text(result.values), "ok");
  // No plate: nothing asked, nothing said.
  EXPECT_EQ(fields_of({"[45/-45]s", "-1", "", "", "", "", ""}), (std::vector<std::string>(6, "")));
  // A row whose plate cannot be used is an error, its buckling columns empty.
  EXPECT_EQ(fields_of({"[45/-45]s", "-1", "", "", "200", "", ""}),
            (std::vector<std::string>(6, "")));
  EXPECT_EQ(row_status_text(result.values), "error: plate_b: missing (plate_a is given)");
}

}  // namespace
}  // namespace quarven::tables
