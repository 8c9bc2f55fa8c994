// The laminate of examples/ filled in code, as a program using the library
// would: carbon/epoxy [0/45/-45/90]s of 0.125 mm plies (MPa, mm), cured at
// 120 and in service at 21 degrees with 0.5 % moisture, unit load Nxx = 1.
#pragma once

#include <initializer_list>
#include <memory>

#include "problem/problem.h"

namespace quarven::fixtures {

inline std::unique_ptr<LaminateProblem> example_problem(int criterion) {
  auto p = std::make_unique<LaminateProblem>();
  p->criterion = criterion;
  p->material_count = 1;
  p->materials(1) =
      Material{181000.0f, 10300.0f, 0.28f, 7170.0f, 0.2E-07f, 0.225E-04f, 0.0f, 0.6E-02f, 0.125f};
  p->strengths(1) = MaterialStrength{1500.0f, 1500.0f, 40.0f, 246.0f, 68.0f};
  p->symmetric = 'S';
  for (float angle : {0.0f, 45.0f, -45.0f, 90.0f, 90.0f, -45.0f, 45.0f, 0.0f}) {
    p->plies(++p->ply_count) = Ply{1, angle, 0.0f};
  }
  p->stress_free_temperature = 120.0f;
  p->service_temperature = 21.0f;
  p->delta_moisture = 0.5f;
  p->unit_loads(1) = 1.0f;
  p->envelope_first = 1;
  p->envelope_second = 2;
  return p;
}

}  // namespace quarven::fixtures
