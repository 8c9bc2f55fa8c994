// The console of a run: answers come in line by line, records go out.
#pragma once

#include <ostream>

#include "records/free_form.h"

namespace quarven {

struct Console {
  LineSource& input;
  std::ostream& output;
};

}  // namespace quarven
