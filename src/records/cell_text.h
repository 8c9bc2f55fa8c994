// The text of a table cell or a typed name as the programs compare it:
// without the blanks and tabs around it, and without regard to the case of
// its ASCII letters (whatever the locale).
#pragma once

#include <string>
#include <string_view>

namespace quarven {

// Without the blanks and tabs around it.
std::string_view trimmed_cell(std::string_view text);

// With the ASCII letters A to Z in lower case, every other byte as it is.
std::string lower_case(std::string_view text);

// Trimmed and in lower case, for names compared without regard to case.
std::string folded_cell(std::string_view text);

}  // namespace quarven
