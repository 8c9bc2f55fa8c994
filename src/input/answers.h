// What every question of the dialogue shares: the yes/no question, the
// numeric menu, and the reads that refuse a wrong answer with an error block.
#pragma once

#include <initializer_list>

#include "problem/problem.h"
#include "records/console.h"
#include "records/free_form.h"
#include "records/record_format.h"

namespace quarven {

// The question block of every confirmation.
inline constexpr RecordFormat kConfirmationQuestion{
    R"f(/, "    ES CORRECTO TODO LO ANTERIOR? (S/N)", /)f"};

// Writes the listing of a stage again after a refused confirmation answer.
using ListingWriter = void (*)(const LaminateProblem& problem, std::ostream& out);

// The yes/no question: writes the question block and reads answer lines until
// one begins with S, s, N or n, which it returns. A refused answer writes the
// yes/no error block, then the listing (when one is given) and the question
// again. The end of the console input ends the run.
char ask_yes_no(Console& console, const RecordFormat& question);
char ask_yes_no(Console& console, const RecordFormat& question, const LaminateProblem& problem,
                ListingWriter listing);

inline bool is_yes(char answer) {
  return answer == 'S' || answer == 's';
}

// The numeric menu: writes the menu block and reads one integer until it is
// one of the accepted values; anything else writes the error block and the
// whole menu again.
int ask_menu_choice(Console& console, const RecordFormat& menu, const RecordFormat& error_block,
                    std::initializer_list<int> accepted);

// One console read of a question that refuses what it cannot read: true when
// every item was filled. Otherwise the error block is written and false
// returned so that the caller asks again; when the console input has ended
// the run ends right after the block, since no later answer can come.
bool read_or_refuse(Console& console, const RecordFormat& error_block,
                    std::initializer_list<FreeFormItem> items);

// Ends the run: the source ended where an answer was needed.
[[noreturn]] void stop_at_end_of(const LineSource& source);

}  // namespace quarven
