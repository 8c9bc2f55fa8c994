#include "reports/envelope_report.h"

#include <string>
#include <string_view>

#include "records/record_writer.h"
#include "reports/result_layout.h"

namespace quarven {
namespace {

constexpr RecordFormat kTitle{"A, /, A, /, A, /, /"};
constexpr RecordFormat kConditions{
    R"(A, F6.1, " GRADOS", /, A, F6.1, " GRADOS", /, A, F6.1, " GRADOS", /, A, F4.2, "%", /, /)"};
constexpr RecordFormat kText{"A"};
// Under Tsai-Hill and Tsai-Wu the failure type is not given: the record ends
// after the ply number. Otherwise the six characters of FAILURE_MODE_TEXTS.
constexpr RecordFormat kPoint{"3X, E13.7, 3X, E13.7, 4X, I2, 5X, A6"};

}  // namespace

void write_envelope_file(std::ostream& out, const LaminateProblem& p) {
  // Named as apply_criterion chooses: anything outside 1..6 is Tsai-Wu.
  const int criterion =
      p.criterion >= MAXIMUM_STRESS && p.criterion <= CRITERION_COUNT ? p.criterion : TSAI_WU;
  const bool with_modes = criterion_has_modes(criterion);
  write_record(out, kTitle,
               {layout::kEnvelopeTitle, layout::kEnvelopeSubject,
                layout::kCriterionLines[static_cast<size_t>(criterion)]});
  const auto& label = layout::kConditionLabels;
  write_record(out, kConditions,
               {label[0], p.stress_free_temperature, label[1], p.service_temperature, label[2],
                p.delta_temperature, label[3], p.delta_moisture});
  const std::string heading_1 = layout::envelope_heading_1(with_modes);
  const std::string heading_2 = layout::envelope_heading_2(
      RESULTANT_LABELS[p.envelope_first], RESULTANT_LABELS[p.envelope_second], with_modes);
  write_record(out, kText, {std::string_view(heading_1)});
  write_record(out, kText, {std::string_view(heading_2)});

  // A code outside 1..10 repeats the failure type of the record before; with
  // no record before, the field is left blank.
  std::string_view mode_text = "      ";
  for (int i = 1; i <= ENVELOPE_POINT_COUNT; ++i) {
    const EnvelopePoint& point = p.envelope_points(i);
    if (with_modes) {
      if (point.failure_mode >= FIBER && point.failure_mode <= FAILURE_MODE_COUNT) {
        mode_text = FAILURE_MODE_TEXTS[point.failure_mode];
      }
      write_record(out, kPoint,
                   {point.first_value, point.second_value, point.critical_ply, mode_text});
    } else {
      write_record(out, kPoint, {point.first_value, point.second_value, point.critical_ply});
    }
  }
}

}  // namespace quarven
