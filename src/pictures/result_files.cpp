/*
 * Parses the two fixed-column text files the pictures are drawn from. Records splits the bytes
 * into lines once and holds the file name used in the messages; every helper below reads through
 * it. Each check throws ResultFileError at the first mismatch, so a value that is returned has
 * passed all the checks before it. read_result_file picks read_envelope or read_report by an exact
 * match of the first record. read_envelope walks records at fixed indexes, while read_report
 * searches forward with find from label to label.
 */
#include "pictures/result_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "problem/problem.h"
#include "records/number_text.h"
#include "reports/result_layout.h"

namespace quarven::pictures {
namespace {

// The records of a file, each without its CR LF (a lone LF is taken too).
class Records {
 public:
  // The views point into `bytes`, so the bytes must outlive the Records; the returned files hold
  // std::string copies.
  Records(std::string_view bytes, std::string_view name) : name_(name) {
    while (!bytes.empty()) {
      size_t end = bytes.find('\n');
      std::string_view record = bytes.substr(0, end);
      // Only one CR right before the LF is dropped; a CR elsewhere stays in the record and makes
      // the length checks fail.
      if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
      lines_.push_back(record);
      // This is set on every pass, so it ends true only when the last record had no LF; "a\n"
      // gives one record, and "a\nb" gives two with the last one unterminated.
      unterminated_ = end == std::string_view::npos;
      bytes.remove_prefix(unterminated_ ? bytes.size() : end + 1);
    }
  }

  size_t size() const { return lines_.size(); }

  // Record `index` (0-based); a file that stops before it is truncated.
  std::string_view at(size_t index, std::string_view expected) const {
    if (index >= lines_.size()) {
      // Asking past the end means the file stopped early; the line blamed is the one after the
      // last record.
      fail(index, "the file ends before " + std::string(expected) + " (truncated)");
    }
    return lines_[index];
  }

  // A last record without its line end is where a cut-off file stops.
  [[noreturn]] void fail(size_t index, const std::string& reason) const {
    // A failure on an unterminated last record gets " (truncated)" appended unless the reason
    // already ends with it, e.g. "the data record is 20 characters long, expected 38 (truncated)".
    bool cut = unterminated_ && index + 1 == lines_.size() && !reason.ends_with("(truncated)");
    throw ResultFileError(name_ + ":" + std::to_string(index + 1) + ": " + reason +
                          (cut ? " (truncated)" : ""));
  }

  // A file that is whole but holds nothing to draw: no line is to blame.
  [[noreturn]] void refuse(const std::string& reason) const {
    throw ResultFileError(name_ + ": " + reason);
  }

  // The first record at or after `from` for which `match` holds.
  template <typename Match>
  size_t find(size_t from, std::string_view expected, Match match) const {
    for (size_t i = from; i < lines_.size(); ++i) {
      if (match(lines_[i])) return i;
    }
    // At the end the line blamed is the one after the last record, or `from` if that lies further
    // on.
    fail(std::max(from, lines_.size()),
         "the file ends before " + std::string(expected) + " (truncated)");
  }

 private:
  std::string name_;
  std::vector<std::string_view> lines_;
  bool unterminated_ = false;
};

std::string_view trim(std::string_view text) {
  // Only spaces are trimmed; tabs count as text.
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A record's text for a message: control characters shown as '?', cut short.
std::string quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text.substr(0, 40)) {
    // Bytes below 0x20 and DEL become '?', so a stray CR or tab cannot break the message's single
    // line.
    out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  }
  // At most 40 characters are shown, and a longer record ends in "...'".
  return out + (text.size() > 40 ? "...'" : "'");
}

// The text without asterisks at its ends and with runs of blanks squeezed.
std::string tidy(std::string_view text) {
  std::string out;
  for (char c : trim(text)) {
    // Spaces are squeezed before the asterisks come off and the ends are trimmed again: "** A  B
    // **" gives "** A B **", then " A B ", then "A B".
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  size_t first = out.find_first_not_of('*');
  if (first == std::string::npos) return {};
  out = out.substr(first, out.find_last_not_of('*') - first + 1);
  return std::string(trim(out));
}

std::string columns(size_t column, size_t width) {
  // Inclusive and 1-based: column 4 with width 13 gives "columns 4-16".
  return "columns " + std::to_string(column) + "-" + std::to_string(column + width - 1);
}

// The field of `width` characters from `column` (1-based) of record `index`.
std::string_view field_text(const Records& records, size_t index, size_t column, size_t width) {
  std::string_view record = records.at(index, "this record");
  // The record must reach the field's last column, so a shorter record fails as truncated even
  // where the missing part would be blank.
  if (record.size() < column - 1 + width) {
    records.fail(index, "the record ends before " + columns(column, width) + " (truncated)");
  }
  return record.substr(column - 1, width);
}

// Refuses a field that holds no usable number, saying why.
void check_number_text(const Records& records, size_t index, size_t column, size_t width,
                       std::string_view text, bool parsed, bool finite) {
  std::string where = columns(column, width);
  // Reasons go from most to least specific: empty, then only asterisks, then not parsed, then not
  // finite.
  if (text.empty()) records.fail(index, where + ": a number is missing");
  if (text.find_first_not_of('*') == std::string_view::npos) {
    records.fail(index, where + ": asterisks instead of a number (the value did not fit)");
  }
  if (!parsed) records.fail(index, where + ": " + quoted(text) + " is not a number");
  if (!finite) records.fail(index, where + ": " + quoted(text) + " is not a finite number");
}

double real_field(const Records& records, size_t index, size_t column, size_t width) {
  std::string_view text = trim(field_text(records, index, column, width));
  // Out of single precision's range counts as no number; "Infinity" and
  // "NaN" are read and then refused as not finite.
  FloatFromText read = read_float(text);
  bool parsed = read.status == TextToFloat::ok;
  // The float is widened to double on return, so values keep single precision only.
  float value = parsed ? read.value : 0.0f;
  check_number_text(records, index, column, width, text, parsed, std::isfinite(value));
  return value;
}

int integer_field(const Records& records, size_t index, size_t column, size_t width) {
  std::string_view text = trim(field_text(records, index, column, width));
  int value = 0;
  // The whole trimmed field must be consumed, and from_chars takes no leading '+', so "1x" and
  // "+1" are not numbers.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  check_number_text(records, index, column, width, text,
                    error == std::errc() && end == text.data() + text.size(), true);
  return value;
}

void expect_length(const Records& records, size_t index, size_t length, std::string_view what) {
  // Lengths must match exactly: trailing spaces count, so a padded or cut record fails.
  size_t actual = records.at(index, what).size();
  if (actual != length) {
    records.fail(index, std::string(what) + " is " + std::to_string(actual) +
                            " characters long, expected " + std::to_string(length));
  }
}

void expect_blank(const Records& records, size_t index, size_t column, size_t width) {
  if (trim(field_text(records, index, column, width)).empty()) return;
  // records.at cannot fail here because field_text has already read the record.
  records.fail(index,
               columns(column, width) + " should be blank in " + quoted(records.at(index, "")));
}

void expect_line(const Records& records, size_t index, std::string_view text,
                 std::string_view what) {
  if (records.at(index, what) != text) {
    records.fail(index,
                 "expected " + std::string(what) + ", found " + quoted(records.at(index, what)));
  }
}

std::string_view expect_prefix(const Records& records, size_t index, std::string_view prefix,
                               std::string_view what) {
  std::string_view record = records.at(index, what);
  if (!record.starts_with(prefix)) {
    records.fail(index, "expected " + std::string(what) + ", found " + quoted(record));
  }
  return record;
}

// ---- Envelop.txt ----------------------------------------------------------

constexpr size_t kEnvelopePoints = 2001;
constexpr size_t kFirstDataRecord = 13;

EnvelopeFile read_envelope(const Records& records) {
  EnvelopeFile envelope;
  envelope.program = tidy(records.at(0, "the title"));
  // Record 0 has already matched the title in read_result_file; record 1 must be the fixed subject
  // line.
  expect_line(records, 1, layout::kEnvelopeSubject, "the title");
  envelope.subject = tidy(records.at(1, "the title"));
  std::string_view criterion = records.at(2, "the criterion");
  const auto& names = layout::kCriterionLines;
  // The criterion must equal one of the layout's lines exactly, padding included; its index in
  // that list is the number given to criterion_has_modes.
  if (criterion.empty() || std::find(names.begin(), names.end(), criterion) == names.end()) {
    records.fail(2, "expected the name of a failure criterion, found " + quoted(criterion));
  }
  envelope.criterion = tidy(criterion);
  const size_t number = size_t(std::find(names.begin(), names.end(), criterion) - names.begin());
  envelope.with_modes = criterion_has_modes(int(number));
  expect_line(records, 3, "", "an empty record");
  expect_line(records, 4, "", "an empty record");

  const auto& kConditions = layout::kConditionLabels;
  // Each condition record only has to start with its label; the rest is kept, tidied.
  for (size_t k = 0; k < kConditions.size(); ++k) {
    envelope.conditions.push_back(
        tidy(expect_prefix(records, 5 + k, kConditions[k], "the temperatures and moisture")));
  }
  expect_line(records, 9, "", "an empty record");
  expect_line(records, 10, "", "an empty record");

  expect_line(records, 11, layout::envelope_heading_1(envelope.with_modes), "the column heading");
  // The two names are read from columns 9-11 and 25-27, then the whole second heading is rebuilt
  // from them and compared, which catches any other difference.
  for (size_t column : {9, 25}) {
    std::string_view label = field_text(records, 12, column, 3);
    // The search runs from entry 1 to RESULTANT_COUNT, so entry 0 is never taken as a name.
    if (std::find(RESULTANT_LABELS + 1, RESULTANT_LABELS + RESULTANT_COUNT + 1, label) ==
        RESULTANT_LABELS + RESULTANT_COUNT + 1) {
      records.fail(12, columns(column, 3) + ": " + quoted(label) + " names no resultant");
    }
    (column == 9 ? envelope.first_label : envelope.second_label) = label;
  }
  expect_line(
      records, 12,
      layout::envelope_heading_2(envelope.first_label, envelope.second_label, envelope.with_modes),
      "the column heading");

  if (records.size() > kFirstDataRecord + kEnvelopePoints) {
    records.fail(kFirstDataRecord + kEnvelopePoints,
                 "a record after the " + std::to_string(kEnvelopePoints) + " envelope points");
  }
  // 38 characters, or 49 with the 5 blank and 6 mode columns added.
  size_t length = envelope.with_modes ? 49 : 38;
  for (size_t n = 0; n < kEnvelopePoints; ++n) {
    size_t i = kFirstDataRecord + n;
    if (i >= records.size()) {
      records.fail(i, "the file ends after " + std::to_string(n) + " of the " +
                          std::to_string(kEnvelopePoints) + " envelope points (truncated)");
    }
    EnvelopePoint point;
    // Fields are read before the length check, so a short record is blamed on the first field it
    // cuts off; the values are in 4-16, 20-32 and 37-38.
    point.first = real_field(records, i, 4, 13);
    point.second = real_field(records, i, 20, 13);
    point.ply = integer_field(records, i, 37, 2);
    expect_length(records, i, length, "the data record");
    expect_blank(records, i, 1, 3);
    expect_blank(records, i, 17, 3);
    expect_blank(records, i, 33, 4);
    if (envelope.with_modes) {
      expect_blank(records, i, 39, 5);
      std::string_view failure = field_text(records, i, 44, 6);
      // Six blanks mean no mode and leave failure empty; any other text must equal one of the
      // listed mode texts, padding included.
      if (failure != "      " &&
          std::find(FAILURE_MODE_TEXTS + 1, FAILURE_MODE_TEXTS + FAILURE_MODE_COUNT + 1, failure) ==
              FAILURE_MODE_TEXTS + FAILURE_MODE_COUNT + 1) {
        records.fail(i, columns(44, 6) + ": " + quoted(failure) + " is no failure type");
      }
      point.failure = trim(failure);
    }
    envelope.points.push_back(point);
  }
  // Every point names ply 0 where no ply fails in its direction (a material
  // of zero moduli, say): the points lie at the initial load factor 1E20.
  if (std::all_of(envelope.points.begin(), envelope.points.end(),
                  [](const EnvelopePoint& p) { return p.ply == 0; })) {
    records.refuse(
        "no ply fails in any direction of the plane (every point names ply 0): "
        "nothing to draw");
  }
  return envelope;
}

// ---- Answer.txt -----------------------------------------------------------

// One stress table: per ply a rule, the bottom face, the ply number and the
// top face; a closing rule after the last ply. `index` is the table's heading.
std::vector<PlyFaces> read_stress_table(const Records& records, size_t index, int ply_count) {
  std::vector<PlyFaces> plies;
  // i walks one empty record, four records per ply and the closing rule; no position is returned,
  // so the caller searches on from the heading it passed.
  size_t i = index + 1;
  expect_line(records, i++, "", "an empty record");
  auto face = [&](size_t at, double& z, std::array<double, 3>& stress) {
    // 7 blanks, z in columns 8-19, then three stresses of 12 characters at 22, 36 and 50, each
    // after 2 blanks: 61 in all.
    expect_length(records, at, 61, "the stress record");
    expect_blank(records, at, 1, 7);
    z = real_field(records, at, 8, 12);
    for (size_t c = 0; c < 3; ++c) {
      expect_blank(records, at, 20 + 14 * c, 2);
      stress[c] = real_field(records, at, 22 + 14 * c, 12);
    }
  };
  for (int k = 1; k <= ply_count; ++k) {
    PlyFaces ply;
    expect_line(records, i++, layout::kRule, "the rule before ply " + std::to_string(k));
    face(i++, ply.z_bottom, ply.bottom);
    expect_length(records, i, 3, "the ply number record");
    // Plies must be numbered 1, 2, ... in order; a number out of sequence fails at its own record.
    if (integer_field(records, i, 1, 3) != k) {
      records.fail(
          i, "expected ply number " + std::to_string(k) + ", found " + quoted(records.at(i, "")));
    }
    ++i;
    face(i++, ply.z_top, ply.top);
    plies.push_back(ply);
  }
  expect_line(records, i, layout::kRule, "the rule after the last ply");
  return plies;
}

StressReport read_report(const Records& records) {
  StressReport report;
  report.program = tidy(records.at(0, "the banner"));
  // starts and equals build the predicates handed to find; each keeps its text as a view.
  auto starts = [](std::string_view prefix) {
    return [prefix](std::string_view record) { return record.starts_with(prefix); };
  };
  auto equals = [](std::string_view text) {
    return [text](std::string_view record) { return record == text; };
  };

  constexpr std::string_view kPlies = layout::kPlyCountLabel;
  // Each find begins at the record the previous one found, so the labels must appear in this
  // order; records between them are not checked.
  size_t i = records.find(1, "the number of plies", starts(kPlies));
  expect_length(records, i, kPlies.size() + 3, "the number of plies");
  report.ply_count = integer_field(records, i, kPlies.size() + 1, 3);
  if (report.ply_count < 1) records.fail(i, "a laminate needs at least one ply");

  constexpr std::string_view kFactor = layout::kLoadFactorLabel;
  i = records.find(i, "the load factor", starts(kFactor));
  expect_length(records, i, kFactor.size() + 11, "the load factor record");
  // The value is only checked to be a finite number; the report keeps the trimmed text as written.
  real_field(records, i, kFactor.size() + 1, 11);
  report.load_factor = trim(records.at(i, "").substr(kFactor.size()));

  i = records.find(i, "the failure loads", equals(layout::kResultantColumns));
  // The loads are the record after their column heading: six 10-character fields at 1, 12, ...,
  // 56, one column apart, 65 characters in all.
  ++i;
  expect_length(records, i, 65, "the failure loads");
  for (size_t c = 0; c < 6; ++c) {
    real_field(records, i, 1 + 11 * c, 10);
    report.failure_loads[c] = trim(records.at(i, "").substr(11 * c, 10));
  }

  constexpr std::string_view kCritical = layout::kCriticalPlyLabel;
  i = records.find(i, "the failing ply", starts(kCritical));
  expect_length(records, i, kCritical.size() + 2, "the failing ply record");
  report.critical_ply = integer_field(records, i, kCritical.size() + 1, 2);
  // Ply 0 is written where no ply fails (a material of zero moduli, say),
  // with the initial load factor 1E20.
  if (report.critical_ply == 0) {
    records.refuse("no ply fails under these loads (failing ply 0, load factor " +
                   report.load_factor + "): nothing to draw");
  }
  // Checked after the ply-0 case, so ply 0 is refused as nothing to draw rather than as out of
  // range.
  if (report.critical_ply < 1 || report.critical_ply > report.ply_count) {
    records.fail(i, "ply " + std::to_string(report.critical_ply) + " is not one of the " +
                        std::to_string(report.ply_count) + " plies");
  }

  // The laminate-axes table must come before the ply-axes table; each is read for ply_count plies.
  i = records.find(i, "the stresses in laminate axes", equals(layout::kLaminateAxesColumns));
  report.laminate_axes = read_stress_table(records, i, report.ply_count);
  i = records.find(i, "the stresses in ply axes", equals(layout::kPlyAxesColumns));
  report.ply_axes = read_stress_table(records, i, report.ply_count);
  return report;
}

}  // namespace

ResultFile read_result_file(std::string_view bytes, std::string_view name) {
  Records records(bytes, name);
  if (records.size() == 0) records.fail(0, "the file is empty");
  std::string_view first = records.at(0, "");
  if (first == layout::kEnvelopeTitle) return read_envelope(records);
  if (first == layout::kReportTitle) return read_report(records);
  // fail never returns, so no return statement is needed after it.
  records.fail(0, "neither an envelope file nor a results report: starts with " + quoted(first));
}

}  // namespace quarven::pictures
