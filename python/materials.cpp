/*
 * Converts between Python material objects and the set of materials an analysis record uses, and
 * reads and writes them through library files and the PROPERTY and strengths files.
 * materials_argument turns a Materials or a list of Material into a PyMaterials; materials_record
 * turns that into the starting LaminateProblem that the laminate builders and write_materials fill
 * further. Library materials carry their own criterion parameters in a per-material optional
 * array, which materials_record copies into the record and write_materials warns about, since the
 * data files hold none.
 */
#include "materials.h"

#include "analysis/problem_input.h"
#include "files.h"
#include "input/data_contents.h"
#include "materials/material_library.h"
#include "materials/shipped_library.h"
#include "tables/material_files.h"
#include "tables/table_options.h"

namespace quarven::python {

PyMaterial PyMaterials::at(int m) const {
  PyMaterial out;
  out.value = set.materials(m);
  // strengths stays empty when the set's flag says some material has none.
  if (strengths) out.strengths = set.strengths(m);
  out.parameters = parameters[static_cast<size_t>(m - 1)];
  return out;
}

// Compares every parameter with default-constructed CriterionParameters; a material whose own
// parameters equal the defaults counts as having none.
int PyMaterials::with_own_parameters() const {
  const CriterionParameters common;
  for (int m = 1; m <= set.count; ++m) {
    const auto& own = parameters[static_cast<size_t>(m - 1)];
    if (!own) continue;
    for (int k = 0; k < CRITERION_PARAMETER_COUNT; ++k) {
      if (criterion_parameter(*own, k) != criterion_parameter(common, k)) return m;
    }
  }
  return 0;
}

PyMaterials materials_argument(py::handle value) {
  if (py::isinstance<PyMaterials>(value)) return value.cast<PyMaterials>();
  PyMaterials out;
  // A str is a sequence too, so it is excluded explicitly.
  if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value)) {
    throw py::value_error("materials: a list of quarven.Material or what read_materials returns");
  }
  const auto list = value.cast<py::sequence>();
  if (list.size() < 1 || list.size() > MAX_MATERIALS) {
    throw py::value_error("materials: " + std::to_string(list.size()) +
                          " materials, from 1 to 5 are possible");
  }
  out.set.count = static_cast<int>(list.size());
  for (int m = 1; m <= out.set.count; ++m) {
    const py::handle item = list[static_cast<size_t>(m - 1)];
    if (!py::isinstance<PyMaterial>(item)) {
      throw py::value_error("materials: item " + std::to_string(m) + " is not a quarven.Material");
    }
    const auto& material = item.cast<const PyMaterial&>();
    out.set.materials(m) = material.value;
    out.parameters[static_cast<size_t>(m - 1)] = material.parameters;
    // A single material without strengths clears the flag for the whole set.
    if (material.strengths) {
      out.set.strengths(m) = *material.strengths;
    } else {
      out.strengths = false;
    }
  }
  return out;
}

namespace {

// The properties of a library material as the file gives them.
py::dict properties_of(const NamedMaterial& m) {
  py::dict out;
  for (int k = 0; k < kMaterialFieldCount; ++k) {
    const auto field = static_cast<MaterialField>(k);
    // Every field becomes a key, None where the library gives no value.
    out[py::str(std::string(material_field_name(field)))] =
        m[field] ? py::cast(*m[field]) : py::none();
  }
  out["units"] = std::string(unit_system_text(m.units));
  out["source"] = m.source;
  return out;
}

MaterialLibrary library_file(const std::string& path) {
  MaterialLibrary library;
  std::string error;
  if (!read_material_library_file(path, library, error)) throw py::value_error(error);
  return library;
}

}  // namespace

PyMaterial named_material(const std::string& name, std::optional<std::string> library) {
  MaterialLibrary user;
  if (library) user = library_file(*library);
  std::string error;
  const NamedMaterial* m = find_named_material(name, library ? &user : nullptr, error);
  if (!m) throw py::value_error(error);
  // A material found but lacking a value needed for analysis raises, naming the first missing
  // field.
  if (const auto missing = m->missing_for_analysis()) {
    throw py::value_error(m->name + " has no " + std::string(material_field_name(*missing)) +
                          " in its library; add one in a library of your own");
  }
  PyMaterial out;
  out.value = m->material();
  out.strengths = m->strength();
  out.parameters = m->criterion_parameters();
  return out;
}

py::dict read_library(const std::string& path) {
  py::dict out;
  for (const NamedMaterial& m : library_file(path).materials)
    out[py::str(m.name)] = properties_of(m);
  return out;
}

PyMaterials read_materials(const std::string& property, std::optional<std::string> strengths) {
  std::string strengths_name;
  if (strengths) {
    strengths_name = *strengths;
  } else {
    // The default strengths file sits beside the PROPERTY file: for "data/a.dat" it is "data/"
    // plus kStrengthsFile; with no slash, kStrengthsFile alone.
    const size_t slash = property.find_last_of('/');
    strengths_name =
        (slash == std::string::npos ? "" : property.substr(0, slash + 1)) + tables::kStrengthsFile;
  }
  PyMaterials out;
  std::string error;
  if (!tables::read_material_files(property, strengths_name, out.set, error)) {
    throw py::value_error(error);
  }
  return out;
}

std::unique_ptr<LaminateProblem> materials_record(const PyMaterials& materials) {
  auto p = std::make_unique<LaminateProblem>();
  put_materials(materials.set, *p);
  // Library materials keep their own parameters, the others take the
  // common defaults, as a laminate code's names do.
  for (int m = 1; m <= materials.set.count; ++m) {
    if (const auto& own = materials.parameters[static_cast<size_t>(m - 1)]) {
      // The flag is set once any material carries its own parameters.
      p->parameters_per_material = true;
      p->material_parameters(m) = *own;
    }
  }
  return p;
}

void write_materials(py::handle value, const std::string& property,
                     std::optional<std::string> strengths) {
  const PyMaterials materials = materials_argument(value);
  // The console's files hold no criterion parameters: say that they are left out.
  if (const int m = materials.with_own_parameters()) {
    const std::string warning = "write_materials: material " + std::to_string(m) +
                                "'s own criterion parameters are left out: the materials "
                                "files hold none";
    // PyErr_WarnEx returns non-zero when a warnings filter turns the warning into an error, which
    // is then raised.
    if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 1) != 0) throw py::error_already_set();
  }
  const auto p = materials_record(materials);
  write_file(property, property_content(*p));
  // The strengths file is written only when its path is given.
  if (strengths) write_file(*strengths, strengths_content(*p));
}

}  // namespace quarven::python
