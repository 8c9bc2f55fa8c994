#include "records/criterion_names.h"

namespace quarven {
namespace {

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

int criterion_number(std::string_view text, std::string& error) {
  std::string name(trimmed(text));
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (name.empty() || name == "tsai-wu" || name == "3") return 3;
  if (name == "max-stress" || name == "1") return 1;
  if (name == "tsai-hill" || name == "2") return 2;
  error.assign(1, '\'')
      .append(trimmed(text))
      .append("' is not max-stress, tsai-hill, tsai-wu, 1, 2 or 3");
  return 0;
}

}  // namespace quarven
