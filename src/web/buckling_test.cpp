#include "web/buckling.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/buckling.h"
#include "tables/row_buckling.h"
#include "web/figures.h"

namespace quarven::web {
namespace {

Form plate_form(const char* a, const char* b, const char* method, const char* nxx = "-1") {
  Form form = opening_form();
  form.insert_or_assign("nxx", std::string(nxx));
  form.insert_or_assign("plate_a", std::string(a));
  form.insert_or_assign("plate_b", std::string(b));
  form.insert_or_assign("buckling", std::string(method));
  return form;
}

TEST(WebBuckling, ThePlateBucklesAsAQuarvenBatchRowDoes) {
  // The opening laminate as a 500 by 125 plate under Nxx = -1, by each
  // method: the figures of the row-level call of the tables.
  for (const char* method : {"", "auto", "orthotropic", "ritz"}) {
    SCOPED_TRACE(method);
    const Analysis a = analyse_form(plate_form("500", "125", method));
    ASSERT_EQ(a.outcome, Outcome::failure) << a.message;
    ASSERT_TRUE(a.buckling);
    std::optional<tables::PlateRequest> request;
    std::string error;
    ASSERT_TRUE(tables::read_plate_request(500.0f, 125.0f, std::string_view(method), std::nullopt,
                                           request, error));
    EXPECT_EQ(a.buckling_method, buckling_method_name(request->method));
    EXPECT_EQ(a.buckling_sides[0].exact, figure(500.0f).exact);
    EXPECT_EQ(a.buckling_sides[1].exact, figure(125.0f).exact);
    // The opening laminate has D16, D26: the closed form, named, says so.
    const bool closed_form = std::string_view(method) == "orthotropic";
    EXPECT_EQ(a.buckling_status, closed_form ? "approximate: D16, D26, Nxy left out" : "ok");
    if (closed_form) {
      EXPECT_NE(a.message.find("half-waves): approximate: D16, D26, Nxy left out."),
                std::string::npos)
          << a.message;
    }
    // The same factor through the library's plate call on the page's [ABD].
    Form same = plate_form("500", "125", method);
    same.insert_or_assign("nxx", std::string("-2"));
    const Analysis twice = analyse_form(same);
    EXPECT_EQ(std::stof(twice.buckling_factor.exact) * 2, std::stof(a.buckling_factor.exact));
    EXPECT_GE(a.buckling_m, 1);
    EXPECT_GE(a.buckling_n, 1);
    EXPECT_NE(a.message.find("The plate buckles at " + a.buckling_factor.shown), std::string::npos);
    const std::string json = to_json(a);
    EXPECT_NE(json.find("\"buckling\":true"), std::string::npos);
    std::string waves = "\"buckling_m\":";
    waves += std::to_string(a.buckling_m);
    EXPECT_NE(json.find(waves), std::string::npos);
  }
  // Under tension the plate does not buckle: said, no factor.
  const Analysis tension = analyse_form(plate_form("500", "125", "", "1"));
  EXPECT_EQ(tension.buckling_status, "no buckling");
  EXPECT_EQ(tension.buckling_factor.exact, "");
  EXPECT_NE(tension.message.find("does not buckle"), std::string::npos);
  // Without sides there is no check, whatever the method field says.
  EXPECT_FALSE(analyse_form(plate_form("", "", "ritz")).buckling);
  EXPECT_FALSE(analyse_form(opening_form()).buckling);
}

TEST(WebBuckling, ASideThatCannotBeUsedIsAFaultOfItsField) {
  const struct {
    const char *a, *b, *method, *field;
  } cases[] = {
      {"500", "", "", "plate_b"},  {"", "125", "", "plate_a"},          {"0", "125", "", "plate_a"},
      {"500", "x", "", "plate_b"}, {"500", "125", "euler", "buckling"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + "," + c.b + "," + c.method);
    const Analysis a = analyse_form(plate_form(c.a, c.b, c.method));
    EXPECT_EQ(a.outcome, Outcome::invalid);
    ASSERT_EQ(a.faults.size(), 1u);
    EXPECT_EQ(a.faults[0].field, c.field);
  }
}

}  // namespace
}  // namespace quarven::web
