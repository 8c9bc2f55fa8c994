#include "tables/material_files.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "materials/shipped_library.h"
#include "support/working_folder.h"
#include "tables/row_analysis.h"
#include "tables/table_columns.h"

namespace quarven::tables {
namespace {

TableColumns header(const std::vector<std::string>& names) {
  TableColumns columns;
  std::string error;
  EXPECT_TRUE(read_header(names, columns, error)) << error;
  return columns;
}

MaterialLibrary library_of(const std::string& text) {
  MaterialLibrary library;
  std::string error;
  EXPECT_TRUE(read_material_library(text, "test.csv", library, error)) << error;
  return library;
}

// The console's files of materials, written and read back as a run reads them.
MaterialSet console_set(const std::vector<const NamedMaterial*>& materials) {
  std::string property, strengths, notes, error;
  EXPECT_TRUE(console_files_of(materials, property, strengths, notes, error)) << error;
  testing_support::WorkingFolder folder;
  folder.write_file("PROPERTY", property);
  folder.write_file("FSTRS.DAT", strengths);
  MaterialSet set;
  EXPECT_TRUE(read_material_files("PROPERTY", "FSTRS.DAT", set, error)) << error;
  return set;
}

TEST(ConsoleFiles, TheConsolePairThroughALibraryComesBackByteForByte) {
  const std::string property =
      "           2\r\n"
      "   181000.0       10300.00      0.2800000       7170.000      0.2000000E-07\r\n"
      "  0.2250000E-04  0.0000000E+00  0.6000000E-02  0.1250000    \r\n"
      "  0.1850000E+08   1890000.      0.3000000       930000.0     -0.1234567E-05\r\n"
      "  0.0000000E+00  0.1000000E-01  0.0000000E+00  0.5000000E-02\r\n";
  const std::string strengths =
      "           2\r\n"
      "   1500.000       1500.000       40.00000       246.0000       68.00000    \r\n"
      "   148000.0       148000.0       54810.00       54810.00       13950.00    \r\n";
  testing_support::WorkingFolder folder;
  folder.write_file("PROPERTY", property);
  folder.write_file("FSTRS.DAT", strengths);
  MaterialSet set;
  std::string error;
  ASSERT_TRUE(read_material_files("PROPERTY", "FSTRS.DAT", set, error)) << error;
  const std::string text = material_library_text(library_of_console_files(set, UnitSystem::psi_in));
  const MaterialLibrary library = library_of(text);
  ASSERT_EQ(library.materials.size(), 2u);
  EXPECT_EQ(library.materials[1].name, "material-2");
  EXPECT_EQ(library.materials[1].units, UnitSystem::psi_in);
  std::string property_again, strengths_again, notes;
  ASSERT_TRUE(console_files_of({&library.materials[0], &library.materials[1]}, property_again,
                               strengths_again, notes, error))
      << error;
  EXPECT_EQ(property_again, property);
  EXPECT_EQ(strengths_again, strengths);
  EXPECT_EQ(notes, "");
}

TEST(ConsoleFiles, TellsOfDigitsTheFilesCannotHoldAndRefusesWhatTheyCannotBe) {
  const MaterialLibrary library = library_of(
      "name,units,E1,E2,G12,nu12,ply_thickness,Xt,Xc,Yt,Yc,S\n"
      "Fine,MPa mm,171420.55,9080,5290,0.32,0.131,2326.2,1200.1,62.3,199.8,92.3\n"
      "Inch,psi in,18.5e6,1.89e6,0.93e6,0.3,0.005,1,1,1,1,1\n"
      "Thin,MPa mm,138000,11000,5500,0.28,,1500,900,27,200,80\n");
  std::string property, strengths, notes, error;
  ASSERT_TRUE(console_files_of({&library.materials[0]}, property, strengths, notes, error));
  EXPECT_EQ(notes, "Fine: E1 171420.55 is 171420.5 in PROPERTY\n");
  EXPECT_FALSE(console_files_of({&library.materials[0], &library.materials[1]}, property, strengths,
                                notes, error));
  EXPECT_EQ(error, "Inch is in psi in, Fine in MPa mm: the console's files hold one unit system");
  EXPECT_FALSE(console_files_of({&library.materials[2]}, property, strengths, notes, error));
  EXPECT_EQ(error, "Thin has no ply_thickness");
  const std::vector<const NamedMaterial*> six(6, &library.materials[0]);
  EXPECT_FALSE(console_files_of(six, property, strengths, notes, error));
  EXPECT_EQ(error, "6 materials: the console's files hold 1 to 5");
}

// A shipped material taken by name gives bit for bit the results of the same
// numbers typed into PROPERTY and FSTRS.DAT, under each criterion; the console
// row gives the material's own criterion parameters as columns.
TEST(NamedMaterials, EachShippedMaterialAnalysesAsItsNumbersTypedIntoTheConsoleFiles) {
  MaterialLibrary shipped;
  std::string error;
  ASSERT_TRUE(read_shipped_library(shipped, error)) << error;
  // What a source leaves empty the test gives, in a library of its own.
  MaterialLibrary completed;
  completed.file = "completed.csv";
  for (NamedMaterial m : shipped.materials) {
    if (!m[MaterialField::ply_thickness]) m[MaterialField::ply_thickness] = 0.125f;
    if (!m[MaterialField::xt]) {
      for (auto f : {MaterialField::xt, MaterialField::xc, MaterialField::yt, MaterialField::yc,
                     MaterialField::s}) {
        m[f] = static_cast<float>(*m[MaterialField::e2] * 0.01);
      }
    }
    completed.materials.push_back(m);
  }
  std::vector<std::string> names = {"layup",
                                    "criterion",
                                    "Nxx",
                                    "Nyy",
                                    "Nxy",
                                    "Mxx",
                                    "stress_free_temperature",
                                    "service_temperature"};
  for (int k = 0; k < CRITERION_PARAMETER_COUNT; ++k) names.push_back(CRITERION_PARAMETER_NAMES[k]);
  const TableColumns columns = header(names);
  for (const NamedMaterial& m : completed.materials) {
    const MaterialSet console = console_set({&m});
    MaterialSet by_name;
    by_name.library = &completed;
    RowAnalyser typed(columns, console, "");
    RowAnalyser named(columns, by_name, "");
    const CriterionParameters own = m.criterion_parameters();
    for (const char* criterion :
         {"max-stress", "tsai-hill", "tsai-wu", "max-strain", "hashin", "puck"}) {
      std::vector<std::string> fields = {
          "[0/45/-45/90]s", criterion, "120", "-40", "35", "2", "120", "20"};
      std::vector<std::string> named_fields = fields;
      named_fields[0] = "[0/45/-45/90]s:" + m.name;
      for (int k = 0; k < CRITERION_PARAMETER_COUNT; ++k) {
        const float v = criterion_parameter(own, k);
        fields.push_back(v != 0 ? csv_number_text(v, kCommaCsv) : "");
        named_fields.push_back("");
      }
      RowResult a, b;
      typed.analyse(fields, 1, a);
      named.analyse(named_fields, 1, b);
      ASSERT_TRUE(a.values.analysed) << m.name << " " << criterion << a.values.error;
      ASSERT_TRUE(b.values.analysed) << m.name << " " << criterion << b.values.error;
      std::vector<std::string> text_a, text_b;
      write_row_fields(a.values, kCommaCsv, text_a);
      write_row_fields(b.values, kCommaCsv, text_b);
      EXPECT_EQ(text_a, text_b) << m.name << " " << criterion;
    }
  }
}

// The ply stiffness of a material in double: Q11, Q22, Q12, Q66.
struct Stiffness {
  double q11, q22, q12, q66;
};
Stiffness stiffness(double e1, double e2, double g12, double nu12) {
  const double d = 1 - nu12 * nu12 * e2 / e1;
  return {e1 / d, e2 / d, nu12 * e2 / d, g12};
}

// A carbon and a glass ply material, each with its own allowables and Puck
// parameters; [0:G/0:C]s under in-plane loads, worked out by hand: all plies
// at 0 degrees share the laminate's membrane strains.
constexpr const char* kHybridLibrary =
    "name,units,E1,E2,G12,nu12,ply_thickness,Xt,Xc,Yt,Yc,S,eps1t,p_plus,p_minus\n"
    "C,MPa mm,181000,10300,7170,0.28,0.125,1500,1500,40,246,68,0.03,0.25,0.30\n"
    "G,MPa mm,38600,8270,4140,0.26,0.125,1062,610,31,118,72,0.005,0.30,0.25\n";

TEST(NamedMaterials, AHybridLaminateTakesEachPlysOwnParameters) {
  const MaterialLibrary library = library_of(kHybridLibrary);
  MaterialSet set;
  set.library = &library;
  const Stiffness c = stiffness(181000, 10300, 7170, 0.28);
  const Stiffness g = stiffness(38600, 8270, 4140, 0.26);
  const double t2 = 2 * 0.125;
  const double a11 = t2 * (c.q11 + g.q11), a22 = t2 * (c.q22 + g.q22), a12 = t2 * (c.q12 + g.q12),
               a66 = t2 * (c.q66 + g.q66);
  auto strains = [&](double nxx, double nyy, double& ex, double& ey) {
    const double det = a11 * a22 - a12 * a12;
    ex = (a22 * nxx - a12 * nyy) / det;
    ey = (a11 * nyy - a12 * nxx) / det;
  };
  const TableColumns columns = header({"layup", "criterion", "Nxx", "Nyy", "Nxy", "p_plus"});
  RowAnalyser analyser(columns, set, "");
  RowResult r;

  // Maximum strain under Nxx: the glass's own fibre allowable (0.005)
  // decides, not the carbon's 0.03.
  double ex = 0, ey = 0;
  strains(1, 0, ex, ey);
  analyser.analyse(std::vector<std::string>{"[0:G/0:C]s", "max-strain", "1", "", "", ""}, 1, r);
  ASSERT_TRUE(r.values.analysed) << r.values.error;
  EXPECT_NEAR(r.values.load_factor, 0.005 / ex, 2e-6 * (0.005 / ex));
  EXPECT_EQ(r.values.critical_ply, 1);
  EXPECT_EQ(r.values.failure_mode, FIBER);

  // Puck under Nyy and Nxy: transverse tension and shear in each ply,
  // mode A with each material's p(+); the row's p_plus column overrides both.
  auto puck_factor = [&](double p_c, double p_g, int& ply) {
    double e_x = 0, e_y = 0;
    strains(0, 1, e_x, e_y);
    const double gamma = 1 / a66;
    auto measure = [&](const Stiffness& q, double yt, double s, double xt, double p) {
      const double s1 = q.q11 * e_x + q.q12 * e_y, s2 = q.q12 * e_x + q.q22 * e_y;
      const double tau = q.q66 * gamma;
      const double a = 1 - p * yt / s;
      const double iff =
          std::sqrt((tau / s) * (tau / s) + a * a * (s2 / yt) * (s2 / yt)) + p * s2 / s;
      return std::max(iff, s1 / xt);
    };
    const double fc = measure(c, 40, 68, 1500, p_c), fg = measure(g, 31, 72, 1062, p_g);
    ply = fg >= fc ? 1 : 2;
    return 1 / std::max(fc, fg);
  };
  int ply = 0;
  double expected = puck_factor(0.25, 0.30, ply);
  analyser.analyse(std::vector<std::string>{"[0:G/0:C]s", "puck", "", "1", "1", ""}, 1, r);
  ASSERT_TRUE(r.values.analysed) << r.values.error;
  EXPECT_NEAR(r.values.load_factor, expected, 2e-6 * expected);
  EXPECT_EQ(r.values.critical_ply, ply);
  EXPECT_EQ(r.values.failure_mode, IFF_A);
  expected = puck_factor(0.1, 0.1, ply);
  analyser.analyse(std::vector<std::string>{"[0:G/0:C]s", "puck", "", "1", "1", "0.1"}, 1, r);
  ASSERT_TRUE(r.values.analysed) << r.values.error;
  EXPECT_NEAR(r.values.load_factor, expected, 2e-6 * expected);
  // One shared p(+) for both materials, the glass's or the default, would
  // give another factor: the carbon plies decide.
  const double own = puck_factor(0.25, 0.30, ply);
  EXPECT_GT(std::fabs(puck_factor(0.30, 0.30, ply) - own), 1e-3 * own);
  EXPECT_GT(std::fabs(puck_factor(0.35, 0.35, ply) - own), 1e-3 * own);
}

TEST(NamedMaterials, RowsRefuseWhatTheirMaterialsCannotGive) {
  const MaterialLibrary library = library_of(kHybridLibrary);
  MaterialSet set;
  set.count = 4;
  set.library = &library;
  for (int m = 1; m <= 4; ++m) {
    set.materials(m) = library.materials[0].material();
    set.strengths(m) = library.materials[0].strength();
  }
  const TableColumns columns = header({"layup", "material"});
  RowAnalyser analyser(columns, set, "");
  const struct {
    const char* layup;
    const char* material;
    const char* status;
  } cases[] = {
      {"[0/90]s", "", "no failure"},
      {"[0/90]s", "G", "no failure"},
      {"[0:C/90:G]s", "", "error: layup: more than 5 materials in one laminate"},
      {"[0/90]s", "Nothing", "error: layup: no material 'Nothing' in test.csv nor in"},
      {"[0/90]s", "E-glass-LY556",
       "error: layup: E-glass-LY556 has no ply_thickness in its library; add one in a library "
       "of your own (--materials)"},
      {"[0/90]s", "AS4/3501",
       "error: material: 'AS4/3501' is neither a material number nor a material's name"},
      {"[0/90]s", "5", "error: material: material 5, but PROPERTY has 4"},
      {"[0/90:5]s", "", "error: layup: material 5 at character 7, but PROPERTY has 4"},
  };
  for (const auto& c : cases) {
    RowResult r;
    analyser.analyse(std::vector<std::string>{c.layup, c.material}, 1, r);
    const std::string status = row_status_text(r.values);
    EXPECT_EQ(status.substr(0, std::string(c.status).size()), c.status) << c.layup;
  }
}

// The plate of stacking-sequence optimisation in psi and inches, and the
// same converted to MPa and mm with loads in N/mm: the same factors within
// the conversion's rounding. The strengths are the benchmark's (the
// allowables times the moduli); the allowables the material's own.
TEST(NamedMaterials, APsiLibraryAndItsConversionToMpaGiveTheSameFactors) {
  MaterialLibrary library = library_of(
      "name,units,E1,E2,G12,nu12,ply_thickness,Xt,Xc,Yt,Yc,S,eps1t,eps1c,eps2t,eps2c,gamma12\n"
      "LRH,psi in,18.5e6,1.89e6,0.93e6,0.3,0.005,148000,148000,54810,54810,13950,0.008,0.008,"
      "0.029,0.029,0.015\n");
  NamedMaterial metric = converted(library.materials[0], UnitSystem::mpa_mm);
  metric.name = "LRH-metric";
  library.materials.push_back(metric);
  MaterialSet set;
  set.library = &library;
  const TableColumns columns =
      header({"layup", "criterion", "Nxx", "Nyy", "plate_a", "plate_b", "material"});
  RowAnalyser analyser(columns, set, "");
  const double n_per_mm = 4.4482216152605 / 25.4;
  auto text = [](double v) { return csv_number_text(static_cast<float>(v), kCommaCsv); };
  RowResult inch, mm;
  analyser.analyse(std::vector<std::string>{"[±45/0_4/±45/90_2]s", "max-strain", "-1", "-0.125",
                                            "20", "5", "LRH"},
                   1, inch);
  analyser.analyse(std::vector<std::string>{"[±45/0_4/±45/90_2]s", "max-strain",
                                            text(-1 * n_per_mm), text(-0.125 * n_per_mm),
                                            text(20 * 25.4), text(5 * 25.4), "LRH-metric"},
                   1, mm);
  ASSERT_TRUE(inch.values.analysed) << inch.values.error;
  ASSERT_TRUE(mm.values.analysed) << mm.values.error;
  EXPECT_NEAR(mm.values.load_factor, inch.values.load_factor, 1e-5 * inch.values.load_factor);
  ASSERT_TRUE(inch.values.buckling.asked);
  const double lambda = inch.values.buckling.result.factor;
  EXPECT_NEAR(mm.values.buckling.result.factor, lambda, 1e-5 * lambda);
  EXPECT_EQ(mm.values.buckling.result.m, inch.values.buckling.result.m);
  // A row of both without its loads' units is refused: they would be in
  // neither system.
  RowResult both;
  analyser.analyse(
      std::vector<std::string>{"[0/90:LRH-metric]s", "max-strain", "-1", "", "", "", "LRH"}, 1,
      both);
  EXPECT_EQ(row_status_text(both.values),
            "error: layup: LRH-metric is in MPa mm, LRH in psi in; one unit system a laminate "
            "unless its loads' units are given (units: MPa mm or psi in), to which the others "
            "are converted");
}

// With the loads' units given, a row mixing the two systems converts each
// material to them, both ways: its factors are those of the row whose
// materials are all in that system, to the last digit where the
// conversion there and back is exact, and within its rounding otherwise.
TEST(NamedMaterials, TheLoadsUnitsConvertTheMaterialsOfAnotherSystem) {
  MaterialLibrary library = library_of(
      "name,units,E1,E2,G12,nu12,ply_thickness,alpha1,alpha2,Xt,Xc,Yt,Yc,S,eps1t,eps1c,eps2t,"
      "eps2c,gamma12\n"
      "LRH,psi in,18.5e6,1.89e6,0.93e6,0.3,0.005,0.01e-6,12.5e-6,148000,148000,54810,54810,"
      "13950,0.008,0.008,0.029,0.029,0.015\n");
  NamedMaterial metric = converted(library.materials[0], UnitSystem::mpa_mm);
  metric.name = "LRH-metric";
  library.materials.push_back(metric);
  NamedMaterial copy = library.materials[0];
  copy.name = "LRH-copy";
  library.materials.push_back(copy);
  NamedMaterial metric_copy = metric;
  metric_copy.name = "LRH-metric-copy";
  library.materials.push_back(metric_copy);
  MaterialSet set;
  set.library = &library;
  const TableColumns columns =
      header({"layup", "criterion", "Nxx", "Nxy", "stress_free_temperature", "service_temperature",
              "plate_a", "plate_b", "material", "units"});
  RowAnalyser analyser(columns, set, "");
  const std::string layup = "[±45/0_2:*/90]s";
  // The loads Nxx = -1, Nxy = 0.25 lbf/in, cooled by 100 F, on a 20 in
  // square plate; in N/mm, C and mm for the metric rows.
  struct Loads {
    const char *nxx, *nxy, *cooling, *side;
  };
  const Loads inch{"-1", "0.25", "100", "20"};
  const Loads mm{"-0.175126835", "0.0437817088", "55.5555556", "508"};
  auto row = [&](const char* own, const char* other, const char* units, const Loads& l) {
    std::string code = layup;
    code.replace(code.find('*'), 1, other);
    RowResult r;
    analyser.analyse(std::vector<std::string>{code, "max-strain", l.nxx, l.nxy, l.cooling, "0",
                                              l.side, l.side, own, units},
                     1, r);
    EXPECT_TRUE(r.values.analysed) << code << " " << r.values.error;
    return r.values;
  };
  // In psi: the metric plies converted back are the psi ones, digit for digit.
  const RowValues psi = row("LRH", "LRH-copy", "", inch);
  const RowValues mixed_psi = row("LRH", "LRH-metric", "psi in", inch);
  EXPECT_EQ(mixed_psi.load_factor, psi.load_factor);
  EXPECT_EQ(mixed_psi.critical_ply, psi.critical_ply);
  EXPECT_EQ(mixed_psi.buckling.result.factor, psi.buckling.result.factor);
  // In MPa, with the psi row's loads and sides converted: the metric plies'
  // results, and those of the psi row within the conversion's rounding.
  const RowValues mpa = row("LRH-metric", "LRH-metric-copy", "", mm);
  const RowValues mixed_mpa = row("LRH-metric", "LRH", "MPa mm", mm);
  EXPECT_EQ(mixed_mpa.load_factor, mpa.load_factor);
  EXPECT_EQ(mixed_mpa.buckling.result.factor, mpa.buckling.result.factor);
  EXPECT_NEAR(mixed_mpa.load_factor, psi.load_factor, 1e-5 * psi.load_factor);
  EXPECT_NEAR(mixed_mpa.buckling.result.factor, psi.buckling.result.factor,
              1e-5 * psi.buckling.result.factor);
  // A unit system not known is the units column's fault.
  RowResult wrong;
  analyser.analyse(
      std::vector<std::string>{"[0/90]s", "max-strain", "-1", "", "", "", "", "", "LRH", "N mm"}, 1,
      wrong);
  EXPECT_EQ(row_status_text(wrong.values), "error: units: 'N mm' is neither MPa mm nor psi in");
}

}  // namespace
}  // namespace quarven::tables
