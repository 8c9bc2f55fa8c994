#include "records/criterion_names.h"

#include "records/cell_text.h"

namespace quarven {

int criterion_number(std::string_view text, std::string& error) {
  const std::string name = folded_cell(text);
  if (name.empty() || name == "tsai-wu" || name == "3") return 3;
  if (name == "max-stress" || name == "1") return 1;
  if (name == "tsai-hill" || name == "2") return 2;
  error.assign(1, '\'')
      .append(trimmed_cell(text))
      .append("' is not max-stress, tsai-hill, tsai-wu, 1, 2 or 3");
  return 0;
}

}  // namespace quarven
