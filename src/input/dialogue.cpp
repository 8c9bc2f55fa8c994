// The whole problem input, from the analysis-type menu to the criterion menu.
#include "input/dialogue.h"

#include "input/answers.h"
#include "input/stages.h"
#include "records/record_writer.h"

namespace quarven {
namespace {

// The first question of the run. The answer picks one of the two choices and becomes
// analysis_mode, which later decides whether read_loads asks for unit loads or for an envelope
// pair.
constexpr RecordFormat kAnalysisMenu{
    R"f("  DESEA REALIZAR UN ANALISIS DE FALLO DE PRIMERA LAMINA", /,
       "  PARA UNA COMBINACION CONOCIDA DE CARGAS UNITARIAS EN EL PLANO", /,
       "  Y MOMENTOS RESULTANTES (TAL COMO SE DESCRIBE EN LA SECCION 7.3.1)?", /, /,
       "       **** O ****", /, /,
       "  DESEA GENERAR LOS DATOS QUE PUEDAN SER USADOS PARA GENERAR LA", /,
       "  ENVOLVENTE DE FALLO DE PRIMERA LAMINA (TAL COMO SE DECRIBE", /,
       "  EN LA SECCION 7.4)?", /, /,
       "     1 = FUERZAS/MOMENTOS UNITARIOS", /,
       "     2 = ENVOLVENTE DE FALLO", /)f"};
// The error block that ask_menu_choice gets together with the analysis menu.
constexpr RecordFormat kAnalysisMenuError{
    R"f(/, /, "      ***ERROR!****", /, /,
       '  DEBE INTRODUCIR UNO DE LOS NUMEROS SIGUIENTES: "1" O "2"', /)f"};

constexpr RecordFormat kCriterionMenu{
    R"f(/, " SELECCIONE EL CRITERIO DE FALLO A UTILIZAR:", /, /,
       "   1 = TENSION MAXIMA", /,
       "   2 = TSAI-HILL", /,
       "   3 = TSAI-WU (EL TERMINO X12 SERA CALCULADO USANDO EQ 5.61)", /, /)f"};
constexpr RecordFormat kCriterionMenuError{
    R"f(/, /, "    ****ERROR!****", /, /,
       "  DEBE INDICAR EL TIPO DE CRITERIO DE FALLO QUE", /,
       "  SE UTILIZARA INTRODUCIENDO: 1, 2, O 3", /, /)f"};

}  // namespace

// The stages run in a fixed order that later stages rely on. Strengths are asked for materials
// 1..material_count, and typed plies are checked against material_count. The laminate listing
// looks up each ply's material thickness, and read_loads branches on analysis_mode. So no stage
// can move ahead of the stage that fills those fields.
void read_problem(LaminateProblem& problem, Console& console) {
  problem.analysis_mode = ask_menu_choice(console, kAnalysisMenu, kAnalysisMenuError,
                                          {GIVEN_UNIT_LOADS, FAILURE_ENVELOPE});
  read_materials(problem, console);
  read_strengths(problem, console);
  read_laminate(problem, console);
  read_loads(problem, console);
  read_environment(problem, console);
  // The criterion is asked last. The tests store answer 3 as criterion 3 and answer 2 as criterion
  // 2.
  problem.criterion = ask_menu_choice(console, kCriterionMenu, kCriterionMenuError,
                                      {MAXIMUM_STRESS, TSAI_HILL, TSAI_WU});
}

}  // namespace quarven
