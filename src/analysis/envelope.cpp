// The first-ply failure envelope in the plane of two chosen resultants,
// residual stresses of the temperature and moisture change included.
//
// The four axis intercepts are found first; the walk then goes in 500 equal
// steps along each straight side of the quadrilateral that joins them, and
// the direction from the origin to each step of the walk is the load
// direction of the next point.
#include "analysis/envelope.h"

#include <cmath>

#include "analysis/analysis.h"
#include "numeric/single_precision.h"

namespace quarven {
namespace {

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

}  // namespace

EnvelopeTrace trace_failure_envelope(LaminateProblem& p) {
  EnvelopeTrace trace;

  const ResidualPart residual = set_up_load_only(p);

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
    if (criterion_has_modes(p.criterion)) point.failure_mode = p.failure_mode;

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
  // The changes as entered again, for the file that shows them.
  restore_residual_part(p, residual);
  return trace;
}

}  // namespace quarven
