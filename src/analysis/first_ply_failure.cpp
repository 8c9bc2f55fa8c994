#include "analysis/first_ply_failure.h"

#include "analysis/analysis.h"

namespace quarven {

void analyse_first_ply_failure(LaminateProblem& p) {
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
  if (p.critical_ply == FAILS_WITHOUT_LOAD) return;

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
}

}  // namespace quarven
