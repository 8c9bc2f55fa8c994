// The laminate of examples/ filled in code, as a program using the library
// would: carbon/epoxy [0/45/-45/90]s of 0.125 mm plies (MPa, mm), cured at
// 120 and in service at 21 degrees with 0.5 % moisture, unit load Nxx = 1.
#pragma once

#include <memory>

#include "problem/problem.h"
#include "support/laminate_fixture.h"

namespace quarven::fixtures {

inline std::unique_ptr<LaminateProblem> example_problem(int criterion) {
  testing::LaminateBuilder builder;
  const int m = builder.material(testing::carbon_epoxy(), testing::carbon_epoxy_strengths());
  builder.plies(m, {0, 45, -45, 90}).mirrored().temperatures(120.0f, 21.0f).moisture(0.5f);
  auto p = builder.build_input();
  p->criterion = criterion;
  p->symmetric = 'S';
  p->unit_loads(1) = 1.0f;
  p->envelope_first = 1;
  p->envelope_second = 2;
  return p;
}

}  // namespace quarven::fixtures
