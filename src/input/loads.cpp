// The load side: the six unit loads or the two envelope resultants, then the
// temperatures and the moisture content. Nothing here goes to a data file.
#include "analysis/problem_input.h"
#include "input/answers.h"
#include "input/stages.h"
#include "records/record_writer.h"

namespace quarven {
namespace {

constexpr RecordFormat kEnvelopeFirstQuestion{
    R"f(/, /, "   LOS DATOS DE LA ENVOLVENTE DE FALLO DE ROTURA DE PRIMERA LAMINA", /,
       "   BASANDOSE EN UNA COMBINACION DE DOS RESULTANTES VAN A SER GENERADOS", /, /,
       "   SELECCIONE LA PRIMERA RESULTANTE A SER CONSIDERADA:", /,
       "      Nxx = 1", /, "      Nyy = 2", /, "      Nxy = 3", /,
       "      Mxx = 4", /, "      Myy = 5", /, "      Mxy = 6", /, /)f"};
constexpr RecordFormat kEnvelopeSecondQuestion{
    R"f("    SELECCIONE LA SEGUNDA RESULTANTE A SER CONSIDERADA:", /,
       "      Nxx = 1", /, "      Nyy = 2", /, "      Nxy = 3", /,
       "      Mxx = 4", /, "      Myy = 5", /, "      Mxy = 6", /, /)f"};
// For an answer that cannot be read. kEnvelopeRangeError covers a readable answer outside 1..6.
constexpr RecordFormat kEnvelopeReadError{
    R"f(/, /, "   ****ERROR!****", /, /, "  DEBE INTRODUCIR UN VALOR DENTRO DEL RANGO DE 1 A 6", /)f"};
constexpr RecordFormat kEnvelopeRangeError{
    R"f(/, /, "      ***ERROR!****", /, /, "  DEBE INTRODUCIR UN VALOR DEL RANGO ENTRE 1 A 6", /)f"};
constexpr RecordFormat kEnvelopeSameError{
    R"f(/, /, "      ***ERROR!***", /, /,
       "  DEBEN ESPECIFICARSE LAS DOS RESULTANTES DISTINTAS A SER CONSIDERADAS", /)f"};

constexpr RecordFormat kUnitLoadQuestion{
    R"f(/, /, "   VA A REALIZARSE UN ANALISIS DE FALLO PARA UNA COMBINACION", /,
       "   CONCRETA DE FUERZAS EN EL PLANO Y MOMENTOS FLECTORES.", /, /,
       "   INTRODUZCA CARGAS UNITARIAS PARA Nxx, Nyy, Nxy, Mxx, Myy, Y Mxy", /)f"};
constexpr RecordFormat kUnitLoadReadError{
    R"f(/, /, "          ****ERROR!****", /, /,
       "  LAS CARGAS UNITARIAS DEBEN INTRODUCIRSE A TRAVES DE VALORES NUMERICOS", /, /)f"};
// Shown when all six unit loads are zero, since an all-zero combination is refused.
constexpr RecordFormat kUnitLoadZeroError{
    R"f(/, /, "             ****ERROR!****", /, /,
       "   AL MENSOS UNA CARGA UNITARIA DEBE SER DISTINTA DE CERO", /, /)f"};
// Echoes the six loads in one row for the confirmation that follows.
constexpr RecordFormat kUnitLoadEcho{
    R"f(/, /, "    LAS CARGAS UNITARIAS SIGUIENTES HAN SIDO INTRODUCIDAS:", /, /,
       "    Nxx        Nyy        Nxy        Mxx        Myy        Mxy", /, 6(E10.3, 1X))f"};

constexpr RecordFormat kStressFreeQuestion{
    R"f(/, "   INTRODUZCA LA TEMPERATURA (EN GRADOS) A LA QUE EL", /,
       "   LAMINADO SE ENCUENTRA LIBRE DE TENSIONES", /,
       "   (A MENUDO, ESTA TEMPERATURA COINCIDE CON LA DE CURADO)", /)f"};
constexpr RecordFormat kServiceQuestion{
    R"f(/, "   INTRODUZCA LA TEMPERATURA DE SERVICIO (GRADOS)")f"};
constexpr RecordFormat kMoistureQuestion{
    R"f(/, "   EL CONTENIDO INICIAL DE HUMEDAD QUE SE SUPONE ES 0.00%", /,
       "   INTRODUZCA EL CONTENIDO FINAL DE HUMEDAD (EN %; DEBE SER POSITIVO)", /)f"};
// The echo for confirmation, including the computed temperature change.
constexpr RecordFormat kEnvironmentEcho{
    R"f(/, /, "  LOS SIGUIENTES DATOS HAN SIDO INTRODUCIDOS:", /, /,
       "     TEMPERATURA LAMINADO LIBRE DE TENSIONES = ", F6.1, " GRADOS", /,
       "     TEMPERATURA DE SERVICIO = ", F6.1, " GRADOS", /,
       "     VARIACION DE TEMPERATURA = ", F6.1, " GRADOS", /,
       "     VARIACION DEL CONTENIDO DE HUMEDAD = ", F4.2, "%")f"};

// Resultant indices run 1..RESULTANT_COUNT, in the menu's order Nxx, Nyy, Nxy, Mxx, Myy, Mxy.
bool in_resultant_range(int index) {
  return index >= 1 && index <= RESULTANT_COUNT;
}

// The pair is final once valid: no echo, no confirmation. Equal resultants
// send the user back to the first question.
void read_envelope_resultants(LaminateProblem& p, Console& console) {
  while (true) {
    write_record(console.output, kEnvelopeFirstQuestion);
    // An unreadable first answer asks the first question again.
    if (!read_or_refuse(console, kEnvelopeReadError, {p.envelope_first})) continue;
    if (!in_resultant_range(p.envelope_first)) {
      write_record(console.output, kEnvelopeRangeError);
      continue;
    }
    while (true) {
      write_record(console.output, kEnvelopeSecondQuestion);
      // An unreadable second answer asks only the second question again, and the first answer
      // stays.
      if (!read_or_refuse(console, kEnvelopeReadError, {p.envelope_second})) continue;
      // Equality is checked before the range, and leaving the inner loop goes back to the first
      // question. For example, with first 5 and second 5, the user gets the same-resultant error
      // and question one again. With first 5 and second 7, the user gets the range error and
      // question two again.
      if (p.envelope_second == p.envelope_first) {
        write_record(console.output, kEnvelopeSameError);
        break;
      }
      if (!in_resultant_range(p.envelope_second)) {
        write_record(console.output, kEnvelopeRangeError);
        continue;
      }
      return;
    }
  }
}

// The comparison is exact, so only 0 and -0 count as zero; 1E-30 is a nonzero load.
bool all_zero(const Resultants& loads) {
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    if (loads(j) != 0) return false;
  }
  return true;
}

void read_unit_loads(LaminateProblem& p, Console& console) {
  Resultants& u = p.unit_loads;
  while (true) {
    write_record(console.output, kUnitLoadQuestion);
    // All six loads come in one answer, and a refused answer asks for all six again.
    if (!read_or_refuse(console, kUnitLoadReadError, {u(1), u(2), u(3), u(4), u(5), u(6)})) {
      continue;
    }
    // At least one load must be nonzero. The test's 0 0 0 1.5 0 -2 passes.
    if (all_zero(u)) {
      write_record(console.output, kUnitLoadZeroError);
      continue;
    }
    write_record(console.output, kUnitLoadEcho, {u(1), u(2), u(3), u(4), u(5), u(6)});
    // Rejecting the echo asks for all six loads again, from the first question.
    if (is_yes(ask_yes_no(console, kConfirmationQuestion))) return;
  }
}

}  // namespace

void read_loads(LaminateProblem& p, Console& console) {
  // Cleared first, so the envelope mode, which never reads the loads, leaves all six at zero, as
  // its test expects.
  p.unit_loads = Resultants{};
  // Any mode other than FAILURE_ENVELOPE asks for unit loads.
  if (p.analysis_mode == FAILURE_ENVELOPE) {
    read_envelope_resultants(p, console);
  } else {
    read_unit_loads(p, console);
  }
}

void read_environment(LaminateProblem& p, Console& console) {
  while (true) {
    write_record(console.output, kStressFreeQuestion);
    read_free_form_or_stop(console.input, {p.stress_free_temperature});
    write_record(console.output, kServiceQuestion);
    read_free_form_or_stop(console.input, {p.service_temperature});
    // Computed as soon as both temperatures are known. The tests give -156 for 177 stress-free and
    // 21 service, so the change is the service temperature minus the stress-free one.
    p.delta_temperature = temperature_change(p.stress_free_temperature, p.service_temperature);
    write_record(console.output, kMoistureQuestion);
    read_free_form_or_stop(console.input, {p.delta_moisture});
    write_record(
        console.output, kEnvironmentEcho,
        {p.stress_free_temperature, p.service_temperature, p.delta_temperature, p.delta_moisture});
    // Rejecting the echo asks all three values again and recomputes the change.
    if (is_yes(ask_yes_no(console, kConfirmationQuestion))) return;
  }
}

}  // namespace quarven
