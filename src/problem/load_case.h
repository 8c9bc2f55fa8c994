// One load case: unit loads with the residual state they act on, named as
// the user named it. Data only, as the problem record; the table commands
// read it from a row and the design search analyses every laminate under it.
#pragma once

#include <string>

#include "problem/problem.h"

namespace quarven {

struct LoadCase {
  std::string name;
  int criterion = TSAI_WU;
  CriterionParameters criterion_parameters;  // of the criterion, one set for every material
  Resultants loads;  // Nxx, Nyy, Nxy (force per width), Mxx, Myy, Mxy (moment per width)
  float stress_free_temperature = 0;  // degrees
  float service_temperature = 0;      // degrees
  float moisture = 0;                 // moisture change, percent
  // What the design search checks the case for when a plate is given:
  // first-ply failure, buckling, or both; without a plate, strength alone.
  bool check_strength = true;
  bool check_buckling = true;
};

}  // namespace quarven
