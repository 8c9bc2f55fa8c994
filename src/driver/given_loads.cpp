// First-ply failure under the typed unit loads. By superposition the stress
// in every ply is the residual stress of the temperature and moisture change
// plus load_factor times the stress of the unit loads alone; the criterion
// finds load_factor from the two stress sets.
#include <sstream>

#include "driver/analysis.h"
#include "driver/analysis_support.h"
#include "driver/program.h"
#include "records/record_writer.h"
#include "records/results_report.h"

namespace quarven {
namespace {

constexpr RecordFormat kSummary{
    R"(/, /, " LA LAMINA NO ", I2, " FALLARIA SI LAS CARGAS UNIDAD", /,
       "  SE INCREMENTAN POR UN FACTOR DE ", E11.3, /, /,
       "  0, DICHO DE OTRO MODO, LA LAMINA ", I2, " FALLARA SI LAS CARGAS SE INCREMENTAN", /,
       "  HASTA LOS SIGUIENTES VALORES:", /, /,
       "    Nxx        Nyy        Nxy        Mxx        Myy        Mxy")"};
constexpr RecordFormat kFailureLoads{"6(E10.3, 1X)"};
constexpr RecordFormat kReportNamed{
    R"(/, /,
       '  UNA DETALLADA DESCRIPCION DE LOS RESULTADOS HAN SIDO''  GUARDADOS EN EL ARCHIVO: "Answer.txt"',
       /)"};

}  // namespace

void analyse_given_loads(LaminateProblem& p, Console& console) {
  // Residual stresses: temperature and moisture change alone.
  for (int j = 1; j <= RESULTANT_COUNT; ++j) p.mechanical_loads(j) = 0;
  run_stress_analysis(p);
  keep_residual_stresses(p);

  // Load-only set-up: no thermal or moisture part, the unit loads applied.
  const float entered_delta_temperature = p.delta_temperature;
  const float entered_delta_moisture = p.delta_moisture;
  p.delta_temperature = 0;
  p.delta_moisture = 0;
  Resultants prepared_thermal;
  Resultants prepared_moisture;
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    prepared_thermal(j) = p.thermal_resultants(j);
    p.thermal_resultants(j) = 0;
    prepared_moisture(j) = p.moisture_resultants(j);
    p.moisture_resultants(j) = 0;
    p.mechanical_loads(j) = p.unit_loads(j);
  }
  run_stress_analysis(p);
  apply_criterion(p);

  if (p.critical_ply == FAILS_WITHOUT_LOAD) {
    print_residual_failure_notice(console.output, p.criterion);
    pause_and_stop(console);
    return;
  }

  // The state at first-ply failure: the failure loads with the residual part.
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    p.thermal_resultants(j) = prepared_thermal(j);
    p.moisture_resultants(j) = prepared_moisture(j);
    p.failure_loads(j) = static_cast<float>(double(p.load_factor) * p.unit_loads(j));
    p.mechanical_loads(j) = p.failure_loads(j);
  }
  p.delta_temperature = entered_delta_temperature;
  p.delta_moisture = entered_delta_moisture;
  run_stress_analysis(p);

  ResultFile answer("Answer.txt");
  std::ostringstream report;
  write_results_report(report, p);
  answer.write_and_close(report.view());

  std::ostream& out = console.output;
  write_record(out, kSummary, {p.critical_ply, p.load_factor, p.critical_ply});
  const Resultants& f = p.failure_loads;
  write_record(out, kFailureLoads, {f(1), f(2), f(3), f(4), f(5), f(6)});
  write_record(out, kReportNamed);
  pause_and_stop(console);
}

}  // namespace quarven
