// Reals as the page's fields and tables show them (the Figure of page.h).
#pragma once

#include <string>

namespace quarven::web {

// The shortest text that reads back as the same float.
std::string shortest(float value);

}  // namespace quarven::web
