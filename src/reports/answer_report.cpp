#include "reports/answer_report.h"

#include "records/record_writer.h"
#include "reports/materials_table.h"
#include "reports/result_layout.h"

namespace quarven {
namespace {

// The credit lines are the console banner's, set 11, 11 and 14 blanks in.
constexpr RecordFormat kBanner{
    R"(A, /, /,
       "           ANALISIS DE LAMINADOS DE MATERIALES COMPUESTOS", /,
       "           TEORIA CLASICA DE LAMINADOS CON TENSIONES RESIDUALES", /,
       "              TERMICAS E HIGROMETRICAS", /, /,
       "  ESTE PROGRAMA ESTUDIA EL FALLO POR ROTURA POR PRIMERA LAMINA", /,
       "  DE UN LAMINADO DE VARIAS LAMINAS CON DIFERENTES ORIENTACIONES", /,
       "  DE LAS FIBRAS EN CADA UNA DE ELLAS, BASANDOSE EN LA TEORIA", /,
       "  CLASICA DE LAMINADOS Y UTILIZANDO UN CRIERIO DE FALLO A ELEGIR", /, /)"};

constexpr RecordFormat kElasticHeading{
    R"(/, "   THE ", I3, " PROPIEDADES DE LOS MATERIALES INTRODUCIDAS", /, /,
       " MAT    E11        E22      NU12     G12")"};
constexpr RecordFormat kExpansionHeading{
    R"(/, " MAT   ALP11     ALP22     BETA11    BETA22   ESPESOR ")"};

constexpr RecordFormat kLaminateHeading{R"(/, /, " DESCRIPCION DEL LAMINADO:", /, /)"};
constexpr RecordFormat kSymmetric{R"("     EL LAMINADO ES SIMETRICO")"};
constexpr RecordFormat kNotSymmetric{R"("     EL LAMINADO ES NO SIMETRICO")"};
constexpr RecordFormat kPlyTotals{
    R"(A, I3, /,
       "     ESPESOR TOTAL DEL LAMINADO = ", F9.6, /, /)"};
constexpr RecordFormat kPlyHeading{
    R"("     LAM    MAT                  ANGULO", /,
       "     NO.    NO.    ESPESOR       FIBRAS")"};
constexpr RecordFormat kPlyRow{"3X, I4, 3X, I4, 5X, F8.6, 3X, F8.2"};

constexpr RecordFormat kLoadsHeading{R"(/, /, "  CARGAS SOBRE EL LAMINADO:")"};
constexpr RecordFormat kUnitLoadsHeading{
    R"(/, /, "   LAS SIGUIENTES CARGAS UNITARIAS FUERON DEFINIDAS:", /, /, /,
       "     Nxx       Nyy       Nxy         Mxx       Myy       Mxy")"};
constexpr RecordFormat kResultantRow{"6(E10.3, 1X)"};
constexpr RecordFormat kTemperatures{
    R"(/, " TEMPERATURA (LAMINADO LIBRE DE TENSIONES) = ", F7.1, /,
       " TEMPERATURA DE SERVICIO = ", F7.1, /,
       " VARIACION DE TEMPERATURA = ", F7.1)"};
constexpr RecordFormat kMoisture{R"(/, " VARIACION DEL CONTENIDO DE HUMEDAD = ", F4.1, /)"};

constexpr RecordFormat kStiffnessHeading{R"(/, /, "  MATRICES DE RIGIDEZ:", /)"};
constexpr RecordFormat kQHeading{R"(/, "   MATRIZ [Q] PARA EL MATERIAL NUMERO ", I2, ":", /)"};
constexpr RecordFormat kQbarHeading{R"(/, "   MATRIZ [QBAR] PARA LA LAMINA NUMERO ", I2, ":", /)"};
constexpr RecordFormat kMatrix3Row{"3(3X, E13.6)"};
constexpr RecordFormat kGap{"/, /"};
constexpr RecordFormat kAbdHeading{R"(/, "   MATRIZ [ABD] DEL LAMINADO:", /)"};
constexpr RecordFormat kAbdInverseHeading{R"(/, "   MATRIZ [abd] DEL LAMINADO:", /)"};
constexpr RecordFormat kMatrix6Row{"6(E12.5, 1X)"};

constexpr RecordFormat kThermalHeading{
    R"(/, /, "    LAS FUERZAS Y MOMENTOS RESULTANTES DE ORIGEN TERMICO SON:", /, /, A)"};
constexpr RecordFormat kMoistureHeading{
    R"(/, /,
       "    LAS FUERZAS Y MOMENTOS RESULTANTES DEBIDOS AL CAMBIO DE CONTENIDO DE HUMEDAD SON:",
       /, /, A)"};
constexpr RecordFormat kFailureHeading{
    R"(/, /, "   EL FALLO DE LA PRIMERA LAMINA OCURRE SI LAS CARGAS", /,
       A, E11.3, /, /,
       "    O, LO QUE ES LO MISMO, SI LAS CARGAS ALCANZASEN LOS SIGUIENTES VALORES:", /, /, A)"};
constexpr RecordFormat kCriticalPly{R"(/, /, A, I2)"};
constexpr RecordFormat kDeformationHeading{
    R"(/, /, "    LAS DEFORMACIONES Y CURVATURAS DEL PLANO MEDIO PARA", /,
       "    EL ESTADO DE CARGA CORRESPONDIENTE AL FALLO DE LA PRIMERA LAMINA SON:", /, /,
       6X, "EPSxx      EPSyy      GAMxy       kxx        kyy        kxy")"};
constexpr RecordFormat kDeformationRow{"3(1X, F10.6), 3(F10.6, 1X)"};

constexpr RecordFormat kText{"A"};
constexpr RecordFormat kStressXyHeading{
    R"(/, /, /,
       " LAS TENSIONES EN CADA LAMINA, EXPRESADAS EN EL SISTEMA DE REFERENCIA x-y", /,
       " CORRESPONDIENTES AL ESTADO DE CARGAS QUE CONDUCE AL FALLO DE LA", /,
       " LA PRIMERA LAMINA, SON:", /, /, A, /)"};
constexpr RecordFormat kStress12Heading{
    R"(/, /, /,
       " LAS TENSIONES EN CADA LAMINA, EXPRESADAS EN EL SISTEMA DE REFERENCIA 1-2", /,
       " CORRESPONDIENTES AL ESTADO DE CARGAS QUE CONDUCE AL FALLO DE LA", /,
       " LA PRIMERA LAMINA, SON:", /, /, A, /)"};
// Four records per ply: the rule, the bottom face, the ply number, the top face.
constexpr RecordFormat kPlyStresses{R"(A, /, 5X, 4(2X, E12.5), /, I3, /, 5X, 4(2X, E12.5))"};

void write_resultants(std::ostream& out, const Resultants& r) {
  write_record(out, kResultantRow, {r(1), r(2), r(3), r(4), r(5), r(6)});
}

void write_matrix6(std::ostream& out, const Matrix1<float, 6, 6>& m) {
  for (int r = 1; r <= 6; ++r) {
    write_record(out, kMatrix6Row, {m(r, 1), m(r, 2), m(r, 3), m(r, 4), m(r, 5), m(r, 6)});
  }
}

// Rows of the 3 x 3 matrix `index` of a (row, column, material or ply) array.
template <class Stack>
void write_matrix3(std::ostream& out, const Stack& m, int index) {
  for (int r = 1; r <= 3; ++r) {
    write_record(out, kMatrix3Row, {m(r, 1, index), m(r, 2, index), m(r, 3, index)});
  }
}

void write_stress_table(std::ostream& out, const LaminateProblem& p, const PlyStresses& s) {
  for (int k = 1; k <= p.ply_count; ++k) {
    write_record(out, kPlyStresses,
                 {layout::kRule, p.z(k), s(1, k, 1), s(2, k, 1), s(3, k, 1), k, p.z(k + 1),
                  s(1, k, 2), s(2, k, 2), s(3, k, 2)});
  }
}

}  // namespace

void write_results_report(std::ostream& out, const LaminateProblem& p) {
  write_record(out, kBanner, {layout::kReportTitle});

  write_materials_table(out, p, kElasticHeading, kExpansionHeading);

  write_record(out, kLaminateHeading);
  write_record(out, (p.symmetric == 'S' || p.symmetric == 's') ? kSymmetric : kNotSymmetric);
  write_record(out, kPlyTotals, {layout::kPlyCountLabel, p.ply_count, p.total_thickness});
  write_record(out, kPlyHeading);
  for (int k = 1; k <= p.ply_count; ++k) {
    const Ply& ply = p.plies(k);
    // A ply has no thickness of its own: it is its material's.
    write_record(out, kPlyRow,
                 {k, ply.material, p.materials(ply.material).thickness, ply.angle_deg});
  }

  write_record(out, kLoadsHeading);
  write_record(out, kUnitLoadsHeading);
  write_resultants(out, p.unit_loads);
  write_record(out, kTemperatures,
               {p.stress_free_temperature, p.service_temperature, p.delta_temperature});
  write_record(out, kMoisture, {p.delta_moisture});

  write_record(out, kStiffnessHeading);
  for (int i = 1; i <= p.material_count; ++i) {
    write_record(out, kQHeading, {i});
    write_matrix3(out, p.q_matrix, i);
  }
  write_record(out, kGap);
  for (int k = 1; k <= p.ply_count; ++k) {
    write_record(out, kQbarHeading, {k});
    write_matrix3(out, p.qbar_matrix, k);
  }
  write_record(out, kGap);
  write_record(out, kAbdHeading);
  write_matrix6(out, p.abd);
  write_record(out, kAbdInverseHeading);
  write_matrix6(out, p.abd_inverse);

  write_record(out, kThermalHeading, {layout::kResultantColumns});
  write_resultants(out, p.thermal_resultants);
  write_record(out, kMoistureHeading, {layout::kResultantColumns});
  write_resultants(out, p.moisture_resultants);

  write_record(out, kFailureHeading,
               {layout::kLoadFactorLabel, p.load_factor, layout::kResultantColumns});
  write_resultants(out, p.failure_loads);
  write_record(out, kCriticalPly, {layout::kCriticalPlyLabel, p.critical_ply});
  write_record(out, kDeformationHeading);
  const auto& e = p.midplane_strains;
  write_record(out, kDeformationRow, {e(1), e(2), e(3), e(4), e(5), e(6)});
  write_record(out, kText, {layout::kRule});

  write_record(out, kStressXyHeading, {layout::kLaminateAxesColumns});
  write_stress_table(out, p, p.ply_stress_xy);
  write_record(out, kText, {layout::kRule});
  write_record(out, kStress12Heading, {layout::kPlyAxesColumns});
  write_stress_table(out, p, p.ply_stress_12);
  write_record(out, kText, {layout::kRule});
}

}  // namespace quarven
