// Placeholder: line reading only.
#include "records/free_form.h"

namespace quarven {

bool LineSource::next_line(std::string& line) {
  if (!std::getline(*in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++line_number_;
  return true;
}

}  // namespace quarven
