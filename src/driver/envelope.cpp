// The first-ply failure envelope in the plane of two chosen resultants,
// residual stresses of the temperature and moisture change included.
//
// The four axis intercepts are found first; the walk then goes in 500 equal
// steps along each straight side of the quadrilateral that joins them, and
// the direction from the origin to each step of the walk is the load
// direction of the next point.
#include "driver/envelope.h"

#include <cmath>
#include <sstream>
#include <string_view>

#include "driver/analysis.h"
#include "driver/analysis_support.h"
#include "driver/program.h"
#include "mechanics/single_precision.h"
#include "records/record_writer.h"

namespace quarven {
namespace {

constexpr RecordFormat kMaxStressTitle{
    R"("          **PROGRAMA QUARVEN***", /,
       " PREDICCION DEL FALLO DEL LAMINADO BASANDOSE EN EL", /,
       "      CRITERIO DE TENSION MAXIMA", /, /)"};
constexpr RecordFormat kTsaiHillTitle{
    R"("          **PROGRAMA QUARVEN***", /,
       " PREDICCION DEL FALLO DEL LAMINADO BASANDOSE EN EL", /,
       "      CRITERIO DE FALLO DE TSAI-HILL", /, /)"};
constexpr RecordFormat kTsaiWuTitle{
    R"("          **PROGRAMA QUARVEN***", /,
       " PREDICCION DEL FALLO DEL LAMINADO BASANDOSE EN EL", /,
       "      CRITERIO DE FALLO DE TSAI-WU", /, /)"};
constexpr RecordFormat kTemperatures{
    R"("  TEMPERATURA A LA CUAL EL LAMINADO ESTA LIBRE DE TENSIONES = ", F6.1, " GRADOS", /,
       "  TEMPERATURA DE SERVICIO = ", F6.1, " GRADOS", /,
       "  VARIACION DE TEMPERATURA = ", F6.1, " GRADOS", /,
       "  VARIACION DEL CONTENIDO DE HUMEDAD = ", F4.2, "%", /, /)"};
constexpr RecordFormat kMaxStressHeading1{
    R"("                                   FAILED  FAILURE")"};
constexpr RecordFormat kHeading1{R"("                                   FAILED")"};
constexpr RecordFormat kMaxStressHeading2{
    R"("        ", A3, "             ", A3, "        LAMINA    TIPO")"};
constexpr RecordFormat kHeading2{R"("        ", A3, "             ", A3, "        LAMINA")"};
// Under Tsai-Hill and Tsai-Wu the failure type is not given: the record ends
// after the ply number.
constexpr RecordFormat kPoint{"3X, E13.7, 3X, E13.7, 4X, I2, 5X, A6"};

constexpr RecordFormat kClosingMessage{
    R"fmt(/, " TRABAJO TERMINADO CON NORMALIDAD", /,
       ' RESULTADOS GUARDADOS EN EL ARCHIVO: "Envelop.txt"', /,
       " (DIBUJE LOS RESULTADOS DE ESTE ARCHIVO PARA CREAR UNA SUPERFICIE DE FALLO)")fmt"};

constexpr int kStepsPerSide = 500;

float rounded(double value) {
  return static_cast<float>(value);
}

// Loads the first resultant with `first` and the second with `second` (the
// other four stay zero), then one load-only stress analysis and the criterion.
void analyse_direction(LaminateProblem& p, float first, float second) {
  p.mechanical_loads(p.envelope_first) = first;
  p.mechanical_loads(p.envelope_second) = second;
  run_stress_analysis(p);
  apply_criterion(p);
}

void write_envelope_file(std::ostream& out, const LaminateProblem& p) {
  const bool max_stress = p.criterion == MAXIMUM_STRESS;
  write_record(out, max_stress                 ? kMaxStressTitle
                    : p.criterion == TSAI_HILL ? kTsaiHillTitle
                                               : kTsaiWuTitle);
  write_record(
      out, kTemperatures,
      {p.stress_free_temperature, p.service_temperature, p.delta_temperature, p.delta_moisture});
  const char* first_label = RESULTANT_LABELS[p.envelope_first];
  const char* second_label = RESULTANT_LABELS[p.envelope_second];
  if (max_stress) {
    write_record(out, kMaxStressHeading1);
    write_record(out, kMaxStressHeading2, {first_label, second_label});
  } else {
    write_record(out, kHeading1);
    write_record(out, kHeading2, {first_label, second_label});
  }

  // A code outside 1..3 repeats the failure type of the record before; with
  // no record before, the field is left blank.
  std::string_view mode_text = "      ";
  for (int i = 1; i <= ENVELOPE_POINT_COUNT; ++i) {
    const EnvelopePoint& point = p.envelope_points(i);
    if (max_stress) {
      if (point.failure_mode >= FIBER && point.failure_mode <= SHEAR) {
        mode_text = FAILURE_MODE_TEXTS[point.failure_mode];
      }
      write_record(out, kPoint,
                   {point.first_value, point.second_value, point.critical_ply, mode_text});
    } else {
      write_record(out, kPoint, {point.first_value, point.second_value, point.critical_ply});
    }
  }
}

}  // namespace

EnvelopeTrace trace_failure_envelope(LaminateProblem& p) {
  EnvelopeTrace trace;

  // Residual stresses: temperature and moisture change alone.
  for (int j = 1; j <= RESULTANT_COUNT; ++j) p.mechanical_loads(j) = 0;
  run_stress_analysis(p);
  keep_residual_stresses(p);

  // Load-only set-up for every further analysis. The resultants are not
  // needed again in this analysis and stay zero.
  trace.delta_temperature = p.delta_temperature;
  trace.delta_moisture = p.delta_moisture;
  p.delta_temperature = 0;
  p.delta_moisture = 0;
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    p.thermal_resultants(j) = 0;
    p.moisture_resultants(j) = 0;
  }

  // The four axis intercepts: first resultant at +1 and -1, second at +1
  // and -1. A residual failure normally shows at the first; a criterion whose
  // strengths follow the sign of the load may find it at a later one.
  const struct {
    float first, second;
    float EnvelopeTrace::*factor;
  } axes[4] = {{1.0f, 0.0f, &EnvelopeTrace::f1p},
               {-1.0f, 0.0f, &EnvelopeTrace::f1m},
               {0.0f, 1.0f, &EnvelopeTrace::f2p},
               {0.0f, -1.0f, &EnvelopeTrace::f2m}};
  for (const auto& axis : axes) {
    analyse_direction(p, axis.first, axis.second);
    if (p.critical_ply == FAILS_WITHOUT_LOAD) {
      trace.fails_without_load = true;
      return trace;
    }
    trace.*axis.factor = p.load_factor;
  }
  const float f1p = trace.f1p, f1m = trace.f1m, f2p = trace.f2p, f2m = trace.f2m;

  // The sweep, counter-clockwise from the positive first axis. The sides run
  // over points 1..500, 501..1000, 1001..1500 and 1501..2001; the absolute
  // values make the load components follow the side's quadrant whatever
  // quadrant theta itself falls in.
  float theta = 0;
  float x = f1p;
  float y = 0;
  float dx = 0;
  float dy = 0;
  for (int i = 1; i <= ENVELOPE_POINT_COUNT; ++i) {
    const float c = fcos(theta);
    const float s = fsin(theta);
    const bool left_of_second_axis = i > 500 && i <= 1500;
    const bool below_first_axis = i > 1000;
    const float d1 = left_of_second_axis ? -std::fabs(c) : c;
    const float d2 = below_first_axis ? -std::fabs(s) : s;
    analyse_direction(p, d1, d2);

    EnvelopePoint& point = p.envelope_points(i);
    point.first_value = rounded(double(p.load_factor) * d1);
    point.second_value = rounded(double(p.load_factor) * d2);
    point.critical_ply = p.critical_ply;
    if (p.criterion == MAXIMUM_STRESS) point.failure_mode = p.failure_mode;

    // Advance the walk. After points 501, 1001 and 1501 each side starts
    // exactly from its intercept.
    if (i <= 500) {
      dx = rounded(std::fabs(double(f1p) / kStepsPerSide));
      dy = rounded(std::fabs(double(f2p) / kStepsPerSide));
      x = rounded(double(x) - dx);
      y = rounded(double(y) + dy);
    } else if (i == 501) {
      dx = rounded(std::fabs(double(f1m) / kStepsPerSide));
      x = -dx;
      y = rounded(double(f2p) - dy);
    } else if (i <= 1000) {
      dx = rounded(std::fabs(double(f1m) / kStepsPerSide));
      x = rounded(double(x) - dx);
      y = rounded(double(y) - dy);
    } else if (i == 1001) {
      dy = rounded(std::fabs(double(f2m) / kStepsPerSide));
      x = rounded(double(dx) - f1m);
      y = -dy;
    } else if (i <= 1500) {
      dy = rounded(std::fabs(double(f2m) / kStepsPerSide));
      x = rounded(double(x) + dx);
      y = rounded(double(y) - dy);
    } else if (i == 1501) {
      dx = rounded(std::fabs(double(f1p) / kStepsPerSide));
      x = dx;
      y = rounded(double(dy) - f2m);
    } else {
      dx = rounded(std::fabs(double(f1p) / kStepsPerSide));
      x = rounded(double(x) + dx);
      y = rounded(double(y) + dy);
    }
    const float r = fsqrt(rounded(double(y) * y + double(x) * x));
    if (y > r) y = r;  // keeps the arc sine's argument within 1
    const float a = fasin(rounded(double(y) / r));
    if (i <= 500) {
      theta = a;
    } else if (i <= 1000) {
      theta = rounded(double(PI) - a);
    } else if (i <= 1500) {
      theta = rounded(double(a) + PI);
    } else {
      theta = rounded(double(TWO_PI) - a);
    }
  }
  return trace;
}

void generate_failure_envelope(LaminateProblem& p, Console& console) {
  const EnvelopeTrace trace = trace_failure_envelope(p);
  if (trace.fails_without_load) {
    print_residual_failure_notice(console.output, p.criterion);
    pause_and_stop(console);
    return;
  }

  ResultFile envelope("Envelop.txt");
  p.delta_temperature = trace.delta_temperature;
  p.delta_moisture = trace.delta_moisture;
  std::ostringstream content;
  write_envelope_file(content, p);
  envelope.write_and_close(content.view());

  write_record(console.output, kClosingMessage);
  pause_and_stop(console);
}

}  // namespace quarven
