// The spellings of the failure criteria in tables and options, and their
// names in pictures, shared by every command that reads or shows them.
#pragma once

#include <string>
#include <string_view>

namespace quarven {

// The criterion a table cell or an option names: "max-stress" or 1,
// "tsai-hill" or 2, "tsai-wu" or 3, "max-strain" or 4, "hashin" or 5,
// "puck" or 6, in any case and with blanks around; empty is Tsai-Wu. The
// numbers 1..3 are the console dialogue's; 0 with the reason ("'x' is not
// max-stress, ...") for anything else.
int criterion_number(std::string_view text, std::string& error);

// The spelling of criterion 1..6 ("max-stress", ..., "puck"); empty for
// any other number.
std::string_view criterion_spelling(int criterion);

// The criterion's name in a legend: "Maximum stress", "Tsai-Hill",
// "Tsai-Wu", "Maximum strain", "Hashin", "Puck"; empty for any other number.
std::string_view criterion_label(int criterion);

}  // namespace quarven
