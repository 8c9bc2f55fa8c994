/*
 * Each reader fills LaminateProblem fields in file order and returns a ContentRead. Each writer
 * emits the same fields in the same order, so that what it writes reads back. Any bad value in
 * PROPERTY counts as missing. The strengths and laminate reads pass OnBadValue through
 * read_values. A laminate read checks materials against material_count, so PROPERTY must be read
 * first.
 */
#include "input/data_contents.h"

#include <optional>
#include <sstream>
#include <string_view>

#include "analysis/problem_input.h"
#include "records/record_writer.h"

namespace quarven {
namespace {

constexpr RecordFormat kSymmetricLetter{"A1"};

// One read of values the file must hold.
bool read_values(LineSource& in, OnBadValue bad, std::initializer_list<FreeFormItem> items) {
  if (bad == OnBadValue::stop_the_run) {
    read_free_form_or_stop(in, items);
    return true;
  }
  return read_free_form(in, items) == ReadStatus::ok;
}

}  // namespace

ContentRead read_property_content(LineSource& in, LaminateProblem& p) {
  // A short or unreadable count gives missing, the same outcome as an empty file.
  if (read_free_form(in, {p.material_count}) != ReadStatus::ok) return ContentRead::missing;
  // Five material slots: a longer file cannot be taken.
  if (p.material_count > MAX_MATERIALS) return ContentRead::missing;
  for (int i = 1; i <= p.material_count; ++i) {
    Material& m = p.materials(i);
    if (read_free_form(in, {m.e11, m.e22, m.nu12, m.g12, m.alpha11, m.alpha22, m.beta11, m.beta22,
                            m.thickness}) != ReadStatus::ok) {
      return ContentRead::missing;
    }
  }
  return ContentRead::read;
}

std::string property_content(const LaminateProblem& p) {
  std::ostringstream content;
  write_free_form(content, {p.material_count});
  for (int i = 1; i <= p.material_count; ++i) {
    const Material& m = p.materials(i);
    write_free_form(content, {m.e11, m.e22, m.nu12, m.g12, m.alpha11, m.alpha22, m.beta11, m.beta22,
                              m.thickness});
  }
  return content.str();
}

// The strengths are taken as they stand: the dialogue refuses typed
// strengths that are not positive, a file is trusted.
ContentRead read_strengths_content(LineSource& in, LaminateProblem& p, OnBadValue bad) {
  int stored_count = 0;
  if (read_free_form(in, {stored_count}) != ReadStatus::ok) return ContentRead::missing;
  // A count that differs from the problem's is refused before any strength is read: a file holding
  // 3 for a problem with 2 materials leaves every strength untouched.
  if (stored_count != p.material_count) return ContentRead::incompatible;
  for (int i = 1; i <= p.material_count; ++i) {
    MaterialStrength& s = p.strengths(i);
    if (!read_values(in, bad,
                     {s.sig11_tension, s.sig11_compression, s.sig22_tension, s.sig22_compression,
                      s.sig12_shear})) {
      // Strengths of materials before i have already been overwritten when a later one is damaged.
      return ContentRead::damaged;
    }
  }
  return ContentRead::read;
}

std::string strengths_content(const LaminateProblem& p) {
  std::ostringstream content;
  write_free_form(content, {p.material_count});
  for (int i = 1; i <= p.material_count; ++i) {
    const MaterialStrength& s = p.strengths(i);
    write_free_form(content, {s.sig11_tension, s.sig11_compression, s.sig22_tension,
                              s.sig22_compression, s.sig12_shear});
  }
  return content.str();
}

ContentRead read_laminate_content(LineSource& in, LaminateProblem& p, OnBadValue bad) {
  std::optional<char> letter = read_answer_character(in);
  if (!letter) return ContentRead::missing;
  // The raw first character is kept without checking that it is a known letter.
  p.symmetric = *letter;
  if (!read_values(in, bad, {p.ply_count})) return ContentRead::damaged;
  // The count is checked before plies(k) is indexed, so 0 or 61 plies give incompatible.
  if (p.ply_count < 1 || p.ply_count > CONSOLE_MAX_PLIES) return ContentRead::incompatible;
  for (int k = 1; k <= p.ply_count; ++k) {
    Ply& ply = p.plies(k);
    if (!read_values(in, bad, {ply.material, ply.angle_deg})) return ContentRead::damaged;
    // The radian angle is derived right after each read, so both angle fields always come from the
    // same degrees.
    ply.angle_rad = ply_angle_radians(ply.angle_deg);
  }
  // Materials are checked only after every ply has been read. If ply 1 names material 9 and ply 2
  // cannot be read, the outcome is damaged, not incompatible.
  for (int k = 1; k <= p.ply_count; ++k) {
    const int m = p.plies(k).material;
    if (m < 1 || m > p.material_count) return ContentRead::incompatible;
  }
  return ContentRead::read;
}

std::string laminate_content(const LaminateProblem& p) {
  std::ostringstream content;
  // The one-character A1 field writes the symmetry letter as its own line, which
  // read_answer_character takes back as the first character.
  write_record(content, kSymmetricLetter, {std::string_view(&p.symmetric, 1)});
  // The full stored ply count and every ply are written, so a read gives back the same stacking.
  write_free_form(content, {p.ply_count});
  for (int k = 1; k <= p.ply_count; ++k) {
    write_free_form(content, {p.plies(k).material, p.plies(k).angle_deg});
  }
  return content.str();
}

}  // namespace quarven
