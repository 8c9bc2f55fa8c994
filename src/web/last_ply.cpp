/*
 * Decides from the form whether to run the last-ply failure and with what degradation, then adds
 * the library's progressive results to the page's Analysis. read_last_ply_fields decides whether
 * add_last_ply is called and with which value. add_last_ply keeps two rows per event, before and
 * after, and builds a state for the picture from each. It also records the factor at which the
 * last ply fails and appends a sentence to the message.
 */
#include "web/last_ply.h"

#include "analysis/failure_event_mode.h"
#include "analysis/last_ply_failure.h"
#include "analysis/outcome.h"
#include "pictures/events_plot.h"
#include "records/cell_text.h"
#include "web/figures.h"

namespace quarven::web {

std::optional<float> read_last_ply_fields(FieldReader& fields) {
  // Anything but "yes" leaves the check off and the degradation field unread.
  if (folded_cell(fields.text("last_ply")) != "yes") return std::nullopt;
  // A blank degradation means the library's default.
  if (trimmed_cell(fields.text("degradation")).empty()) return DEFAULT_DEGRADATION;
  const std::optional<float> d = fields.real("degradation", Range::positive);
  // `real` already rejects zero and negatives; degradation_fault also rejects values above 1, such
  // as "2".
  if (d && !degradation_fault(*d).empty()) {
    fields.fault("degradation", "must be more than 0 and at most 1");
    return std::nullopt;
  }
  return d;
}

void add_last_ply(const LaminateProblem& problem, float degradation, Analysis& out) {
  const auto result = solve_last_ply_failure(problem, degradation);
  // Other outcomes, such as failing without load, add nothing: last_ply stays false and there are
  // no events.
  if (result->outcome != quarven::Outcome::failure) return;
  out.last_ply = true;
  out.last_ply_factor = figure(result->last_factor());
  pictures::EventsFile file;
  file.name = "last-ply failure";
  // The curve starts from the unloaded laminate's residual strains.
  pictures::EventState unloaded;
  unloaded.unloaded = true;
  unloaded.known = true;
  // The library's strains are numbered 1 to 6, while the picture's array starts at 0.
  for (int j = 1; j <= 6; ++j) unloaded.strains[j - 1] = result->unloaded(j);
  file.states.push_back(unloaded);
  for (int i = 0; i < result->event_count; ++i) {
    const PlyFailureEvent& e = result->events[i];
    for (const bool after : {false, true}) {
      EventRow row;
      row.event = i + 1;
      row.after = after;
      row.factor = figure(e.factor);
      row.ply = e.ply;
      row.face = e.face;
      row.mode = failure_mode_name(e.mode);
      row.discount = discount_name(e.discount);
      row.collapse = e.collapse;
      // Strains before an event are always known; strains after it only when the library found
      // them. Unknown strains stay unset in both the row and the state.
      row.strains_known = !after || e.after_known;
      pictures::EventState state;
      state.event = row.event;
      state.after = after;
      state.factor = e.factor;
      state.ply = e.ply;
      state.mode = row.mode;
      state.discount = row.discount;
      state.collapse = e.collapse;
      state.known = row.strains_known;
      if (row.strains_known) {
        for (int j = 1; j <= 6; ++j) {
          const float value = after ? e.after(j) : e.before(j);
          row.strains[static_cast<size_t>(j - 1)] = figure(value);
          state.strains[j - 1] = value;
        }
      }
      out.events.push_back(std::move(row));
      file.states.push_back(std::move(state));
    }
  }
  // Component 0 is drawn, which the test finds to be ex.
  out.events_picture = pictures::draw_events(file, 0);
  out.message += " The last ply fails at " + out.last_ply_factor.shown + " times the unit loads" +
                 (result->collapsed ? ", when the laminate collapses." : ".");
}

}  // namespace quarven::web
