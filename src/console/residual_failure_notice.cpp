// The apology notice for a laminate that already fails under the residual
// stresses of the temperature and moisture change, before any external load.
#include "console/console_analyses.h"
#include "records/record_writer.h"

namespace quarven {
namespace {

constexpr RecordFormat kMaxStressHeading{
    R"(20X, " ***LO SIENTO!!***", /, /,
       "  DE ACUERDO CON EL CRITERIO  DE FALLO POR ESFUERZO MAXIMO,")"};
constexpr RecordFormat kTsaiHillHeading{
    R"(20X, " ***LO SIENTO!!***", /, /,
       "   DE ACUERDO CON EL CRITERIO DE FALLO POR TSAI-HILL,")"};
constexpr RecordFormat kTsaiWuHeading{
    R"(20X, " ***LO SIENTO!!***", /, /,
       "   DE ACUERDO CON EL CRITERIO DE FALLO POR TSAI-WU,")"};

constexpr RecordFormat kExplanation{
    R"("  Y BASANDOSE EN LAS PROPIEDADES DE LOS MATERIALES, SECUENCIA", /,
       "  DE APILADO, CAMBIO DE TEMPERATURA, Y CAMBIOS DE HUMEDAD QUE", /,
       "  SE HAN DEFINIDO POR EL USUARIO, EL FALLO DE LA PRIMERA CAPA", /,
       "  HA SIDO PREDICHO ANTES DE LA APLICACION DE NINGUNA CARGA EXTERNA", /, /,
       "  ESTE PROGRAMA NO PUEDE DETERMINAR LAS CARGAS DE FALLO DE LA PRIMERA", /,
       "  LAMINA PARA ESTE PROBLEMA", /, /)"};

}  // namespace

void print_residual_failure_notice(std::ostream& out, int criterion) {
  // Chosen as apply_criterion chooses the criterion, so the notice always
  // names the criterion that found the failure.
  if (criterion == MAXIMUM_STRESS) {
    write_record(out, kMaxStressHeading);
  } else if (criterion == TSAI_HILL) {
    write_record(out, kTsaiHillHeading);
  } else {
    write_record(out, kTsaiWuHeading);
  }
  write_record(out, kExplanation);
}

}  // namespace quarven
