// Analysis mode 2 on the console: the failure envelope, "Envelop.txt", the
// closing message and the pause.
#include <sstream>

#include "analysis/envelope.h"
#include "console/console_analyses.h"
#include "console/program.h"
#include "console/result_file.h"
#include "records/record_writer.h"
#include "reports/envelope_report.h"

namespace quarven {
namespace {

// Each slash starts a new record, so the message begins with an empty line before its three text
// lines.
constexpr RecordFormat kClosingMessage{
    R"fmt(/, " TRABAJO TERMINADO CON NORMALIDAD", /,
       ' RESULTADOS GUARDADOS EN EL ARCHIVO: "Envelop.txt"', /,
       " (DIBUJE LOS RESULTADOS DE ESTE ARCHIVO PARA CREAR UNA SUPERFICIE DE FALLO)")fmt"};

}  // namespace

void generate_failure_envelope(LaminateProblem& p, Console& console) {
  // If the trace finds the laminate failing under the residual stresses alone, only the notice and
  // the pause follow and Envelop.txt is never written.
  const EnvelopeTrace trace = trace_failure_envelope(p);
  if (trace.fails_without_load) {
    print_residual_failure_notice(console.output, p.criterion);
    pause_and_stop(console);
    return;
  }

  ResultFile envelope("Envelop.txt");
  std::ostringstream content;
  write_envelope_file(content, p);
  envelope.write_and_close(content.str());

  // The closing message is written only after the envelope file has been written and closed.
  write_record(console.output, kClosingMessage);
  pause_and_stop(console);
}

}  // namespace quarven
