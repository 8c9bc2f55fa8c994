/*
 * Compares typed names and cells: blanks and tabs are trimmed off both ends, and only A to Z are
 * folded, so other bytes stay as they are.
 */
#include "records/cell_text.h"

namespace quarven {

std::string_view trimmed_cell(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // The last non-blank always exists once the first does, so the length is never negative. For
  // example, "  ab " gives first 2, last 3 and length 2.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string lower_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string folded_cell(std::string_view text) {
  return lower_case(trimmed_cell(text));
}

}  // namespace quarven
