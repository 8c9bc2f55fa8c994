// Analysis mode 1 on the console: first-ply failure under the typed unit
// loads, "Answer.txt", the console summary and the pause.
#include <sstream>

#include "analysis/first_ply_failure.h"
#include "console/console_analyses.h"
#include "console/program.h"
#include "console/result_file.h"
#include "records/record_writer.h"
#include "reports/answer_report.h"

namespace quarven {
namespace {

// The three values fill I2, E11.3 and I2 in order: critical ply, load factor, critical ply again;
// a factor of 125 prints as 0.125E+03.
constexpr RecordFormat kSummary{
    R"(/, /, " LA LAMINA NO ", I2, " FALLARIA SI LAS CARGAS UNIDAD", /,
       "  SE INCREMENTAN POR UN FACTOR DE ", E11.3, /, /,
       "  0, DICHO DE OTRO MODO, LA LAMINA ", I2, " FALLARA SI LAS CARGAS SE INCREMENTAN", /,
       "  HASTA LOS SIGUIENTES VALORES:", /, /,
       "    Nxx        Nyy        Nxy        Mxx        Myy        Mxy")"};
// Six E10.3 fields, each followed by one space, one per resultant from Nxx to Mxy.
constexpr RecordFormat kFailureLoads{"6(E10.3, 1X)"};
// Inside the single-quoted string the doubled quote prints as one apostrophe, so the record reads
// SIDO'  GUARDADOS.
constexpr RecordFormat kReportNamed{
    R"(/, /,
       '  UNA DETALLADA DESCRIPCION DE LOS RESULTADOS HAN SIDO''  GUARDADOS EN EL ARCHIVO: "Answer.txt"',
       /)"};

}  // namespace

void analyse_given_loads(LaminateProblem& p, Console& console) {
  analyse_first_ply_failure(p);
  // FAILS_WITHOUT_LOAD marks failure under the temperature and moisture change alone; in that case
  // no Answer.txt is written.
  if (p.critical_ply == FAILS_WITHOUT_LOAD) {
    print_residual_failure_notice(console.output, p.criterion);
    pause_and_stop(console);
    return;
  }

  ResultFile answer("Answer.txt");
  std::ostringstream report;
  write_results_report(report, p);
  answer.write_and_close(report.str());

  std::ostream& out = console.output;
  write_record(out, kSummary, {p.critical_ply, p.load_factor, p.critical_ply});
  // The failure loads are the unit loads scaled by load_factor, so a zero unit load prints as
  // zero.
  const Resultants& f = p.failure_loads;
  write_record(out, kFailureLoads, {f(1), f(2), f(3), f(4), f(5), f(6)});
  write_record(out, kReportNamed);
  pause_and_stop(console);
}

}  // namespace quarven
