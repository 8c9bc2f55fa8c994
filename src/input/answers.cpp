/*
 * Both ask_yes_no overloads share one loop that writes the question and repeats it until an
 * accepted letter comes. ask_menu_choice repeats the menu until an accepted integer comes, and
 * uses read_or_refuse for each read. Any point where the console input has ended goes to
 * stop_at_end_of, which throws FatalError instead of returning.
 */
#include "input/answers.h"

#include <algorithm>

#include "records/fatal_error.h"
#include "records/record_writer.h"

namespace quarven {
namespace {

constexpr RecordFormat kYesNoError{
    R"f(/, /, "   ***ERROR!***", /, /,
       "  POR FAVOR, INTRODUZCA UNA DE LAS DOS RESPUESTAS SIGUIENTES:", /,
       '     "S" O "s" (LO CUAL SIGNIFICA "SI"), O', /,
       '     "N" O "n" (LO CUAL SIGNIFICA "NO")', /)f"};

// problem is null only together with listing; the public overloads keep that pairing, so
// listing(*problem) is reached only with a problem.
char ask_yes_no_impl(Console& console, const RecordFormat& question, const LaminateProblem* problem,
                     ListingWriter listing) {
  write_record(console.output, question);
  while (true) {
    std::optional<char> answer = read_answer_character(console.input);
    // stop_at_end_of throws, so *answer below is only reached when a character was read.
    if (!answer) stop_at_end_of(console.input);
    switch (*answer) {
      case 'S':
      case 's':
      case 'N':
      case 'n':
        return *answer;
      default:
        break;
    }
    // The order is error block, then listing, then question, so that the question is the last
    // thing on screen before the next read.
    write_record(console.output, kYesNoError);
    if (listing != nullptr) listing(*problem, console.output);
    write_record(console.output, question);
  }
}

}  // namespace

char ask_yes_no(Console& console, const RecordFormat& question) {
  return ask_yes_no_impl(console, question, nullptr, nullptr);
}

char ask_yes_no(Console& console, const RecordFormat& question, const LaminateProblem& problem,
                ListingWriter listing) {
  return ask_yes_no_impl(console, question, &problem, listing);
}

int ask_menu_choice(Console& console, const RecordFormat& menu, const RecordFormat& error_block,
                    std::initializer_list<int> accepted) {
  while (true) {
    write_record(console.output, menu);
    int choice = 0;
    // A failed read has already written the error block inside read_or_refuse, so continue only
    // writes the menu again, not the block a second time.
    if (!read_or_refuse(console, error_block, {choice})) continue;
    // With an empty accepted list every choice is refused and the loop never returns.
    if (std::find(accepted.begin(), accepted.end(), choice) != accepted.end()) return choice;
    write_record(console.output, error_block);
  }
}

bool read_or_refuse(Console& console, const RecordFormat& error_block,
                    std::initializer_list<FreeFormItem> items) {
  ReadStatus status = read_free_form(console.input, items);
  if (status == ReadStatus::ok) return true;
  write_record(console.output, error_block);
  // The block is written before the throw so that the user still sees why the answer was refused.
  if (status == ReadStatus::end_of_file) stop_at_end_of(console.input);
  return false;
}

void stop_at_end_of(const LineSource& source) {
  throw FatalError("FIN DE LOS DATOS AL LEER DE " + source.name());
}

}  // namespace quarven
