/*
 * Builds a PyLaminate from a laminate code, from a list of (material, angle) pairs or from a
 * laminate file, and reads its plies, per-ply stiffness matrices and membrane constants back out
 * as Python objects. Each builder starts from materials_record, fills the plies into that record,
 * then hands it to prepared, which checks it and prepares its stiffness before sharing it as
 * const. The reading functions only read the prepared record; ply_q and ply_qbar share per_ply to
 * copy the record's 1-based matrices into zero-based numpy arrays.
 */
#include "laminate.h"

#include <string>
#include <utility>

#include "analysis/analysis.h"
#include "analysis/problem_input.h"
#include "analysis/solve.h"
#include "arguments.h"
#include "layup/layup_code.h"
#include "materials/material_library.h"
#include "records/cell_text.h"
#include "tables/material_files.h"
#include "tables/named_materials.h"

namespace quarven::python {
namespace {

// Prepares the record's stiffness matrices; the reason when the plies or
// materials cannot be analysed.
std::shared_ptr<const LaminateProblem> prepared(std::unique_ptr<LaminateProblem> p) {
  // Criterion and mode are set before derive_problem_input and problem_fault, which check the
  // record as a GIVEN_UNIT_LOADS problem; a non-empty fault text becomes the ValueError.
  p->criterion = TSAI_WU;
  p->analysis_mode = GIVEN_UNIT_LOADS;
  derive_problem_input(*p);
  if (std::string fault = problem_fault(*p, GIVEN_UNIT_LOADS); !fault.empty()) {
    throw py::value_error(fault);
  }
  // prepare_laminate runs only on a record that passed problem_fault; returning converts the
  // unique_ptr into a shared_ptr to const, so every later reader shares this one prepared record.
  prepare_laminate(*p);
  return p;
}

// The per-ply 3x3 matrices of the record: (ply_count, 3, 3).
template <class Matrix>
py::array_t<float> per_ply(const LaminateProblem& p, Matrix at) {
  // The record indexes row, column and ply from 1, the array from 0: ply k, row r, column c lands
  // at (k-1, r-1, c-1), so ply 1's Q11 goes to [0, 0, 0].
  py::array_t<float> array({p.ply_count, 3, 3});
  auto view = array.mutable_unchecked<3>();
  for (int k = 1; k <= p.ply_count; ++k) {
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 3; ++c) view(k - 1, r - 1, c - 1) = at(r, c, k);
    }
  }
  return array;
}

}  // namespace

PyLaminate make_laminate(py::handle plies, py::handle materials_value,
                         std::optional<std::string> library, std::optional<std::string> units) {
  PyLaminate laminate;
  // Without numbered materials, every ply names a library's material.
  if (!materials_value.is_none()) laminate.materials = materials_argument(materials_value);
  // With no materials given, laminate.materials is still default-constructed, so the record starts
  // without numbered materials.
  auto p = materials_record(laminate.materials);
  p->symmetric = 'N';
  // A str is tested first because a str is also a sequence; any other sequence is read as
  // (material, angle) pairs.
  if (py::isinstance<py::str>(plies)) {
    const std::string code = plies.cast<std::string>();
    // A code of only blanks is rejected before it is parsed.
    if (trimmed_cell(code).empty()) throw py::value_error("layup: empty");
    std::optional<UnitSystem> loads_units;
    // An unknown units name fails here, before the code is parsed.
    if (units) {
      loads_units = unit_system_named(*units);
      if (!loads_units) {
        throw py::value_error("units: '" + *units + "' is neither MPa mm nor psi in");
      }
    }
    Layup layup;
    LayupError error;
    if (!parse_named_layup_code(code, layup, error)) {
      throw py::value_error("layup: " + error.message);
    }
    // A highest_material above 0 means the code uses a numbered material, which needs the
    // materials argument.
    if (materials_value.is_none() && layup.highest_material > 0) {
      throw py::value_error("layup: material " + std::to_string(layup.highest_material) +
                            " without materials: give them, or a library's name for every ply");
    }
    // Numbered materials in the code are checked against the count of numbered materials given.
    if (auto unknown = unknown_layup_material(layup, laminate.materials.set.count,
                                              laminate.materials.set.property_name)) {
      throw py::value_error("layup: " + unknown->message);
    }
    // Names as quarven-batch takes them: the library file's, then the shipped ones.
    MaterialLibrary own;
    // The library file is read only when named; otherwise resolve_named_materials gets a null
    // library.
    if (library) {
      std::string why;
      if (!read_material_library_file(*library, own, why)) throw py::value_error(why);
    }
    tables::LaminateMaterials named;
    if (std::string fault = tables::resolve_named_materials(
            layup, laminate.materials.set.count, library ? &own : nullptr, loads_units, named);
        !fault.empty()) {
      throw py::value_error("layup: " + fault);
    }
    // All-false overrides with default CriterionParameters give every named material the common
    // parameter defaults.
    const bool no_overrides[CRITERION_PARAMETER_COUNT] = {};
    if (std::string fault =
            tables::put_named_materials(named, CriterionParameters{}, no_overrides, *p);
        !fault.empty()) {
      throw py::value_error("layup: " + fault);
    }
    // The numbered library materials keep their own parameters beside the
    // named ones, which put_named_materials gave the common defaults.
    for (int m = 1; m <= laminate.materials.set.count; ++m) {
      // Runs after put_named_materials so that the numbered materials' own parameters are put back
      // into the record.
      if (const auto& kept = laminate.materials.parameters[static_cast<size_t>(m - 1)]) {
        p->material_parameters(m) = *kept;
      }
    }
    // The laminate's materials are the numbered ones, then the named.
    for (int m = laminate.materials.set.count + 1; m <= p->material_count; ++m) {
      laminate.materials.set.materials(m) = p->materials(m);
      laminate.materials.set.strengths(m) = p->strengths(m);
      laminate.materials.parameters[static_cast<size_t>(m - 1)] = p->material_parameters(m);
    }
    // From here the laminate's set counts the named materials too, and material_names lists them
    // in the order they were numbered.
    laminate.materials.set.count = p->material_count;
    for (const NamedMaterial& m : named.named) laminate.material_names.push_back(m.name);
    put_layup(layup.plies, *p);
  } else {
    if (!py::isinstance<py::sequence>(plies)) {
      throw py::value_error("plies: a laminate code or a list of (material, angle) pairs");
    }
    // library and units only affect material names in a code, so they are rejected for pairs.
    if (library || units) {
      throw py::value_error("library, units: only for the names of a laminate code");
    }
    if (materials_value.is_none()) {
      throw py::value_error("materials: needed for plies given as (material, angle) pairs");
    }
    const auto list = plies.cast<py::sequence>();
    // The ply count must lie from 1 to MAX_PLIES; an empty list fails here.
    if (list.size() < 1 || list.size() > MAX_PLIES) {
      throw py::value_error("plies: " + std::to_string(list.size()) + " plies, from 1 to " +
                            std::to_string(MAX_PLIES) + " are possible");
    }
    p->ply_count = static_cast<int>(list.size());
    for (int k = 1; k <= p->ply_count; ++k) {
      const py::handle item = list[static_cast<size_t>(k - 1)];
      const std::string name = "ply " + std::to_string(k);
      // Each item must be a sequence of exactly two elements.
      if (!py::isinstance<py::sequence>(item) || py::len(item) != 2) {
        throw py::value_error(name + ": a (material, angle) pair");
      }
      const auto pair = item.cast<py::sequence>();
      const py::object material = pair[0];
      // PyIndex_Check accepts ints and objects with __index__ but not floats, so a material given
      // as 1.0 raises instead of being truncated.
      if (!PyIndex_Check(material.ptr())) throw py::value_error(name + ": a material number");
      p->plies(k).material = material.cast<int>();
      p->plies(k).angle_deg = real_argument(pair[1], name + " angle");
    }
  }
  laminate.record = prepared(std::move(p));
  return laminate;
}

// None for materials_value is not a sequence, so materials_argument raises: a laminate file always
// needs its materials.
PyLaminate read_laminate(const std::string& file, py::handle materials_value) {
  PyLaminate laminate;
  laminate.materials = materials_argument(materials_value);
  auto p = materials_record(laminate.materials);
  std::string error;
  if (!tables::read_laminate_file(file, laminate.materials.set, *p, error)) {
    throw py::value_error(error);
  }
  laminate.record = prepared(std::move(p));
  return laminate;
}

py::list laminate_plies(const LaminateProblem& p) {
  py::list out;
  for (int k = 1; k <= p.ply_count; ++k) {
    const Ply& ply = p.plies(k);
    out.append(py::make_tuple(ply.material, ply.angle_deg));
  }
  return out;
}

py::array_t<float> ply_q(const LaminateProblem& p) {
  // Q is looked up by each ply's material, so plies of one material get equal matrices; Qbar is
  // looked up by ply.
  return per_ply(p, [&](int r, int c, int k) { return p.q_matrix(r, c, p.plies(k).material); });
}

py::array_t<float> ply_qbar(const LaminateProblem& p) {
  return per_ply(p, [&](int r, int c, int k) { return p.qbar_matrix(r, c, k); });
}

py::dict engineering_constants(const LaminateProblem& p) {
  const MembraneConstants c = membrane_constants(p);
  py::dict out;
  out["Ex"] = c.ex;
  out["Ey"] = c.ey;
  out["Gxy"] = c.gxy;
  out["nuxy"] = c.nuxy;
  return out;
}

}  // namespace quarven::python
