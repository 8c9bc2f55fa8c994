/*
 * Maps a criterion's text to its number 1..6 and maps a number back to its spelling or legend
 * label. Three parallel arrays are indexed by the criterion number; slot 0 of each is empty
 * padding, so that the search loop and both lookups can start at 1.
 */
#include "records/criterion_names.h"

#include <array>

#include "records/cell_text.h"

namespace quarven {
namespace {

// Index 1..6, the criterion numbers.
constexpr std::array<std::string_view, 7> kSpellings = {
    "", "max-stress", "tsai-hill", "tsai-wu", "max-strain", "hashin", "puck"};
constexpr std::array<std::string_view, 7> kLabels = {
    "", "Maximum stress", "Tsai-Hill", "Tsai-Wu", "Maximum strain", "Hashin", "Puck"};
constexpr std::array<std::string_view, 7> kNumbers = {"", "1", "2", "3", "4", "5", "6"};

}  // namespace

int criterion_number(std::string_view text, std::string& error) {
  const std::string name = folded_cell(text);
  // An empty folded name means Tsai-Wu, 3; the tests show that blank-only text folds to empty as
  // well.
  if (name.empty()) return 3;
  for (size_t k = 1; k < kSpellings.size(); ++k) {
    // The folded text is matched as a plain string, so " 4 " matches "4" while "01" matches
    // nothing.
    if (name == kSpellings[k] || name == kNumbers[k]) return int(k);
  }
  // The message quotes the text trimmed but not folded: " 7 " is quoted as '7', and "Hoffman"
  // would keep its case.
  error.assign(1, '\'')
      .append(trimmed_cell(text))
      .append("' is not max-stress, tsai-hill, tsai-wu, max-strain, hashin, puck or 1 to 6");
  return 0;
}

std::string_view criterion_spelling(int criterion) {
  return criterion >= 1 && criterion < int(kSpellings.size()) ? kSpellings[size_t(criterion)]
                                                              : std::string_view{};
}

std::string_view criterion_label(int criterion) {
  return criterion >= 1 && criterion < int(kLabels.size()) ? kLabels[size_t(criterion)]
                                                           : std::string_view{};
}

}  // namespace quarven
