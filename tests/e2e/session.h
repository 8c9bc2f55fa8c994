// Scripted console sessions for whole runs: a complete dialogue whose stages
// a test replaces one at a time, and helpers to look for exact blocks in the
// console output.
#pragma once

#include <string>
#include <string_view>

namespace quarven::e2e {

// The answers of one complete run, stage by stage, each line ending in "\n".
// The defaults type one material, its strengths, a two-ply laminate [0/90],
// the unit load Nxx = 1, 177 and 21 degrees, 0.5 % moisture and criterion 1.
struct Session {
  std::string analysis = "1\n";
  std::string materials =
      "N\n"
      "1\n"
      "181000 10300 0.28 7170\n"
      "0.02E-6 22.5E-6\n"
      "0 0.006\n"
      "0.125\n"
      "S\n";
  std::string strengths =
      "N\n"
      "1500 1500 40 246 68\n"
      "S\n";
  std::string laminate =
      "N\n"
      "N\n"
      "2\n"
      "1 0\n"
      "1 90\n"
      "S\n";
  std::string loads =
      "1 0 0 0 0 0\n"
      "S\n";
  std::string environment =
      "177\n"
      "21\n"
      "0.5\n"
      "S\n";
  std::string criterion = "1\n";
  std::string pause = "\n";

  std::string text() const {
    return analysis + materials + strengths + laminate + loads + environment + criterion + pause;
  }
};

// The time limit of a run that ends at a question with no answer left. Its
// standard input is a file, so the end of the answers is seen at once and
// the program cannot wait for more: what it must not do is loop, and a loop
// runs past any limit. The limit is that bound alone, never a measure of
// speed: a loaded machine (a parallel ctest beside other builds) may take
// seconds to start a process, and a run killed there would fail the test
// with half its output.
inline constexpr double kPromptEnd = 60.0;

// Answers that read all three data files and confirm what they hold.
inline constexpr std::string_view kMaterialsFromFile = "S\nS\n";
inline constexpr std::string_view kStrengthsFromFile = "S\nS\n";
inline constexpr std::string_view kLaminateFromFile = "S\nS\n";

// Number of non-overlapping occurrences of `needle` in `text`.
inline int occurrences(std::string_view text, std::string_view needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

inline bool contains(std::string_view text, std::string_view needle) {
  return text.find(needle) != std::string_view::npos;
}

// The output from the first occurrence of `from` (inclusive) to the first
// occurrence of `to` after it (exclusive); empty when either is missing.
inline std::string between(std::string_view text, std::string_view from, std::string_view to) {
  size_t start = text.find(from);
  if (start == std::string_view::npos) return {};
  size_t end = text.find(to, start + from.size());
  if (end == std::string_view::npos) return {};
  return std::string(text.substr(start, end - start));
}

}  // namespace quarven::e2e
