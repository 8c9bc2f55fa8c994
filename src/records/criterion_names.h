// The spellings of the three failure criteria in tables and options, shared
// by every command that reads them.
#pragma once

#include <string>
#include <string_view>

namespace quarven {

// The criterion a table cell or an option names: "max-stress" or 1,
// "tsai-hill" or 2, "tsai-wu" or 3, in any case and with blanks around;
// empty is Tsai-Wu. The number is the console dialogue's (1 maximum stress,
// 2 Tsai-Hill, 3 Tsai-Wu); 0 with the reason ("'x' is not max-stress, ...")
// for anything else.
int criterion_number(std::string_view text, std::string& error);

}  // namespace quarven
