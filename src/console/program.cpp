#include "console/program.h"

#include <cstdlib>
#include <new>
#include <string>

#include "analysis/analysis.h"
#include "console/console_analyses.h"
#include "input/dialogue.h"
#include "records/fatal_error.h"
#include "records/record_writer.h"

namespace quarven {
namespace {

constexpr RecordFormat kBanner{
    R"("                 ***PROGRAMA QUARVEN*****", /, /,
       "            ANALISIS DE LAMINADOS DE MATERIALES COMPUESTOS", /,
       "            TEORIA CLASICA DE LAMINADOS CON TENSIONES RESIDUALES", /,
       "                TERMICAS E HIGROMETRICAS", /, /,
       "  ESTE PROGRAMA ESTUDIA EL FALLO POR ROTURA POR PRIMERA LAMINA", /,
       "  DE UN LAMINADO DE VARIAS LAMINAS CON DIFERENTES ORIENTACIONES", /,
       "  DE LAS FIBRAS EN CADA UNA DE ELLAS, BASANDOSE EN LA TEORIA", /,
       "  CLASICA DE LAMINADOS Y UTILIZANDO UN CRIERIO DE FALLO A ELEGIR", /)"};

constexpr RecordFormat kPausePrompt{
    R"(" PULSE INTRO PARA TERMINAR, O ESCRIBA UNA ORDEN DEL SISTEMA:")"};

// Ends the run with one diagnostic line after everything already written.
int report_fatal(Console& console, std::ostream& errors, const char* message) {
  console.output.flush();
  errors << "QUARVEN: " << message << '\n';
  errors.flush();
  return 1;
}

}  // namespace

void pause_and_stop(Console& console) {
  std::string line;
  while (true) {
    write_record(console.output, kPausePrompt);
    if (!console.input.next_line(line) || line.empty()) return;
    // The typed line is the user's own command, run as at a system prompt;
    // its output must follow everything written so far.
    console.output.flush();
    [[maybe_unused]] int status =
        console.run_command ? console.run_command(line.c_str()) : std::system(line.c_str());
  }
}

int run_program(Console& console, std::ostream& errors) {
  // The one record of the run: static, so nothing of it lives on the stack
  // or the heap; cleared for every run.
  static LaminateProblem problem;
  problem = LaminateProblem{};
  try {
    write_record(console.output, kBanner);
    read_problem(problem, console);
    prepare_laminate(problem);
    if (problem.analysis_mode == FAILURE_ENVELOPE) {
      generate_failure_envelope(problem, console);
    } else {
      analyse_given_loads(problem, console);
    }
  } catch (const FatalError& error) {
    return report_fatal(console, errors, error.what());
  } catch (const std::bad_alloc&) {
    // Only a console line of gigabytes can exhaust memory: the record
    // itself is static and nothing else grows with the input.
    return report_fatal(console, errors, "MEMORIA INSUFICIENTE PARA LEER LA CONSOLA");
  }
  console.output.flush();
  return 0;
}

}  // namespace quarven
