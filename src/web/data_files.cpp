// The console program's three data files, read into the form's fields and
// written from them.
#include <memory>
#include <optional>
#include <sstream>

#include "input/data_contents.h"
#include "problem/problem.h"
#include "records/free_form.h"
#include "web/figures.h"
#include "web/form_fields.h"
#include "web/page.h"
#include "web/ply_list.h"

namespace quarven::web {

// Matches case-insensitively by stem. The name's ASCII letters are upper-cased, then compared with
// each known name up to its first dot, in the order property, strengths, laminate. For example,
// "laminate.old" becomes "LAMINATE.OLD", which begins with "LAMINATE", and "fstrs.txt" begins with
// "FSTRS".
DataFile data_file_kind(std::string_view file_name) {
  std::string name(file_name);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (DataFile kind : {DataFile::property, DataFile::strengths, DataFile::laminate}) {
    std::string_view stem = data_file_name(kind);
    stem = stem.substr(0, stem.find('.'));
    if (name.compare(0, stem.size(), stem) == 0) return kind;
  }
  return DataFile::unknown;
}

// The unknown kind gives an empty name, which save_data_file checks to say "no such data file".
std::string_view data_file_name(DataFile kind) {
  switch (kind) {
    case DataFile::property:
      return "PROPERTY";
    case DataFile::strengths:
      return "FSTRS.DAT";
    case DataFile::laminate:
      return "LAMINATE";
    case DataFile::unknown:
      break;
  }
  return "";
}

// Turns a data file's bytes into (field, text) pairs for the form. `ok` is set only on success;
// otherwise `message` says why. PROPERTY needs nothing from the form. The other two files are
// checked against the form's count of materials.
FileOpening open_data_file(DataFile kind, std::string_view bytes, const Form& form) {
  FileOpening out;
  const std::string name(data_file_name(kind));
  if (kind == DataFile::unknown) {
    out.message = "not one of the data files PROPERTY, FSTRS.DAT or LAMINATE";
    return out;
  }
  std::istringstream stream{std::string(bytes)};
  LineSource source(stream, name);
  // The problem is owned by a unique_ptr, so it is released on every return.
  auto problem = std::make_unique<LaminateProblem>();
  LaminateProblem& p = *problem;
  if (kind == DataFile::property) {
    // A file that reads but holds no material is rejected as well.
    if (read_property_content(source, p) != ContentRead::read || p.material_count < 1) {
      out.message = name + " does not hold 1 to 5 materials of nine values each";
      return out;
    }
    out.fields.emplace_back("materials", std::to_string(p.material_count));
    for (int m = 1; m <= p.material_count; ++m) {
      const Material& v = p.materials(m);
      const float values[9] = {v.e11,     v.e22,    v.nu12,   v.g12,      v.alpha11,
                               v.alpha22, v.beta11, v.beta22, v.thickness};
      // Values are written as shortest text, so reading a field back gives the very same float.
      for (size_t i = 0; i < 9; ++i)
        out.fields.emplace_back(indexed(kPropertyNames[i], m), shortest(values[i]));
    }
    out.ok = true;
    return out;
  }

  FieldReader fields(form);
  // Strengths and plies are read against the form's count, so without a valid choice nothing is
  // read from the file.
  const std::optional<int> count = fields.choice("materials", 1, MAX_MATERIALS);
  if (!count) {
    out.message = "choose the number of materials first";
    return out;
  }
  p.material_count = *count;
  if (kind == DataFile::strengths) {
    const ContentRead read = read_strengths_content(source, p, OnBadValue::report);
    // On a count mismatch, the stated count is read again from a fresh stream, because `source`
    // has moved past it. For example, a file starting with 2 against a form of 1 says "holds the
    // strengths of 2 materials; the material table has 1".
    if (read == ContentRead::incompatible) {
      int stored = 0;
      std::istringstream again{std::string(bytes)};
      LineSource first_line(again, name);
      read_free_form(first_line, {stored});
      out.message = name + " holds the strengths of " + std::to_string(stored) +
                    " materials; the material table has " + std::to_string(*count);
      return out;
    }
    if (read != ContentRead::read) {
      // The line number is the one where `source` stopped, which is the line of the bad value.
      out.message = read == ContentRead::missing
                        ? name + " does not begin with a number of materials"
                        : name + ", line " + std::to_string(source.line_number()) +
                              ": a value that cannot be read";
      return out;
    }
    for (int m = 1; m <= p.material_count; ++m) {
      const MaterialStrength& s = p.strengths(m);
      const float values[5] = {s.sig11_tension, s.sig11_compression, s.sig22_tension,
                               s.sig22_compression, s.sig12_shear};
      for (size_t i = 0; i < 5; ++i)
        out.fields.emplace_back(indexed(kStrengthNames[i], m), shortest(values[i]));
    }
    out.ok = true;
    return out;
  }

  const ContentRead read = read_laminate_content(source, p, OnBadValue::report);
  if (read != ContentRead::read) {
    if (read == ContentRead::missing) {
      out.message = name + " is empty";
    } else if (read == ContentRead::damaged) {
      out.message =
          name + ", line " + std::to_string(source.line_number()) + ": a value that cannot be read";
    } else {
      out.message = name + " holds a ply count outside 1 to " + std::to_string(CONSOLE_MAX_PLIES) +
                    ", or a ply of a material beyond the " + std::to_string(*count) +
                    " of the material table";
    }
    return out;
  }
  std::vector<LayupPly> plies;
  for (int k = 1; k <= p.ply_count; ++k)
    plies.push_back({p.plies(k).material, p.plies(k).angle_deg});
  // The plies come back as one layup code in the form's "layup" field, not as separate fields.
  out.fields.emplace_back("layup", layup_code_of(plies));
  out.ok = true;
  return out;
}

// Builds a data file's text from the form. `ok` and `content` are set only when every field it
// needs reads without a fault.
FileSaving save_data_file(DataFile kind, const Form& form) {
  FileSaving out;
  const std::string name(data_file_name(kind));
  FieldReader fields(form);
  auto problem = std::make_unique<LaminateProblem>();
  LaminateProblem& p = *problem;
  // Each file only from its own fields (and the count of materials).
  const MaterialFields materials =
      read_materials(fields, kind == DataFile::property, kind == DataFile::strengths);
  std::optional<Layup> layup;
  if (kind == DataFile::laminate) layup = read_layup(fields, materials.count);
  // Any fault blocks writing, including a layup material beyond the count, which read_layup
  // reports but still returns.
  if (kind == DataFile::unknown || !materials.count || !fields.faults().empty()) {
    out.message = name.empty() ? "no such data file"
                               : name + " cannot be written until the marked fields are corrected";
    return out;
  }
  p.material_count = *materials.count;
  if (kind == DataFile::property) {
    for (int m = 1; m <= p.material_count; ++m)
      p.materials(m) = *materials.materials[static_cast<size_t>(m)];
    out.content = property_content(p);
  } else if (kind == DataFile::strengths) {
    for (int m = 1; m <= p.material_count; ++m)
      p.strengths(m) = *materials.strengths[static_cast<size_t>(m)];
    out.content = strengths_content(p);
  } else {
    // A layup longer than the console can read is refused with its length rather than cut short.
    if (static_cast<int>(layup->plies.size()) > CONSOLE_MAX_PLIES) {
      out.message = name + " holds at most " + std::to_string(CONSOLE_MAX_PLIES) +
                    " plies, the console program's limit, not " +
                    std::to_string(layup->plies.size());
      return out;
    }
    fill_plies(*layup, p);
    out.content = laminate_content(p);
  }
  out.ok = true;
  return out;
}

}  // namespace quarven::web
