/*
 * Checks that the page layer gives the same figures, report texts and files as the library called
 * directly on the same problem. Each test builds a form from opening_form or read_form, changes a
 * few fields, runs analyse_form, and compares it with a LaminateProblem from the fixtures solved
 * by solve_given_loads or solve_envelope. The compared fields are the exact texts from figure(),
 * or the whole report written from the solution's state, so a swapped or misread field shows as a
 * mismatch. Other tests cover data files opened into the form and saved back, JSON, form parsing,
 * figure texts and the layup code round trip.
 */
#include "web/page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "analysis/solve.h"
#include "reports/answer_report.h"
#include "reports/envelope_report.h"
#include "support/example_problem.h"
#include "support/laminate_fixture.h"

namespace quarven::web {
namespace {

// Each test copies the page's opening problem and then changes only the fields it is about, so the
// rest stays the known example.
Form example_form() {
  return opening_form();
}

// Writes the console report from the solution's state, which it dereferences. It is used only on
// problems the test expects to fail under load.
std::string answer_of(const LaminateProblem& p) {
  std::ostringstream text;
  write_results_report(text, *solve_given_loads(p).state);
  return text.str();
}

// Same as answer_of but for the envelope file. It is used only where the test expects the envelope
// outcome.
std::string envelope_of(const LaminateProblem& p) {
  std::ostringstream text;
  write_envelope_file(text, *solve_envelope(p).state);
  return text.str();
}

TEST(WebPage, ExampleGivesTheConsoleFiguresAndReport) {
  const Analysis a = analyse_form(example_form());
  ASSERT_EQ(a.outcome, Outcome::failure) << a.message;
  EXPECT_TRUE(a.faults.empty());
  // The shown text has seven significant digits, and the exact text has the digits needed to read
  // back the same float.
  EXPECT_EQ(a.load_factor.shown, "326.6989");
  EXPECT_EQ(a.load_factor.exact, "326.69894");
  EXPECT_EQ(a.critical_ply, 4);
  // Tsai-Wu names no failure mode, so the field stays empty.
  EXPECT_EQ(a.failure_mode, "");
  EXPECT_EQ(a.failure_loads[0].shown, "326.6989");
  // Failure loads are the factor times each unit load: 326.6989 × Nxx = 1 and × Nyy = 0, giving
  // "0".
  EXPECT_EQ(a.failure_loads[1].shown, "0");
  EXPECT_EQ(a.answer_file, answer_of(*fixtures::example_problem(TSAI_WU)));
  EXPECT_TRUE(a.envelope_file.empty());
  EXPECT_NE(a.picture.find("<svg"), std::string::npos);

  // [0/±45/90]s expands to 8 plies (0, 45, -45, 90, then mirrored), so index 2 is the -45 ply.
  // Eight plies of 0.125 make the total of 1.
  ASSERT_EQ(a.plies.size(), 8u);
  EXPECT_EQ(a.plies[2].angle, "-45");
  EXPECT_EQ(a.plies[2].thickness, "0.125");
  EXPECT_EQ(a.total_thickness, "1");
  EXPECT_TRUE(a.symmetric);

  // The stresses at failure are those of the record the report is written from.
  const GivenLoadsSolution s = solve_given_loads(*fixtures::example_problem(TSAI_WU));
  ASSERT_EQ(a.stresses.size(), 8u);
  // The library counts plies, components and faces from 1, and the rows count from 0. Face 1 is
  // the bottom (z(k)) and face 2 the top (z(k+1)).
  for (int k = 1; k <= 8; ++k) {
    const StressRow& row = a.stresses[static_cast<size_t>(k - 1)];
    EXPECT_EQ(row.ply, k);
    EXPECT_EQ(row.z[0].exact, figure(s.state->z(k)).exact);
    EXPECT_EQ(row.z[1].exact, figure(s.state->z(k + 1)).exact);
    for (int c = 1; c <= 3; ++c) {
      for (int face = 1; face <= 2; ++face) {
        EXPECT_EQ(row.stress[static_cast<size_t>(face - 1)][static_cast<size_t>(c - 1)].exact,
                  figure(s.state->ply_stress_12(c, k, face)).exact);
      }
    }
  }
}

// The page takes laminates of up to 400 plies: the example made 50 times
// thicker fails under 50 times the load at the example's factor. Its
// LAMINATE file, which is the console program's, is not written: that
// program reads at most 60 plies.
TEST(WebPage, FourHundredPliesAreAnalysedButNotSavedAsTheConsolesFile) {
  Form form = example_form();
  // Each angle taken 50 times and mirrored gives 400 plies of 0.125 each, a total of 50. With Nxx
  // = 50 the factor is the example's, within 2e-5 relative, since the sums over 400 plies need not
  // round as over 8.
  form["layup"] = "[0_50/45_50/-45_50/90_50]s";
  form["nxx"] = "50";
  const Analysis a = analyse_form(form);
  ASSERT_EQ(a.outcome, Outcome::failure) << a.message;
  EXPECT_EQ(a.plies.size(), 400u);
  EXPECT_EQ(a.stresses.size(), 400u);
  EXPECT_EQ(a.total_thickness, "50");
  EXPECT_NEAR(std::stod(a.load_factor.exact), 326.69894, 326.69894 * 2e-5);
  const FileSaving saved = save_data_file(DataFile::laminate, form);
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.message, "LAMINATE holds at most 60 plies, the console program's limit, not 400");
  // [0/90_29]s expands to 2 × 30 = 60 plies, exactly the console limit, so this one saves.
  form["layup"] = "[0/90_29]s";
  EXPECT_TRUE(save_data_file(DataFile::laminate, form).ok);
  // [0/90_201]s expands to 2 × 202 = 404 plies, over the page's 400, so the form is refused with a
  // single fault.
  form["layup"] = "[0/90_201]s";
  const Analysis refused = analyse_form(form);
  EXPECT_EQ(refused.outcome, Outcome::invalid);
  ASSERT_EQ(refused.faults.size(), 1u);
  EXPECT_EQ(refused.faults[0].message, "404 plies, at most 400");
}

TEST(WebPage, EnvelopeUnderMaximumStressGivesTheConsoleFile) {
  Form form = example_form();
  form["analysis"] = "envelope";
  form["criterion"] = "1";
  form["first"] = "1";
  form["second"] = "2";
  form["nxx"] = "0";  // unit loads do not matter to an envelope
  const Analysis a = analyse_form(form);
  ASSERT_EQ(a.outcome, Outcome::envelope) << a.message;
  // The fixture's Nxx is zeroed to match the form. The envelope file is then compared text for
  // text.
  auto p = fixtures::example_problem(MAXIMUM_STRESS);
  p->unit_loads(1) = 0;
  EXPECT_EQ(a.envelope_file, envelope_of(*p));
  const EnvelopeSolution s = solve_envelope(*p);
  // axis_factors holds first_plus, first_minus, second_plus, second_minus in that order, so index
  // 3 is second_minus.
  EXPECT_EQ(a.axis_factors[0].exact, figure(s.first_plus).exact);
  EXPECT_EQ(a.axis_factors[3].exact, figure(s.second_minus).exact);
  EXPECT_EQ(a.first_label, "Nxx");
  EXPECT_EQ(a.second_label, "Nyy");
  EXPECT_TRUE(a.answer_file.empty());
  EXPECT_NE(a.picture.find("</svg>"), std::string::npos);
}

// The text of the picture's element `id`.
std::string element_text(const std::string& svg, const std::string& id) {
  // Takes the text between the '>' after the id attribute and the next '<'. A missing id returns a
  // text naming it, so the test fails with a readable value.
  const size_t at = svg.find("id=\"" + id + "\"");
  if (at == std::string::npos) return "(no " + id + ")";
  const size_t from = svg.find('>', at) + 1;
  return svg.substr(from, svg.find('<', from) - from);
}

// Each axis of an envelope keeps its own resultant's name, whichever comes
// first: in the analysis and its JSON, its message and the picture's axes.
TEST(WebPage, EnvelopeNamesEachAxisByItsOwnResultant) {
  // Pairs come in both orders (3-5 and 5-3) and mix forces with moments, so labels taken in sorted
  // or fixed order would not pass.
  const struct {
    const char *first, *second, *x, *y;
  } planes[] = {{"3", "5", "Nxy", "Myy"},
                {"5", "3", "Myy", "Nxy"},
                {"1", "6", "Nxx", "Mxy"},
                {"4", "2", "Mxx", "Nyy"}};
  for (const auto& plane : planes) {
    SCOPED_TRACE(std::string(plane.x) + "-" + plane.y);
    Form form = example_form();
    form["analysis"] = "envelope";
    form["first"] = plane.first;
    form["second"] = plane.second;
    const Analysis a = analyse_form(form);
    ASSERT_EQ(a.outcome, Outcome::envelope) << a.message;
    EXPECT_EQ(a.first_label, plane.x);
    EXPECT_EQ(a.second_label, plane.y);
    EXPECT_EQ(a.message, std::string("The first-ply failure envelope in the ") + plane.x + "-" +
                             plane.y + " plane, 2001 points.");
    EXPECT_NE(to_json(a).find(std::string("\"first_label\":\"") + plane.x +
                              "\",\"second_label\":\"" + plane.y + "\""),
              std::string::npos);
    EXPECT_EQ(element_text(a.picture, "x-label"), plane.x);
    EXPECT_EQ(element_text(a.picture, "y-label"), plane.y);
  }
}

TEST(WebPage, MaximumStressNamesTheModeAndAnUnmirroredLaminateIsNotSymmetric) {
  Form form = example_form();
  form["criterion"] = "1";
  form["layup"] = "0/45/-45/90";
  const Analysis a = analyse_form(form);
  ASSERT_EQ(a.outcome, Outcome::failure) << a.message;
  EXPECT_FALSE(a.symmetric);
  auto p = fixtures::example_problem(MAXIMUM_STRESS);
  // The first four plies of the example fixture are 0/45/-45/90, and 'N' stops their mirroring,
  // giving the form's unmirrored layup.
  p->ply_count = 4;
  p->symmetric = 'N';
  const GivenLoadsSolution s = solve_given_loads(*p);
  EXPECT_EQ(a.failure_mode,
            std::string(FAILURE_MODE_TEXTS[s.failure_mode]).substr(0, a.failure_mode.size()));
  EXPECT_FALSE(a.failure_mode.empty());
  EXPECT_EQ(a.answer_file, answer_of(*p));
}

TEST(WebPage, ResidualFailureAndABentPly) {
  Form hot = example_form();
  // An extreme cooling makes the residual stresses alone fail a ply, so there is no factor, no
  // report file and no picture.
  hot["service"] = "-2000";  // cooled so far that the matrix cracks unloaded
  const Analysis cracked = analyse_form(hot);
  EXPECT_EQ(cracked.outcome, Outcome::fails_without_load);
  EXPECT_TRUE(cracked.answer_file.empty());
  EXPECT_TRUE(cracked.picture.empty());

  Form shear_free = example_form();
  // Stress-free 21 with a service of 21 and no moisture leaves no residual stress, so only the Mxx
  // bending loads the single 0 ply.
  shear_free["layup"] = "0";
  shear_free["nxx"] = "0";
  shear_free["mxx"] = "1";
  shear_free["stress_free"] = "21";
  shear_free["moisture"] = "0";
  shear_free["criterion"] = "1";
  // A single ply bent by Mxx: its fibres break at a face, the report as
  // the library writes it for the same problem.
  const Analysis bent = analyse_form(shear_free);
  EXPECT_EQ(bent.outcome, Outcome::failure) << bent.message;
  EXPECT_EQ(bent.failure_mode, "FIBER");
  // The fixture is cut to one ply, loaded by Mxx alone, with the same temperatures and moisture as
  // the form.
  auto p = fixtures::example_problem(MAXIMUM_STRESS);
  p->ply_count = 1;
  p->symmetric = 'N';
  p->unit_loads(1) = 0;
  p->unit_loads(4) = 1;
  p->stress_free_temperature = 21;
  p->delta_moisture = 0;
  EXPECT_EQ(bent.answer_file, answer_of(*p));
  EXPECT_EQ(bent.load_factor.exact, figure(solve_given_loads(*p).load_factor).exact);
}

// A problem in which every field holds its own value: two materials whose
// nine properties all differ, an unmirrored laminate of both, six unit
// loads of different sizes and signs, two temperatures and a moisture
// change. Any field read into another's place changes the report.
Form distinct_form() {
  // Five unmirrored plies alternate the two materials (":2" picks material 2), and the envelope
  // pair 3, 5 is Nxy-Myy.
  return read_form(
      "materials=2\n"
      "e11_1=140000\ne22_1=9000\nnu12_1=0.31\ng12_1=5200\n"
      "alpha11_1=-0.3E-6\nalpha22_1=28E-6\nbeta11_1=0.0004\nbeta22_1=0.0052\nthickness_1=0.14\n"
      "sig11t_1=2100\nsig11c_1=1300\nsig22t_1=55\nsig22c_1=190\nsig12_1=85\n"
      "e11_2=39000\ne22_2=8100\nnu12_2=0.26\ng12_2=4100\n"
      "alpha11_2=8.6E-6\nalpha22_2=21E-6\nbeta11_2=0.0002\nbeta22_2=0.0061\nthickness_2=0.2\n"
      "sig11t_2=1050\nsig11c_2=610\nsig22t_2=31\nsig22c_2=118\nsig12_2=72\n"
      "layup=0/30:2/-45/75:2/90\n"
      "analysis=loads\nnxx=1\nnyy=-0.4\nnxy=0.25\nmxx=0.06\nmyy=-0.03\nmxy=0.015\n"
      "first=3\nsecond=5\nstress_free=130\nservice=-10\nmoisture=0.7\ncriterion=3\n");
}

// The same problem filled in directly, as a program using the library would.
std::unique_ptr<LaminateProblem> distinct_problem(int criterion) {
  // builder.material returns the number used for the plies. The plies are added in the form's
  // order with symmetric 'N', since the five plies do not mirror.
  testing::LaminateBuilder builder;
  const int carbon = builder.material(
      {140000.0f, 9000.0f, 0.31f, 5200.0f, -0.3E-6f, 28E-6f, 0.0004f, 0.0052f, 0.14f},
      {2100.0f, 1300.0f, 55.0f, 190.0f, 85.0f});
  const int glass =
      builder.material({39000.0f, 8100.0f, 0.26f, 4100.0f, 8.6E-6f, 21E-6f, 0.0002f, 0.0061f, 0.2f},
                       {1050.0f, 610.0f, 31.0f, 118.0f, 72.0f});
  builder.plies(carbon, {0}).plies(glass, {30}).plies(carbon, {-45}).plies(glass, {75});
  builder.plies(carbon, {90}).temperatures(130.0f, -10.0f).moisture(0.7f);
  auto p = builder.build_input();
  p->criterion = criterion;
  p->symmetric = 'N';
  const float loads[6] = {1.0f, -0.4f, 0.25f, 0.06f, -0.03f, 0.015f};
  for (int j = 1; j <= 6; ++j) p->unit_loads(j) = loads[j - 1];
  p->envelope_first = 3;
  p->envelope_second = 5;
  return p;
}

// Only the chosen criterion's parameters are read: the fields of the others
// stay on the form, hidden, whatever they hold.
TEST(WebPage, TheChosenCriterionsParametersReachTheAnalysis) {
  // Under Puck (6) only p_plus and p_minus are read. The out-of-range tsai_wu_f12 and the
  // unreadable eps1t would otherwise be faults, and the outcome would not be failure.
  Form form = distinct_form();
  form["criterion"] = "6";
  form["p_plus"] = "0.3";
  form["p_minus"] = "0.25";
  form["tsai_wu_f12"] = "7";
  form["eps1t"] = "x";
  const Analysis a = analyse_form(form);
  ASSERT_EQ(a.outcome, Outcome::failure) << a.message;
  auto p = distinct_problem(PUCK);
  p->criterion_parameters.p_plus = 0.3f;
  p->criterion_parameters.p_minus = 0.25f;
  const GivenLoadsSolution s = solve_given_loads(*p);
  EXPECT_EQ(a.load_factor.exact, figure(s.load_factor).exact);
  EXPECT_EQ(a.failure_mode, failure_mode_name(s.failure_mode));
  // The Puck result must differ from distinct_form's own Tsai-Wu result, or the comparison above
  // could hold without the criterion being read.
  EXPECT_NE(a.load_factor.exact, analyse_form(distinct_form()).load_factor.exact);

  // p_minus must be above zero, so 0 is marked.
  form["p_minus"] = "0";
  const Analysis bad = analyse_form(form);
  ASSERT_EQ(bad.faults.size(), 1u);
  EXPECT_EQ(bad.faults[0].field, "p_minus");
  EXPECT_EQ(bad.faults[0].message, "not above 0");

  // An empty p_minus keeps its default, so under Hashin (5) the only fault is the negative
  // transverse shear strength. at(0) throws rather than reading past an empty list.
  form["p_minus"] = "";  // the default
  form["criterion"] = "5";
  form["transverse_shear_strength"] = "-1";
  EXPECT_EQ(analyse_form(form).faults.at(0).message, "not a positive number");
}

TEST(WebPage, EveryFieldReachesTheAnalysisAsItself) {
  // Every criterion is run on the distinct problem, and the whole report is compared, so any field
  // read into another's place changes some line.
  for (int criterion = MAXIMUM_STRESS; criterion <= CRITERION_COUNT; ++criterion) {
    SCOPED_TRACE(criterion);
    Form form = distinct_form();
    form["criterion"] = std::to_string(criterion);
    const Analysis a = analyse_form(form);
    ASSERT_EQ(a.outcome, Outcome::failure) << a.message;
    const auto p = distinct_problem(criterion);
    const GivenLoadsSolution s = solve_given_loads(*p);
    EXPECT_EQ(a.answer_file, answer_of(*p));
    EXPECT_EQ(a.load_factor.exact, figure(s.load_factor).exact);
    EXPECT_EQ(a.critical_ply, s.critical_ply);
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(a.failure_loads[static_cast<size_t>(j - 1)].exact, figure(s.failure_loads(j)).exact)
          << j;
    }
  }
  // The envelope of a plane whose four axis factors all differ, each in its place.
  Form form = distinct_form();
  form["analysis"] = "envelope";
  const Analysis e = analyse_form(form);
  ASSERT_EQ(e.outcome, Outcome::envelope) << e.message;
  const auto p = distinct_problem(TSAI_WU);
  const EnvelopeSolution s = solve_envelope(*p);
  EXPECT_EQ(e.envelope_file, envelope_of(*p));
  const float expected[4] = {s.first_plus, s.first_minus, s.second_plus, s.second_minus};
  // The set checks that the four axis factors all differ, since two equal factors could be swapped
  // without the comparison above noticing.
  std::set<std::string> apart;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(e.axis_factors[i].exact, figure(expected[i]).exact) << i;
    apart.insert(e.axis_factors[i].exact);
  }
  EXPECT_EQ(apart.size(), 4u);
  EXPECT_EQ(e.first_label, "Nxy");
  EXPECT_EQ(e.second_label, "Myy");
}

// Each strength of each material governs one case: a single ply under
// maximum stress, loaded along or across its fibres, in tension,
// compression or shear, with no temperature or moisture change.
TEST(WebPage, EachStrengthGovernsItsOwnFailure) {
  // Ten cases are five strengths for each of the two materials. The layup "0:2" is the same single
  // 0 ply made of material 2.
  const struct {
    const char* layup;
    const char* load;
    float value;
    const char* mode;
  } cases[] = {
      {"0", "nxx", 1, "FIBER"},    {"0", "nxx", -1, "FIBER"},   {"0", "nyy", 1, "MATRIX"},
      {"0", "nyy", -1, "MATRIX"},  {"0", "nxy", 1, "SHEAR"},    {"0:2", "nxx", 1, "FIBER"},
      {"0:2", "nxx", -1, "FIBER"}, {"0:2", "nyy", 1, "MATRIX"}, {"0:2", "nyy", -1, "MATRIX"},
      {"0:2", "nxy", 1, "SHEAR"},
  };
  std::set<std::string> factors;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layup) + " " + c.load + " " + std::to_string(c.value));
    Form form = distinct_form();
    form["layup"] = c.layup;
    form["criterion"] = "1";
    // Setting the service temperature to the stress-free one and the moisture to zero removes
    // residual stress, and all six loads are zeroed before the one case's load is set.
    form["service"] = form["stress_free"];
    form["moisture"] = "0";
    for (const char* load : {"nxx", "nyy", "nxy", "mxx", "myy", "mxy"})
      form[load] = std::string(1, '0');
    form[c.load] = c.value > 0 ? "1" : "-1";
    const Analysis a = analyse_form(form);
    ASSERT_EQ(a.outcome, Outcome::failure) << a.message;
    auto p = distinct_problem(MAXIMUM_STRESS);
    p->ply_count = 1;
    // "0:2" has ':' at index 1, while for "0" that index holds the terminating null, so the check
    // picks material 1.
    p->plies(1).material = c.layup[1] == ':' ? 2 : 1;
    p->plies(1).angle_deg = 0;
    p->service_temperature = p->stress_free_temperature;
    p->delta_moisture = 0;
    for (int j = 1; j <= 6; ++j) p->unit_loads(j) = 0;
    // Only nxx, nyy and nxy occur in the cases, mapped to unit loads 1, 2 and 3.
    const int j = std::string(c.load) == "nxx" ? 1 : std::string(c.load) == "nyy" ? 2 : 3;
    p->unit_loads(j) = c.value;
    const GivenLoadsSolution s = solve_given_loads(*p);
    EXPECT_EQ(a.load_factor.exact, figure(s.load_factor).exact);
    EXPECT_EQ(a.failure_mode, c.mode);
    factors.insert(a.load_factor.exact);
  }
  // Ten distinct factors show that each case was governed by a different strength value.
  EXPECT_EQ(factors.size(), std::size(cases));  // ten strengths, ten factors
}

// One case: the field changed and its new value, the field expected to be marked, and its message.
struct BadField {
  const char* field;
  const char* value;
  const char* faulty;  // the field marked
  const char* message;
};

TEST(WebPage, EachUnusableFieldIsMarkedWithItsReasonAndNothingIsAnalysed) {
  // Each case changes one field of the opening form, so exactly one fault is expected. "1e39" is
  // above the largest float, and "1 2" fails because the whole text must be one number.
  const BadField cases[] = {
      {"e11_1", "abc", "e11_1", "not a number"},
      {"e11_1", "", "e11_1", "empty: enter a number"},
      {"e11_1", "1e39", "e11_1", "too large for single precision"},
      {"e11_1", "1 2", "e11_1", "not a number"},
      {"e22_1", "0", "e22_1", "must be positive"},
      {"g12_1", "-7170", "g12_1", "must be positive"},
      {"thickness_1", "0", "thickness_1", "must be positive"},
      {"sig12_1", "-68", "sig12_1", "must be positive"},
      {"nu12_1", "nan", "nu12_1", "not a number"},
      {"moisture", "-0.5", "moisture", "must not be negative"},
      {"service", "2,1", "service", "not a number"},
      {"nxx", "0", "nxx", "at least one unit load must differ from zero"},
      {"layup", "[0/90", "layup", "'[' without ']' at character 1"},
      {"layup", "0/90:2", "layup", "material 2 at character 6, but the material table has 1"},
      {"layup", " ", "layup", "empty: enter a stacking sequence such as [0/\u00b145/90]s"},
      {"criterion", "7", "criterion", "choose 1 to 6"},
      {"tsai_wu_f12", "-1", "tsai_wu_f12", "not between -1 and 1 (both excluded)"},
      {"materials", "6", "materials", "choose 1 to 5"},
      {"analysis", "both", "analysis", "choose loads or envelope"},
  };
  for (const BadField& c : cases) {
    Form form = example_form();
    form[c.field] = c.value;
    const Analysis a = analyse_form(form);
    SCOPED_TRACE(std::string(c.field) + "=" + c.value);
    EXPECT_EQ(a.outcome, Outcome::invalid);
    ASSERT_EQ(a.faults.size(), 1u);
    EXPECT_EQ(a.faults[0].field, c.faulty);
    EXPECT_EQ(a.faults[0].message, c.message);
    // With faults, no analysis runs: the message counts the fields, and the files, picture and
    // figures stay empty.
    EXPECT_EQ(a.message, "One field needs attention.");
    EXPECT_TRUE(a.answer_file.empty() && a.envelope_file.empty() && a.picture.empty());
    EXPECT_EQ(a.load_factor.shown, "");
  }

  // The opening form's envelope pair starts with Nxx (1), so setting second to 1 makes both
  // resultants the same.
  Form pair = example_form();
  pair["analysis"] = "envelope";
  pair["second"] = "1";
  const Analysis same = analyse_form(pair);
  ASSERT_EQ(same.faults.size(), 1u);
  EXPECT_EQ(same.faults[0].field, "second");
  EXPECT_EQ(same.faults[0].message, "must differ from the first resultant");
}

TEST(WebPage, PlyTableStandsWhileOtherFieldsAreWrong) {
  Form form = example_form();
  // Two materials are declared but material 2 has no fields, giving 9 + 5 = 14 faults. The ply
  // table is still filled, with material 2's plies lacking a thickness and so no total.
  form["layup"] = "[0/90:2]s";
  form["materials"] = "2";  // material 2 not filled in at all
  const Analysis a = analyse_form(form);
  EXPECT_EQ(a.outcome, Outcome::invalid);
  EXPECT_EQ(a.faults.size(), 14u);  // nine properties and five strengths
  ASSERT_EQ(a.plies.size(), 4u);
  EXPECT_EQ(a.plies[1].material, 2);
  EXPECT_EQ(a.plies[0].thickness, "0.125");
  EXPECT_EQ(a.plies[1].thickness, "");
  EXPECT_EQ(a.total_thickness, "");

  // A ply's thickness is known while another property of its material is not.
  form["materials"] = "1";
  // A bad e11 leaves the thickness readable, so the four plies of 0.125 still total 0.5.
  form["layup"] = "[0/90]s";
  form["e11_1"] = "x";
  const Analysis one = analyse_form(form);
  EXPECT_EQ(one.outcome, Outcome::invalid);
  ASSERT_EQ(one.plies.size(), 4u);
  EXPECT_EQ(one.plies[3].thickness, "0.125");
  EXPECT_EQ(one.total_thickness, "0.5");
}

TEST(WebPage, FiguresShowSevenDigitsBesideTheExactText) {
  // The digits themselves are write_general's (records/general_number.h).
  const float inf = std::numeric_limits<float>::infinity();
  // -0 is shown as "0" while its exact text keeps the sign, and infinities read the same in both.
  const struct {
    float value;
    const char* shown;
    const char* exact;
  } cases[] = {
      {326.69894f, "326.6989", "326.69894"},
      {1.5e-5f, "1.5e-05", "1.5e-05"},
      {-0.0f, "0", "-0"},
      {-inf, "-inf", "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(figure(c.value).shown, c.shown) << c.exact;
    EXPECT_EQ(figure(c.value).exact, c.exact);
  }
}

// The data files of examples/, as the console program writes them.
constexpr std::string_view kProperty =
    "           1\r\n"
    "   181000.0       10300.00      0.2800000       7170.000      0.2000000E-07\r\n"
    "  0.2250000E-04  0.0000000E+00  0.6000000E-02  0.1250000    \r\n";
// Strengths are five per material: sig11t, sig11c, sig22t, sig22c, sig12, as the distinct case
// below checks.
constexpr std::string_view kStrengths =
    "           1\r\n"
    "   1500.000       1500.000       40.00000       246.0000       68.00000    \r\n";
// The first line is S, where an unmirrored laminate saves as N. Then come the ply count and one
// material-and-angle line per ply.
constexpr std::string_view kLaminate =
    "S\r\n           8\r\n"
    "           1  0.0000000E+00\r\n           1   45.00000    \r\n"
    "           1  -45.00000    \r\n           1   90.00000    \r\n"
    "           1   90.00000    \r\n           1  -45.00000    \r\n"
    "           1   45.00000    \r\n           1  0.0000000E+00\r\n";

TEST(WebPage, DataFilesOpenIntoTheFormAndSaveBackByteForByte) {
  const struct {
    DataFile kind;
    std::string_view bytes;
  } files[] = {{DataFile::property, kProperty},
               {DataFile::strengths, kStrengths},
               {DataFile::laminate, kLaminate}};
  // FSTRS.DAT and LAMINATE are checked against the form's material count, so the form starts with
  // one material. Each file's fields are merged before the next is opened.
  Form form = read_form("materials=1\n");
  for (const auto& file : files) {
    const FileOpening opened = open_data_file(file.kind, file.bytes, form);
    ASSERT_TRUE(opened.ok) << opened.message;
    for (const auto& [name, value] : opened.fields) form[name] = value;
  }
  // The eight mirrored plies come back as the half list in "[...]s", and 0.2E-07 comes back as its
  // shortest text.
  EXPECT_EQ(form["layup"], "[0/45/-45/90]s");
  EXPECT_EQ(form["alpha11_1"], "2e-08");
  // Saving from the merged form must reproduce each file exactly, including the CRLF line ends and
  // column widths.
  for (const auto& file : files) {
    const FileSaving saved = save_data_file(file.kind, form);
    ASSERT_TRUE(saved.ok) << saved.message;
    EXPECT_EQ(saved.content, file.bytes);
  }
  // Strengths that all differ, each into its own field and back to its place.
  const std::string_view distinct =
      "           1\r\n"
      "   2100.000       1300.000       55.00000       190.0000       85.00000    \r\n";
  const FileOpening strengths = open_data_file(DataFile::strengths, distinct, form);
  ASSERT_TRUE(strengths.ok) << strengths.message;
  EXPECT_EQ(strengths.fields,
            (std::vector<std::pair<std::string, std::string>>{{"sig11t_1", "2100"},
                                                              {"sig11c_1", "1300"},
                                                              {"sig22t_1", "55"},
                                                              {"sig22c_1", "190"},
                                                              {"sig12_1", "85"}}));
  Form distinct_strengths = form;
  for (const auto& [name, value] : strengths.fields) distinct_strengths[name] = value;
  EXPECT_EQ(save_data_file(DataFile::strengths, distinct_strengths).content, distinct);
  // LAMINATE is marked symmetric only when its plies mirror: an even count.
  for (const char* code : {"0/90", "0/90/0", "[0/45]2"}) {
    Form plain = form;
    plain["layup"] = code;
    EXPECT_TRUE(save_data_file(DataFile::laminate, plain).content.starts_with("N\r\n")) << code;
  }
  // What the form holds analyses as the page opens.
  Form opened_example = example_form();
  for (const auto& [name, value] : form) opened_example[name] = value;
  EXPECT_EQ(analyse_form(opened_example).answer_file, analyse_form(example_form()).answer_file);
}

TEST(WebPage, DataFilesThatDoNotFitAreRefusedWithTheReason) {
  const Form one = read_form("materials=1\n");
  const struct {
    DataFile kind;
    std::string bytes;
    const char* message;
  } cases[] = {
      {DataFile::property, "", "PROPERTY does not hold 1 to 5 materials of nine values each"},
      {DataFile::property, "6\n", "PROPERTY does not hold 1 to 5 materials of nine values each"},
      {DataFile::property, "1\n1 2 3\n",
       "PROPERTY does not hold 1 to 5 materials of nine values each"},
      {DataFile::strengths, "2\n1 2 3 4 5\n1 2 3 4 5\n",
       "FSTRS.DAT holds the strengths of 2 materials; the material table has 1"},
      {DataFile::strengths, "1\n1 2 x 4 5\n", "FSTRS.DAT, line 2: a value that cannot be read"},
      {DataFile::laminate, "", "LAMINATE is empty"},
      {DataFile::laminate, "N\n2\n1 0\n2 90\n",
       "LAMINATE holds a ply count outside 1 to 60, or a ply of a material beyond the 1 of the "
       "material table"},
      {DataFile::laminate, "N\n61\n",
       "LAMINATE holds a ply count outside 1 to 60, or a ply of a "
       "material beyond the 1 of the material table"},
      {DataFile::laminate, "N\n2\n1 0\n1 ninety\n",
       "LAMINATE, line 4: a value that cannot be read"},
  };
  for (const auto& c : cases) {
    // A refused file gives no fields at all, so nothing of it reaches the form.
    const FileOpening opened = open_data_file(c.kind, c.bytes, one);
    EXPECT_FALSE(opened.ok) << c.bytes;
    EXPECT_EQ(opened.message, c.message);
    EXPECT_TRUE(opened.fields.empty());
  }
  // A bad e11 blocks only PROPERTY, since the other two files do not hold it.
  Form bad = example_form();
  bad["e11_1"] = "x";
  EXPECT_FALSE(save_data_file(DataFile::property, bad).ok);
  EXPECT_TRUE(save_data_file(DataFile::strengths, bad).ok);  // strengths and laminate stand
  EXPECT_TRUE(save_data_file(DataFile::laminate, bad).ok);
}

// Names match in any case, with a browser's suffix or extension, but "PROP" is not enough and the
// empty name is unknown.
TEST(WebPage, FileKindsFromTheirNames) {
  const struct {
    const char* name;
    DataFile kind;
  } cases[] = {{"PROPERTY", DataFile::property},
               {"property (1)", DataFile::property},
               {"FSTRS.DAT", DataFile::strengths},
               {"fstrs(2).dat", DataFile::strengths},
               {"LAMINATE", DataFile::laminate},
               {"Laminate.txt", DataFile::laminate},
               {"Answer.txt", DataFile::unknown},
               {"PROP", DataFile::unknown},
               {"", DataFile::unknown}};
  for (const auto& c : cases) EXPECT_EQ(data_file_kind(c.name), c.kind) << c.name;
}

TEST(WebPage, LayupCodeOfPliesExpandsToThemAgain) {
  const std::vector<std::vector<LayupPly>> cases = {
      {{1, 0}},
      {{1, 0}, {1, 90}},
      {{1, 0}, {1, 90}, {1, 90}, {1, 0}},
      {{2, 30}, {1, -30}, {1, -30}, {2, 30}},
      {{1, 0}, {1, 90}, {1, 0}},
      {{3, 12.5f}, {1, -0.0001f}, {5, 1e-30f}, {1, -1e10f}},
      {{1, -0.0f}, {1, 0.0f}},
  };
  // The code is parsed back and compared ply by ply. memcmp compares the angle's bits, so -0 and 0
  // must stay apart, and values like 1e-30 must read back as the same float.
  for (const auto& plies : cases) {
    const std::string code = layup_code_of(plies);
    Layup layup;
    LayupError error;
    ASSERT_TRUE(parse_layup_code(code, layup, error)) << code << ": " << error.message;
    ASSERT_EQ(layup.plies.size(), plies.size()) << code;
    for (size_t k = 0; k < plies.size(); ++k) {
      EXPECT_EQ(layup.plies[k].material, plies[k].material) << code;
      EXPECT_EQ(std::memcmp(&layup.plies[k].angle_deg, &plies[k].angle_deg, sizeof(float)), 0)
          << code;
    }
  }
  // An even mirrored list is written as its first half in "[...]s", with material 2 as ":2".
  EXPECT_EQ(layup_code_of({{2, 30}, {1, -30}, {1, -30}, {2, 30}}), "[30:2/-30]s");
}

TEST(WebPage, JsonEscapesEveryTextAndKeepsTheFiguresApart) {
  FileSaving saving;
  saving.ok = true;
  saving.content = std::string("a\"b\\c\r\n\t\x01", 9) + "\u00b1";
  EXPECT_EQ(to_json(saving),
            "{\"ok\":true,\"message\":\"\",\"content\":\"a\\\"b\\\\c\\r\\n\\t\\u0001\u00b1\"}");

  FileOpening opening;
  opening.fields = {{"materials", "1"}, {"e11_1", "181000"}};
  EXPECT_EQ(
      to_json(opening),
      "{\"ok\":false,\"message\":\"\",\"fields\":{\"materials\":\"1\",\"e11_1\":\"181000\"}}");

  // A figure is a nested object of its two texts, and an integer such as critical_ply is written
  // without quotes.
  const std::string analysis = to_json(analyse_form(example_form()));
  EXPECT_NE(analysis.find("\"load_factor\":{\"shown\":\"326.6989\",\"exact\":\"326.69894\"}"),
            std::string::npos);
  EXPECT_NE(analysis.find("\"critical_ply\":4,"), std::string::npos);
}

TEST(WebPage, FormLinesSplitAtTheFirstEqualsSign) {
  // Only the first '=' splits, so "b==2" gives "=2". A line with no '=' is dropped, an empty name
  // is kept, and the last line needs no line end: five fields.
  const Form form = read_form("a=1\r\nb==2\nnot a field\nc=\n=d\nlast=x y");
  EXPECT_EQ(form.at("a"), "1");
  EXPECT_EQ(form.at("b"), "=2");
  EXPECT_EQ(form.at("c"), "");
  EXPECT_EQ(form.at(""), "d");
  EXPECT_EQ(form.at("last"), "x y");
  EXPECT_EQ(form.size(), 5u);
}

TEST(WebPage, PuckInclinationAboveWhatTheStrengthsAllowIsAFault) {
  Form form = opening_form();  // S = 68, Yt = 40
  form["criterion"] = "6";
  // p_plus above S/Yt = 68/40 = 1.7 is a fault, 1.7 itself is taken, and under Tsai-Wu (3) p_plus
  // is not read at all.
  form["p_plus"] = "5";
  const Analysis bad = analyse_form(form);
  ASSERT_EQ(bad.faults.size(), 1u);
  EXPECT_EQ(bad.faults[0].field, "p_plus");
  EXPECT_EQ(bad.faults[0].message, "above S/Yt of material 1 (mode A would fail below Yt)");
  form["p_plus"] = "1.7";  // S/Yt itself
  EXPECT_EQ(analyse_form(form).outcome, Outcome::failure);
  form["p_plus"] = "5";
  form["criterion"] = "3";  // not read under Tsai-Wu
  EXPECT_EQ(analyse_form(form).outcome, Outcome::failure);
}

}  // namespace
}  // namespace quarven::web
