#include "reports/answer_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/analysis_fixture.h"

namespace quarven {
namespace {

using fixtures::records_of;

// One material, one ply at -45 degrees, every reported field set to a value
// whose printed form is known.
std::unique_ptr<LaminateProblem> one_ply_problem() {
  auto p = std::make_unique<LaminateProblem>();
  p->material_count = 1;
  p->materials(1) =
      Material{181000.0f, 10300.0f, 0.28f, 7170.0f, 0.02E-6f, 22.5E-6f, 0.0f, 0.006f, 0.125f};
  p->symmetric = 'N';
  p->ply_count = 1;
  p->plies(1) = Ply{1, -45.0f, -0.785398185f};
  p->total_thickness = 0.125f;
  const float loads[6] = {1.0f, -0.5f, 0.0f, 2.0f, 0.0f, 0.25f};
  for (int j = 1; j <= 6; ++j) p->unit_loads(j) = loads[j - 1];
  p->stress_free_temperature = 120.0f;
  p->service_temperature = 21.0f;
  p->delta_temperature = -99.0f;
  p->delta_moisture = 0.5f;
  const float q[3][3] = {{181800, 2900, 0}, {2900, 10350, 0}, {0, 0, 7170}};
  const float qbar[3][3] = {
      {56000, 41600, -42900}, {41600, 56000, -42900}, {-42900, -42900, 45900}};
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 3; ++c) {
      p->q_matrix(r, c, 1) = q[r - 1][c - 1];
      p->qbar_matrix(r, c, 1) = qbar[r - 1][c - 1];
    }
  }
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 6; ++c) {
      const int rc = r * 10 + c;
      p->abd(r, c) = r == c ? float(rc * 1000) : float(-rc);
      p->abd_inverse(r, c) = static_cast<float>(1e-5 * rc);
    }
  }
  const float thermal[6] = {-21.27f, -21.27f, 0.0f, 0.0f, 0.0f, 1.5e-3f};
  const float moisture[6] = {3.75f, 3.75f, 0.0f, 0.0f, 0.0f, 0.0f};
  const float failure[6] = {187.3f, -93.7f, 0.0f, 374.6f, 0.0f, 46.8f};
  const float strains[6] = {0.001234f, -0.000567f, 0.0025f, 0.012f, -0.0034f, 0.0f};
  for (int j = 1; j <= 6; ++j) {
    p->thermal_resultants(j) = thermal[j - 1];
    p->moisture_resultants(j) = moisture[j - 1];
    p->failure_loads(j) = failure[j - 1];
    p->midplane_strains(j) = strains[j - 1];
  }
  p->load_factor = 187.25f;
  p->critical_ply = 1;
  p->z(1) = -0.0625f;
  p->z(2) = 0.0625f;
  const float xy[2][3] = {{812.5f, -35.25f, 12.75f}, {-798.0f, 20.5f, -11.0f}};
  const float s12[2][3] = {{1500.0f, -40.0f, 68.0f}, {-1499.9f, 39.5f, -67.5f}};
  for (int face = 1; face <= 2; ++face) {
    for (int c = 1; c <= 3; ++c) {
      p->ply_stress_xy(c, 1, face) = xy[face - 1][c - 1];
      p->ply_stress_12(c, 1, face) = s12[face - 1][c - 1];
    }
  }
  return p;
}

std::string report_of(const LaminateProblem& p) {
  std::ostringstream out;
  write_results_report(out, p);
  return out.str();
}

TEST(ResultsReport, OneMaterialOnePlyRecordByRecord) {
  const std::vector<std::string> expected{
      "               ***PROGRAMA QUARVEN*****",
      "",
      "           ANALISIS DE LAMINADOS DE MATERIALES COMPUESTOS",
      "           TEORIA CLASICA DE LAMINADOS CON TENSIONES RESIDUALES",
      "              TERMICAS E HIGROMETRICAS",
      "",
      "  ESTE PROGRAMA ESTUDIA EL FALLO POR ROTURA POR PRIMERA LAMINA",
      "  DE UN LAMINADO DE VARIAS LAMINAS CON DIFERENTES ORIENTACIONES",
      "  DE LAS FIBRAS EN CADA UNA DE ELLAS, BASANDOSE EN LA TEORIA",
      "  CLASICA DE LAMINADOS Y UTILIZANDO UN CRIERIO DE FALLO A ELEGIR",
      "",
      "",
      "",
      "   THE   1 PROPIEDADES DE LOS MATERIALES INTRODUCIDAS",
      "",
      " MAT    E11        E22      NU12     G12",
      "  1  0.181E+06  0.103E+05  0.28  0.717E+04",
      "",
      " MAT   ALP11     ALP22     BETA11    BETA22   ESPESOR ",
      "  1  0.200E-07 0.225E-04 0.000E+00 0.600E-02  0.125000",
      "",
      "",
      " DESCRIPCION DEL LAMINADO:",
      "",
      "",
      "     EL LAMINADO ES NO SIMETRICO",
      "     NUMERO TOTAL DE LAMINAS =   1",
      "     ESPESOR TOTAL DEL LAMINADO =  0.125000",
      "",
      "",
      "     LAM    MAT                  ANGULO",
      "     NO.    NO.    ESPESOR       FIBRAS",
      "      1      1     0.125000     -45.00",
      "",
      "",
      "  CARGAS SOBRE EL LAMINADO:",
      "",
      "",
      "   LAS SIGUIENTES CARGAS UNITARIAS FUERON DEFINIDAS:",
      "",
      "",
      "     Nxx       Nyy       Nxy         Mxx       Myy       Mxy",
      " 0.100E+01 -0.500E+00  0.000E+00  0.200E+01  0.000E+00  0.250E+00",
      "",
      " TEMPERATURA (LAMINADO LIBRE DE TENSIONES) =   120.0",
      " TEMPERATURA DE SERVICIO =    21.0",
      " VARIACION DE TEMPERATURA =   -99.0",
      "",
      " VARIACION DEL CONTENIDO DE HUMEDAD =  0.5",
      "",
      "",
      "",
      "  MATRICES DE RIGIDEZ:",
      "",
      "",
      "   MATRIZ [Q] PARA EL MATERIAL NUMERO  1:",
      "",
      "    0.181800E+06    0.290000E+04    0.000000E+00",
      "    0.290000E+04    0.103500E+05    0.000000E+00",
      "    0.000000E+00    0.000000E+00    0.717000E+04",
      "",
      "",
      "",
      "",
      "   MATRIZ [QBAR] PARA LA LAMINA NUMERO  1:",
      "",
      "    0.560000E+05    0.416000E+05   -0.429000E+05",
      "    0.416000E+05    0.560000E+05   -0.429000E+05",
      "   -0.429000E+05   -0.429000E+05    0.459000E+05",
      "",
      "",
      "",
      "",
      "   MATRIZ [ABD] DEL LAMINADO:",
      "",
      " 0.11000E+05 -0.12000E+02 -0.13000E+02 -0.14000E+02 -0.15000E+02 -0.16000E+02",
      "-0.21000E+02  0.22000E+05 -0.23000E+02 -0.24000E+02 -0.25000E+02 -0.26000E+02",
      "-0.31000E+02 -0.32000E+02  0.33000E+05 -0.34000E+02 -0.35000E+02 -0.36000E+02",
      "-0.41000E+02 -0.42000E+02 -0.43000E+02  0.44000E+05 -0.45000E+02 -0.46000E+02",
      "-0.51000E+02 -0.52000E+02 -0.53000E+02 -0.54000E+02  0.55000E+05 -0.56000E+02",
      "-0.61000E+02 -0.62000E+02 -0.63000E+02 -0.64000E+02 -0.65000E+02  0.66000E+05",
      "",
      "   MATRIZ [abd] DEL LAMINADO:",
      "",
      " 0.11000E-03  0.12000E-03  0.13000E-03  0.14000E-03  0.15000E-03  0.16000E-03",
      " 0.21000E-03  0.22000E-03  0.23000E-03  0.24000E-03  0.25000E-03  0.26000E-03",
      " 0.31000E-03  0.32000E-03  0.33000E-03  0.34000E-03  0.35000E-03  0.36000E-03",
      " 0.41000E-03  0.42000E-03  0.43000E-03  0.44000E-03  0.45000E-03  0.46000E-03",
      " 0.51000E-03  0.52000E-03  0.53000E-03  0.54000E-03  0.55000E-03  0.56000E-03",
      " 0.61000E-03  0.62000E-03  0.63000E-03  0.64000E-03  0.65000E-03  0.66000E-03",
      "",
      "",
      "    LAS FUERZAS Y MOMENTOS RESULTANTES DE ORIGEN TERMICO SON:",
      "",
      "      Nxx       Nyy       Nxy        Mxx       Myy       Mxy",
      "-0.213E+02 -0.213E+02  0.000E+00  0.000E+00  0.000E+00  0.150E-02",
      "",
      "",
      "    LAS FUERZAS Y MOMENTOS RESULTANTES DEBIDOS AL CAMBIO DE CONTENIDO DE HUMEDAD SON:",
      "",
      "      Nxx       Nyy       Nxy        Mxx       Myy       Mxy",
      " 0.375E+01  0.375E+01  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
      "",
      "",
      "   EL FALLO DE LA PRIMERA LAMINA OCURRE SI LAS CARGAS",
      "    SE INCREMENTARAN EN UN FACTOR DE   0.187E+03",
      "",
      "    O, LO QUE ES LO MISMO, SI LAS CARGAS ALCANZASEN LOS SIGUIENTES VALORES:",
      "",
      "      Nxx       Nyy       Nxy        Mxx       Myy       Mxy",
      " 0.187E+03 -0.937E+02  0.000E+00  0.375E+03  0.000E+00  0.468E+02",
      "",
      "",
      "   LA LAMINA QUE FALLA PRIMERO ES LA LAMINA NUMERO  1",
      "",
      "",
      "    LAS DEFORMACIONES Y CURVATURAS DEL PLANO MEDIO PARA",
      "    EL ESTADO DE CARGA CORRESPONDIENTE AL FALLO DE LA PRIMERA LAMINA SON:",
      "",
      "      EPSxx      EPSyy      GAMxy       kxx        kyy        kxy",
      "   0.001234  -0.000567   0.002500  0.012000  -0.003400   0.000000",
      "--------------------------------------------------------------",
      "",
      "",
      "",
      " LAS TENSIONES EN CADA LAMINA, EXPRESADAS EN EL SISTEMA DE REFERENCIA x-y",
      " CORRESPONDIENTES AL ESTADO DE CARGAS QUE CONDUCE AL FALLO DE LA",
      " LA PRIMERA LAMINA, SON:",
      "",
      " LAM NO   Z-COORD       SIGxx         SIGyy         TAUxy",
      "",
      "--------------------------------------------------------------",
      "       -0.62500E-01   0.81250E+03  -0.35250E+02   0.12750E+02",
      "  1",
      "        0.62500E-01  -0.79800E+03   0.20500E+02  -0.11000E+02",
      "--------------------------------------------------------------",
      "",
      "",
      "",
      " LAS TENSIONES EN CADA LAMINA, EXPRESADAS EN EL SISTEMA DE REFERENCIA 1-2",
      " CORRESPONDIENTES AL ESTADO DE CARGAS QUE CONDUCE AL FALLO DE LA",
      " LA PRIMERA LAMINA, SON:",
      "",
      " LAM NO   Z-COORD        SIG11         SIG22        TAU12",
      "",
      "--------------------------------------------------------------",
      "       -0.62500E-01   0.15000E+04  -0.40000E+02   0.68000E+02",
      "  1",
      "        0.62500E-01  -0.14999E+04   0.39500E+02  -0.67500E+02",
      "--------------------------------------------------------------",
  };
  const std::vector<std::string> actual = records_of(report_of(*one_ply_problem()));
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "record " << i + 1;
  }
}

TEST(ResultsReport, SymmetryLetterAsTyped) {
  const struct {
    char letter;
    const char* line;
  } cases[] = {{'S', "     EL LAMINADO ES SIMETRICO"},
               {'s', "     EL LAMINADO ES SIMETRICO"},
               {'N', "     EL LAMINADO ES NO SIMETRICO"},
               {'n', "     EL LAMINADO ES NO SIMETRICO"},
               {'X', "     EL LAMINADO ES NO SIMETRICO"}};
  auto p = one_ply_problem();
  for (const auto& c : cases) {
    p->symmetric = c.letter;
    EXPECT_EQ(records_of(report_of(*p))[25], c.line) << "letter " << c.letter;
  }
}

TEST(ResultsReport, SixtyPliesGiveEveryPlyItsRowMatrixAndFourStressRecords) {
  auto p = fixtures::carbon_epoxy(fixtures::sixty_plies(), MAXIMUM_STRESS);
  p->symmetric = 's';
  const std::vector<std::string> records = records_of(report_of(*p));
  const std::string rule(62, '-');

  // The ply table: one row per ply, each showing the material's thickness.
  size_t row = 0;
  while (row < records.size() && records[row] != "     NO.    NO.    ESPESOR       FIBRAS") ++row;
  ASSERT_LT(row + 61, records.size());
  EXPECT_EQ(records[row + 1], "      1      1     0.125000       0.00");
  EXPECT_EQ(records[row + 3], "      3      1     0.125000     -45.00");
  EXPECT_EQ(records[row + 60], "     60      1     0.125000      90.00");
  EXPECT_EQ(records[row + 61], "");

  int qbar_headings = 0;
  for (const std::string& r : records) {
    if (r.rfind("   MATRIZ [QBAR] PARA LA LAMINA NUMERO ", 0) == 0) ++qbar_headings;
  }
  EXPECT_EQ(qbar_headings, 60);
  EXPECT_NE(std::find(records.begin(), records.end(), "   MATRIZ [QBAR] PARA LA LAMINA NUMERO 60:"),
            records.end());

  // Each stress table: 240 records between its column heading's empty
  // record and the closing rule (rule, bottom face, ply number, top face).
  for (const char* heading : {" LAM NO   Z-COORD       SIGxx         SIGyy         TAUxy",
                              " LAM NO   Z-COORD        SIG11         SIG22        TAU12"}) {
    size_t i = 0;
    while (i < records.size() && records[i] != heading) ++i;
    ASSERT_LT(i + 242, records.size()) << heading;
    EXPECT_EQ(records[i + 1], "");
    for (int k = 1; k <= 60; ++k) {
      const size_t first = i + 2 + 4 * size_t(k - 1);
      EXPECT_EQ(records[first], rule);
      EXPECT_EQ(records[first + 1].size(), 61u);
      char number[8];
      std::snprintf(number, sizeof number, "%3d", k);
      EXPECT_EQ(records[first + 2], number);
      EXPECT_EQ(records[first + 3].size(), 61u);
    }
    EXPECT_EQ(records[i + 242], rule) << heading;
  }
  // The second table and its rule end the report.
  EXPECT_EQ(records.back(), rule);
  EXPECT_EQ(records[records.size() - 243],
            " LAM NO   Z-COORD        SIG11         SIG22        TAU12");
}

}  // namespace
}  // namespace quarven
