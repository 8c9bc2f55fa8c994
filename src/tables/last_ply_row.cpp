/*
 * Reads a row's analysis choice and turns a last-ply result into the table's three result columns
 * and the text of its events file. put_last_ply_values fills a LastPlyRowValues from the result,
 * and append_last_ply_fields then writes those values as texts, or blanks when the row did not
 * fail. events_file_text builds the events file on its own from the same result: a header, the
 * unloaded row, then a before and an after row for each event.
 */
#include "tables/last_ply_row.h"

#include "analysis/failure_event_mode.h"
#include "analysis/outcome.h"
#include "records/cell_text.h"

namespace quarven::tables {

// last_ply is written only when true is returned, so an unrecognised field leaves the caller's
// value as it was.
bool read_analysis_choice(std::string_view field, bool& last_ply) {
  const std::string name = folded_cell(field);
  if (name.empty() || name == "first-ply") {
    last_ply = false;
    return true;
  }
  if (name == "last-ply") {
    last_ply = true;
    return true;
  }
  return false;
}

std::string analysis_refusal(std::string_view field) {
  return "analysis: '" + std::string(trimmed_cell(field)) + "' is not first-ply or last-ply";
}

void put_last_ply_values(const LastPlyFailure& result, CsvDialect dialect,
                         LastPlyRowValues& values) {
  // Resetting first means any outcome but failure leaves has_events false and the sequence empty,
  // so the row gets blank result columns.
  values = LastPlyRowValues{};
  if (result.outcome != Outcome::failure) return;
  values.has_events = true;
  values.last_factor = result.last_factor();
  values.events = result.event_count;
  for (int i = 0; i < result.event_count; ++i) {
    const PlyFailureEvent& e = result.events[i];
    if (i) values.sequence += ';';
    values.sequence += std::to_string(e.ply);
    values.sequence += ':';
    values.sequence += failure_mode_name(e.mode);
    values.sequence += '@';
    values.sequence += csv_number_text(e.factor, dialect);
  }
}

void append_last_ply_fields(const LastPlyRowValues& values, CsvDialect dialect,
                            std::vector<std::string>& out) {
  if (!values.has_events) {
    // One empty field for each of the three kLastPlyColumns keeps this row as wide as rows with
    // events.
    out.insert(out.end(), kLastPlyColumns.size(), std::string());
    return;
  }
  out.push_back(csv_number_text(values.last_factor, dialect));
  out.push_back(std::to_string(values.events));
  out.push_back(values.sequence);
}

std::string events_file_text(const LastPlyFailure& result, CsvDialect dialect) {
  std::string text;
  append_csv_record(text, std::span<const std::string_view>(kEventColumns), dialect);
  std::vector<std::string> fields;
  // A result with no events gives the header alone, without even the unloaded row.
  if (result.event_count > 0) {
    // Where the load-strain curve starts: no load, the residual strains.
    fields = {"0", "unloaded", csv_number_text(0.0f, dialect), "", "", "", "", "no"};
    for (int j = 1; j <= 6; ++j) fields.push_back(csv_number_text(result.unloaded(j), dialect));
    append_csv_record(text, fields, dialect);
  }
  for (int i = 0; i < result.event_count; ++i) {
    const PlyFailureEvent& e = result.events[i];
    // Each event makes two rows, so three events give six rows after the unloaded one.
    for (const bool after : {false, true}) {
      fields.clear();
      fields.push_back(std::to_string(i + 1));
      fields.push_back(after ? "after" : "before");
      fields.push_back(csv_number_text(e.factor, dialect));
      fields.push_back(std::to_string(e.ply));
      fields.push_back(std::to_string(e.face));
      fields.emplace_back(failure_mode_name(e.mode));
      fields.emplace_back(discount_name(e.discount));
      fields.push_back(e.collapse ? "yes" : "no");
      const MidplaneDeformation& strains = after ? e.after : e.before;
      // The before strains are always written; the after strains only when after_known, otherwise
      // six empty fields keep the width.
      const bool known = !after || e.after_known;
      for (int j = 1; j <= 6; ++j) {
        fields.push_back(known ? csv_number_text(strains(j), dialect) : std::string());
      }
      append_csv_record(text, fields, dialect);
    }
  }
  return text;
}

}  // namespace quarven::tables
