// The form's analysis: the problem record built from the fields, solved as
// the console program solves it, and its results as the page shows them.
#include <exception>
#include <memory>
#include <optional>
#include <sstream>

#include "analysis/criterion_parameter_checks.h"
#include "analysis/outcome.h"
#include "analysis/problem_input.h"
#include "analysis/solve.h"
#include "pictures/plots.h"
#include "pictures/result_files.h"
#include "problem/problem.h"
#include "records/cell_text.h"
#include "reports/answer_report.h"
#include "reports/envelope_report.h"
#include "web/buckling.h"
#include "web/figures.h"
#include "web/form_fields.h"
#include "web/last_ply.h"
#include "web/page.h"
#include "web/ply_list.h"

namespace quarven::web {
namespace {

// Fills the page's ply rows from the layup. The total thickness is worked out only when every
// ply's material has a known thickness, after those thicknesses are put into a scratch problem.
void list_plies(const Layup& layup, const MaterialFields& materials, Analysis& out) {
  bool every_thickness = true;
  auto p = std::make_unique<LaminateProblem>();
  int k = 0;
  for (const LayupPly& ply : layup.plies) {
    PlyRow row;
    row.ply = ++k;
    row.material = ply.material;
    row.angle = shortest(ply.angle_deg);
    // A material number above the count, or one without a thickness field, leaves the row's
    // thickness empty and cancels the total.
    const bool known = materials.count && ply.material <= *materials.count &&
                       materials.thickness[static_cast<size_t>(ply.material)].has_value();
    if (known) {
      const float thickness = *materials.thickness[static_cast<size_t>(ply.material)];
      row.thickness = figure(thickness).shown;
      p->materials(ply.material).thickness = thickness;
    } else {
      every_thickness = false;
    }
    out.plies.push_back(std::move(row));
  }
  out.symmetric = mirrored(layup.plies);
  if (every_thickness) {
    // Runs only after every ply's material thickness has been set in the problem.
    fill_plies(layup, *p);
    out.total_thickness = figure(laminate_thickness(*p)).shown;
  }
}

// Runs a report writer into a string, so the page gets the text the writer would otherwise put in
// a file.
std::string text_of(void (*write)(std::ostream&, const LaminateProblem&),
                    const LaminateProblem& p) {
  std::ostringstream text;
  write(text, p);
  return text.str();
}

// quarven-plot's picture of a result file's text; none when it cannot be drawn.
std::string picture_of(const std::string& file_text, std::string_view name) {
  // Only a ResultFileError means "no picture"; any other exception goes to the caller.
  try {
    const pictures::ResultFile file = pictures::read_result_file(file_text, name);
    if (const auto* envelope = std::get_if<pictures::EnvelopeFile>(&file)) {
      return pictures::draw_envelope(*envelope);
    }
    // Whatever is not an envelope file is drawn as a stress report.
    return pictures::draw_stresses(std::get<pictures::StressReport>(file));
  } catch (const pictures::ResultFileError&) {
    return {};
  }
}

// The page's outcome for the end of a given-loads analysis.
Outcome page_outcome(quarven::Outcome end) {
  // no_failure breaks out to the final return, which also covers any value outside the listed
  // cases.
  switch (end) {
    case quarven::Outcome::failure:
      return Outcome::failure;
    case quarven::Outcome::fails_without_load:
      return Outcome::fails_without_load;
    case quarven::Outcome::no_failure:
      break;
  }
  return Outcome::no_failure;
}

void given_loads(const LaminateProblem& problem, Analysis& out) {
  const GivenLoadsSolution s = solve_given_loads(problem);
  const LaminateProblem& state = *s.state;
  out.outcome = page_outcome(s.outcome);
  // Failure before any load leaves no report and no load factor: the page gets only the outcome
  // and the message.
  if (s.outcome == quarven::Outcome::fails_without_load) {
    out.message =
        "A ply fails under the temperature and moisture change alone, before any load: "
        "there is no load factor.";
    return;
  }
  // The console program writes its report for a run without failure too.
  out.answer_file = text_of(write_results_report, state);
  // Without failure the report is kept, but no load factor, failure loads or stresses are filled
  // in.
  if (s.outcome == quarven::Outcome::no_failure) {
    out.message = "No ply fails under any multiple of these unit loads.";
    return;
  }
  out.load_factor = figure(s.load_factor);
  out.critical_ply = s.critical_ply;
  out.failure_mode = failure_mode_name(s.failure_mode);
  // Resultants are numbered from 1 and the page's arrays from 0.
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    out.failure_loads[static_cast<size_t>(j - 1)] = figure(s.failure_loads(j));
  }
  for (int k = 1; k <= state.ply_count; ++k) {
    StressRow row;
    row.ply = k;
    // Faces are numbered from 1, so face 1 of ply k reads z(k) and each further face reads the
    // next z.
    for (int face = 1; face <= FACES; ++face) {
      const size_t f = static_cast<size_t>(face - 1);
      row.z[f] = figure(state.z(k + face - 1));
      for (int c = 1; c <= 3; ++c) {
        row.stress[f][static_cast<size_t>(c - 1)] = figure(state.ply_stress_12(c, k, face));
      }
    }
    out.stresses.push_back(row);
  }
  out.message = "Ply " + std::to_string(s.critical_ply) + " fails first, at " +
                out.load_factor.shown + " times the unit loads.";
  // Drawn from the report text under the name its file would have.
  out.picture = picture_of(out.answer_file, "Answer.txt");
}

void envelope(const LaminateProblem& problem, Analysis& out) {
  const EnvelopeSolution s = solve_envelope(problem);
  // Failure before any load leaves no axis factors, envelope file or picture.
  if (s.fails_without_load) {
    out.outcome = Outcome::fails_without_load;
    out.message =
        "A ply fails under the temperature and moisture change alone, before any load: "
        "there is no envelope.";
    return;
  }
  out.outcome = Outcome::envelope;
  // In the order: first resultant plus, first minus, second plus, second minus.
  out.axis_factors = {figure(s.first_plus), figure(s.first_minus), figure(s.second_plus),
                      figure(s.second_minus)};
  out.envelope_file = text_of(write_envelope_file, *s.state);
  // The labels were set in analyse_form, which reaches here only when both resultants were read
  // and differ.
  out.message = "The first-ply failure envelope in the " + out.first_label + "-" +
                out.second_label + " plane, " + std::to_string(ENVELOPE_POINT_COUNT) + " points.";
  out.picture = picture_of(out.envelope_file, "Envelop.txt");
}

}  // namespace

// Reads and checks every field first, gathering faults. Only when there are none is the problem
// filled and solved. The dereferences after the fault check rely on each reader recording a fault
// whenever it returns nothing.
Analysis analyse_form(const Form& form) {
  Analysis out;
  FieldReader fields(form);
  const MaterialFields materials = read_materials(fields, true, true);
  const std::optional<Layup> layup = read_layup(fields, materials.count);
  // The ply list is shown even when other fields have faults.
  if (layup) list_plies(*layup, materials, out);

  const std::string_view analysis = trimmed_cell(fields.text("analysis"));
  const bool is_envelope = analysis == "envelope";
  // After this fault `is_envelope` stays false, so the load fields are still read and checked.
  if (!is_envelope && analysis != "loads") fields.fault("analysis", "choose loads or envelope");

  auto problem = std::make_unique<LaminateProblem>();
  LaminateProblem& p = *problem;
  if (is_envelope) {
    const std::optional<int> first = fields.choice("first", 1, RESULTANT_COUNT);
    const std::optional<int> second = fields.choice("second", 1, RESULTANT_COUNT);
    // Equal resultants put the fault on "second". If either one is missing, the labels stay empty
    // and that reader's own fault stands.
    if (first && second && *first == *second) {
      fields.fault("second", "must differ from the first resultant");
    } else if (first && second) {
      p.envelope_first = *first;
      p.envelope_second = *second;
      out.first_label = RESULTANT_LABELS[*first];
      out.second_label = RESULTANT_LABELS[*second];
    }
  } else {
    bool all_read = true;
    bool all_zero = true;
    // The all-zero fault applies only when every load was read, so a missing load shows its own
    // fault instead.
    for (int j = 1; j <= RESULTANT_COUNT; ++j) {
      const std::optional<float> load = fields.real(lower_case(RESULTANT_LABELS[j]), Range::any);
      all_read = all_read && load.has_value();
      if (load) {
        p.unit_loads(j) = *load;
        all_zero = all_zero && *load == 0;
      }
    }
    // As the console asks: at least one unit load differs from zero.
    if (all_read && all_zero) fields.fault("nxx", "at least one unit load must differ from zero");
  }
  const std::optional<float> stress_free = fields.real("stress_free", Range::any);
  const std::optional<float> service = fields.real("service", Range::any);
  // The console asks for the moisture content as a positive percentage.
  const std::optional<float> moisture = fields.real("moisture", Range::not_negative);
  const std::optional<int> criterion = fields.choice("criterion", MAXIMUM_STRESS, CRITERION_COUNT);
  // The last-ply and plate fields are read only for a given-loads analysis.
  const std::optional<float> degradation =
      is_envelope ? std::nullopt : read_last_ply_fields(fields);
  const std::optional<tables::PlateRequest> plate =
      is_envelope ? std::nullopt : read_plate_fields(fields);
  // The chosen criterion's parameters; an empty field keeps the default.
  CriterionParameters parameters;
  // Only the chosen criterion's parameters with a non-blank field are read. Without a readable
  // criterion the loop does nothing.
  for (int k = 0; criterion && k < CRITERION_PARAMETER_COUNT; ++k) {
    const std::string name = CRITERION_PARAMETER_NAMES[k];
    if (CRITERION_OF_PARAMETER[k] != *criterion || trimmed_cell(fields.text(name)).empty())
      continue;
    if (const std::optional<float> value = fields.real(name, Range::any)) {
      const std::string fault = given_parameter_fault(k, *value);
      if (fault.empty()) {
        criterion_parameter(parameters, k) = *value;
      } else {
        // The fault text starts with the field's name and ": ", so that many characters plus two
        // are dropped to leave the reason.
        fields.fault(name, fault.substr(name.size() + 2));  // without the name
      }
    }
  }
  // The parameters within what each material's strengths allow.
  for (int m = 1; criterion && materials.count && m <= *materials.count; ++m) {
    const std::optional<MaterialStrength>& strength = materials.strengths[static_cast<size_t>(m)];
    if (!strength) continue;
    const std::string fault = strength_parameter_fault(parameters, *criterion, *strength, m);
    if (fault.empty()) continue;
    const size_t colon = fault.find(": ");
    fields.fault(fault.substr(0, colon), fault.substr(colon + 2));
    break;
  }

  out.faults = std::move(fields.faults());
  // With faults nothing is solved; the message counts the faults, for example "3 fields need
  // attention."
  if (!out.faults.empty()) {
    out.message = out.faults.size() == 1
                      ? "One field needs attention."
                      : std::to_string(out.faults.size()) + " fields need attention.";
    return out;
  }

  p.criterion = *criterion;
  p.criterion_parameters = parameters;
  p.material_count = *materials.count;
  // Materials are numbered from 1 up to the count.
  for (int m = 1; m <= p.material_count; ++m) {
    p.materials(m) = *materials.materials[static_cast<size_t>(m)];
    p.strengths(m) = *materials.strengths[static_cast<size_t>(m)];
  }
  fill_plies(*layup, p);
  p.stress_free_temperature = *stress_free;
  p.service_temperature = *service;
  p.delta_moisture = *moisture;
  try {
    if (is_envelope) {
      envelope(p, out);
    } else {
      given_loads(p, out);
      // The last-ply analysis is added only when the given loads led to a failure; buckling is
      // added whenever the plate fields were read.
      if (degradation && out.outcome == Outcome::failure) add_last_ply(p, *degradation, out);
      if (plate) add_buckling(p, *plate, out);
    }
  } catch (const std::exception& error) {
    // Every field was checked above; kept as a reason, never as a crash.
    out = Analysis{};
    out.message = std::string("The problem cannot be analysed: ") + error.what();
  }
  return out;
}

}  // namespace quarven::web
