// The Python module quarven: the library's analyses for Python callers,
// numbers in and out as single-precision values, bit for bit those of the
// console program and of quarven-batch. This file binds the module's names
// to the code of the files beside it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>

#include "analyses.h"
#include "analysis/outcome.h"
#include "arguments.h"
#include "docstrings.h"
#include "files.h"
#include "input/data_contents.h"
#include "laminate.h"
#include "last_ply.h"
#include "materials.h"
#include "plate_buckling.h"
#include "records/number_text.h"
#include "records/version.h"
#include "table_analysis.h"

namespace quarven::python {
namespace {

// Builds every class and function of the extension module on m. The classes are registered before
// the functions whose results they wrap.
void define_module(py::module_& m) {
  // Each help text opens with its own signature, in Python's words.
  py::options options;
  // The py::options object restores pybind11's defaults only when it goes out of scope at the end
  // of this function, so every definition below, define_last_ply's included, gets no generated
  // signature line.
  options.disable_function_signatures();
  m.doc() = doc::kModule;
  // __version__ comes from the same program_version used by the rest of the program.
  m.attr("__version__") = std::string(quarven::program_version());

  // Strengths takes five values, each converted by real_argument under its own keyword name, so a
  // conversion error names the argument it came from. The Python keyword sig12 is stored in
  // sig12_shear.
  py::class_<PyStrengths>(m, "Strengths", doc::kStrengths)
      .def(py::init([](py::handle st, py::handle sc, py::handle tt, py::handle tc, py::handle s) {
             PyStrengths out;
             out.value.sig11_tension = real_argument(st, "sig11_tension");
             out.value.sig11_compression = real_argument(sc, "sig11_compression");
             out.value.sig22_tension = real_argument(tt, "sig22_tension");
             out.value.sig22_compression = real_argument(tc, "sig22_compression");
             out.value.sig12_shear = real_argument(s, "sig12");
             return out;
           }),
           py::arg("sig11_tension"), py::arg("sig11_compression"), py::arg("sig22_tension"),
           py::arg("sig22_compression"), py::arg("sig12"))
      .def_property_readonly("sig11_tension",
                             [](const PyStrengths& s) { return s.value.sig11_tension; })
      .def_property_readonly("sig11_compression",
                             [](const PyStrengths& s) { return s.value.sig11_compression; })
      .def_property_readonly("sig22_tension",
                             [](const PyStrengths& s) { return s.value.sig22_tension; })
      .def_property_readonly("sig22_compression",
                             [](const PyStrengths& s) { return s.value.sig22_compression; })
      .def_property_readonly("sig12", [](const PyStrengths& s) { return s.value.sig12_shear; })
      .def("__repr__", [](const PyStrengths& s) {
        // The values appear in the constructor's argument order.
        return py::str("Strengths({}, {}, {}, {}, {})")
            .format(s.value.sig11_tension, s.value.sig11_compression, s.value.sig22_tension,
                    s.value.sig22_compression, s.value.sig12_shear);
      });

  // Material takes nine numbers and an optional Strengths. Its properties read back the stored
  // values, so every value kept is one that real_argument has already converted.
  py::class_<PyMaterial>(m, "Material", doc::kMaterial)
      .def(py::init([](py::handle e11, py::handle e22, py::handle nu12, py::handle g12,
                       py::handle a11, py::handle a22, py::handle b11, py::handle b22, py::handle t,
                       py::handle strengths) {
             PyMaterial out;
             Material& v = out.value;
             v.e11 = real_argument(e11, "E11");
             v.e22 = real_argument(e22, "E22");
             v.nu12 = real_argument(nu12, "nu12");
             v.g12 = real_argument(g12, "G12");
             v.alpha11 = real_argument(a11, "alpha11");
             v.alpha22 = real_argument(a22, "alpha22");
             v.beta11 = real_argument(b11, "beta11");
             v.beta22 = real_argument(b22, "beta22");
             v.thickness = real_argument(t, "thickness");
             // None leaves out.strengths empty. Any other object that is not a Strengths raises
             // ValueError with a message naming the expected types.
             if (!strengths.is_none()) {
               if (!py::isinstance<PyStrengths>(strengths)) {
                 throw py::value_error("strengths: a quarven.Strengths or None");
               }
               // The Strengths value is copied into the material, so the material keeps no link to
               // the Python object.
               out.strengths = strengths.cast<const PyStrengths&>().value;
             }
             return out;
           }),
           py::arg("E11"), py::arg("E22"), py::arg("nu12"), py::arg("G12"), py::arg("alpha11"),
           py::arg("alpha22"), py::arg("beta11"), py::arg("beta22"), py::arg("thickness"),
           py::arg("strengths") = py::none())
      .def_property_readonly("E11", [](const PyMaterial& x) { return x.value.e11; })
      .def_property_readonly("E22", [](const PyMaterial& x) { return x.value.e22; })
      .def_property_readonly("nu12", [](const PyMaterial& x) { return x.value.nu12; })
      .def_property_readonly("G12", [](const PyMaterial& x) { return x.value.g12; })
      .def_property_readonly("alpha11", [](const PyMaterial& x) { return x.value.alpha11; })
      .def_property_readonly("alpha22", [](const PyMaterial& x) { return x.value.alpha22; })
      .def_property_readonly("beta11", [](const PyMaterial& x) { return x.value.beta11; })
      .def_property_readonly("beta22", [](const PyMaterial& x) { return x.value.beta22; })
      .def_property_readonly("thickness", [](const PyMaterial& x) { return x.value.thickness; })
      .def_property_readonly("strengths",
                             [](const PyMaterial& x) -> py::object {
                               // Each access builds a new Strengths object from the stored value.
                               if (!x.strengths) return py::none();
                               return py::cast(PyStrengths{*x.strengths});
                             })
      .def_property_readonly("criterion_parameters",
                             [](const PyMaterial& x) -> py::object {
                               // The result is None when the material carries no criterion
                               // parameters; otherwise it is a dict with one entry per index 0 to
                               // CRITERION_PARAMETER_COUNT - 1, keyed by
                               // CRITERION_PARAMETER_NAMES.
                               if (!x.parameters) return py::none();
                               py::dict out;
                               for (int k = 0; k < CRITERION_PARAMETER_COUNT; ++k) {
                                 out[CRITERION_PARAMETER_NAMES[k]] =
                                     criterion_parameter(*x.parameters, k);
                               }
                               return out;
                             })
      .def("__repr__", [](const PyMaterial& x) {
        const Material& v = x.value;
        // The repr lists the nine numbers in constructor order and leaves out the strengths.
        return py::str("Material({}, {}, {}, {}, {}, {}, {}, {}, {})")
            .format(v.e11, v.e22, v.nu12, v.g12, v.alpha11, v.alpha22, v.beta11, v.beta22,
                    v.thickness);
      });

  // Materials is built from a Python list by materials_argument. Indexing follows Python rules but
  // maps onto x.at, which counts from 1.
  py::class_<PyMaterials>(m, "Materials", doc::kMaterials)
      .def(py::init([](py::handle list) { return materials_argument(list); }), py::arg("materials"))
      .def("__len__", [](const PyMaterials& x) { return x.set.count; })
      .def("__getitem__",
           [](const PyMaterials& x, int i) {
             // A negative index counts from the end. With 4 materials, -1 becomes 3, passes the
             // range check, and x.at(4) returns the last one.
             if (i < 0) i += x.set.count;
             if (i < 0 || i >= x.set.count) throw py::index_error("material index out of range");
             return x.at(i + 1);
           })
      .def_property_readonly("source", [](const PyMaterials& x) { return x.set.property_name; });

  // The strengths file is optional and defaults to None; the other file functions below take their
  // paths as given.
  m.def("read_materials", &read_materials, doc::kReadMaterials, py::arg("property_file"),
        py::arg("strengths_file") = py::none());
  m.def("material", &named_material, doc::kNamedMaterial, py::arg("name"),
        py::arg("library") = py::none());
  m.def("read_library", &read_library, doc::kReadLibrary, py::arg("path"));
  m.def("write_materials", &write_materials, doc::kWriteMaterials, py::arg("materials"),
        py::arg("property_file"), py::arg("strengths_file") = py::none());

  // A Laminate needs only its plies. library and units come after py::kw_only, so they can be
  // passed only by keyword.
  py::class_<PyLaminate>(m, "Laminate", doc::kLaminate)
      .def(py::init(&make_laminate), py::arg("plies"), py::arg("materials") = py::none(),
           py::kw_only(), py::arg("library") = py::none(), py::arg("units") = py::none())
      .def_static("read", &read_laminate, doc::kLaminateRead, py::arg("laminate_file"),
                  py::arg("materials"))
      .def(
          "write",
          [](const PyLaminate& x, const std::string& path) {
            // The record is turned into file text by laminate_content and then written to path by
            // write_file.
            write_file(path, laminate_content(*x.record));
          },
          doc::kLaminateWrite, py::arg("laminate_file"))
      .def_property_readonly("plies", [](const PyLaminate& x) { return laminate_plies(*x.record); })
      .def_property_readonly("materials", [](const PyLaminate& x) { return x.materials; })
      .def_property_readonly("material_names", [](const PyLaminate& x) { return x.material_names; })
      .def_property_readonly("thickness",
                             [](const PyLaminate& x) { return x.record->total_thickness; })
      .def_property_readonly("abd", [](const PyLaminate& x) { return matrix_array(x.record->abd); })
      .def_property_readonly(
          "abd_inverse", [](const PyLaminate& x) { return matrix_array(x.record->abd_inverse); })
      .def_property_readonly("engineering_constants",
                             [](const PyLaminate& x) { return engineering_constants(*x.record); })
      .def_property_readonly("q", [](const PyLaminate& x) { return ply_q(*x.record); })
      .def_property_readonly("qbar", [](const PyLaminate& x) { return ply_qbar(*x.record); })
      .def("__len__", [](const PyLaminate& x) { return x.record->ply_count; })
      .def("__repr__", [](const PyLaminate& x) {
        // The repr shows only the ply count taken from the shared record.
        return "<quarven.Laminate of " + std::to_string(x.record->ply_count) + " plies>";
      });

  // No constructor is bound, so Python cannot create a FirstPlyFailure; instances come only from
  // first_ply_failure. Its values are meaningful only when the outcome is failure.
  py::class_<PyFailure>(m, "FirstPlyFailure", doc::kFirstPlyFailure)
      .def_property_readonly("status", [](const PyFailure& r) { return py::str(r.status()); })
      .def_property_readonly(
          "load_factor",
          [](const PyFailure& r) {
            // The load factor is passed to optional_float together with whether the outcome is a
            // failure.
            return optional_float(r.outcome == GivenLoadsSolution::Outcome::failure, r.load_factor);
          })
      .def_property_readonly("critical_ply",
                             [](const PyFailure& r) -> py::object {
                               // Without a failure there is no critical ply, so None is returned
                               // instead of a number.
                               if (r.outcome != GivenLoadsSolution::Outcome::failure)
                                 return py::none();
                               return py::int_(r.critical_ply);
                             })
      .def_property_readonly("failure_mode",
                             [](const PyFailure& r) -> py::object {
                               // A mode whose name is empty comes out as None.
                               const std::string_view name = failure_mode_name(r.failure_mode);
                               if (name.empty()) return py::none();
                               return py::str(name);
                             })
      .def_property_readonly(
          "failure_loads",
          [](const PyFailure& r) { return float_array({RESULTANT_COUNT}, r.failure_loads.item); })
      .def_property_readonly("midplane_strains",
                             [](const PyFailure& r) { return float_array({3}, r.midplane.item); })
      .def_property_readonly(
          "curvatures", [](const PyFailure& r) { return float_array({3}, r.midplane.item + 3); })
      .def_property_readonly("stresses_12",
                             [](const PyFailure& r) {
                               // The array's shape is plies × FACES × 3, where the ply count is
                               // the number of stored stresses divided by six. The same shape
                               // holds for stresses_xy below.
                               return float_array(
                                   {static_cast<py::ssize_t>(r.stress_12.size() / 6), FACES, 3},
                                   r.stress_12.data());
                             })
      .def_property_readonly("stresses_xy",
                             [](const PyFailure& r) {
                               return float_array(
                                   {static_cast<py::ssize_t>(r.stress_xy.size() / 6), FACES, 3},
                                   r.stress_xy.data());
                             })
      .def("write_report", &write_report, doc::kWriteReport, py::arg("path") = "Answer.txt")
      .def("__repr__", [](const PyFailure& r) {
        // For an outcome other than failure, the repr shows only the status text, because the
        // factor and ply mean nothing then.
        if (r.outcome != GivenLoadsSolution::Outcome::failure) {
          return "<quarven.FirstPlyFailure: " + std::string(r.status()) + ">";
        }
        // write_shortest writes the factor's text into this stack buffer of kMaxNumberText
        // characters.
        char factor[kMaxNumberText];
        return "<quarven.FirstPlyFailure: load factor " +
               std::string(write_shortest(factor, r.load_factor)) + ", ply " +
               std::to_string(r.critical_ply) + ">";
      });

  // Envelope is held by std::shared_ptr and has no bound constructor, so its instances come only
  // from envelope. Its status is always one of two outcomes: fails_without_load or failure.
  py::class_<PyEnvelope, std::shared_ptr<PyEnvelope>>(m, "Envelope", doc::kEnvelope)
      .def_property_readonly("status",
                             [](const PyEnvelope& e) {
                               return py::str(outcome_status(e.solution.fails_without_load
                                                                 ? Outcome::fails_without_load
                                                                 : Outcome::failure));
                             })
      .def_property_readonly(
          "first", [](const PyEnvelope& e) { return RESULTANT_LABELS[e.state->envelope_first]; })
      .def_property_readonly(
          "second", [](const PyEnvelope& e) { return RESULTANT_LABELS[e.state->envelope_second]; })
      .def_property_readonly("points",
                             [](const PyEnvelope& e) {
                               // envelope_points counts from 1, so point i fills row i - 1 of the
                               // ENVELOPE_POINT_COUNT × 2 array of (first, second) values.
                               py::array_t<float> out({ENVELOPE_POINT_COUNT, 2});
                               auto view = out.mutable_unchecked<2>();
                               for (int i = 1; i <= ENVELOPE_POINT_COUNT; ++i) {
                                 view(i - 1, 0) = e.state->envelope_points(i).first_value;
                                 view(i - 1, 1) = e.state->envelope_points(i).second_value;
                               }
                               return out;
                             })
      .def_property_readonly("plies",
                             [](const PyEnvelope& e) {
                               // The critical ply of each point is written straight into the int
                               // array, using the same 1-to-0 index shift as the points.
                               py::array_t<int> out(ENVELOPE_POINT_COUNT);
                               for (int i = 1; i <= ENVELOPE_POINT_COUNT; ++i) {
                                 out.mutable_data()[i - 1] =
                                     e.state->envelope_points(i).critical_ply;
                               }
                               return out;
                             })
      .def_property_readonly("modes",
                             [](const PyEnvelope& e) {
                               // Modes are returned as a list rather than an array, so each entry
                               // can be a string or None.
                               py::list out;
                               for (int i = 1; i <= ENVELOPE_POINT_COUNT; ++i) {
                                 const int mode = e.state->envelope_points(i).failure_mode;
                                 const std::string_view name = failure_mode_name(mode);
                                 // A mode number means nothing under a criterion without modes, so
                                 // it comes out as None, as does a mode whose name is empty.
                                 if (!criterion_has_modes(e.state->criterion) || name.empty()) {
                                   out.append(py::none());
                                 } else {
                                   out.append(py::str(name));
                                 }
                               }
                               return out;
                             })
      .def_property_readonly("axis_factors",
                             [](const PyEnvelope& e) {
                               // None when a ply fails without load, as the
                               // cells quarven-batch leaves empty
                               const bool ok = !e.solution.fails_without_load;
                               // The four axis factors are keyed by axis and sign. Each is passed
                               // to optional_float with the flag above, so all four depend on the
                               // same condition.
                               py::dict out;
                               out["first_plus"] = optional_float(ok, e.solution.first_plus);
                               out["first_minus"] = optional_float(ok, e.solution.first_minus);
                               out["second_plus"] = optional_float(ok, e.solution.second_plus);
                               out["second_minus"] = optional_float(ok, e.solution.second_minus);
                               return out;
                             })
      .def("write", &write_envelope, doc::kEnvelopeWrite, py::arg("path") = "Envelop.txt");

  // The defaults are stress_free_temperature 0, moisture 0, no service temperature and the tsai-wu
  // criterion.
  m.def("first_ply_failure", &first_ply_failure, doc::kFirstPlyFailureCall, py::arg("laminate"),
        py::arg("loads"), py::arg("stress_free_temperature") = 0,
        py::arg("service_temperature") = py::none(), py::arg("moisture") = 0,
        py::arg("criterion") = "tsai-wu");
  // envelope takes the same thermal, moisture and criterion defaults as first_ply_failure, plus
  // the two resultants to plot against each other.
  m.def("envelope", &envelope, doc::kEnvelopeCall, py::arg("laminate"), py::arg("first"),
        py::arg("second"), py::arg("stress_free_temperature") = 0,
        py::arg("service_temperature") = py::none(), py::arg("moisture") = 0,
        py::arg("criterion") = "tsai-wu");
  // Buckling has no bound constructor; its results come from the module's buckling function, which
  // raises for any status that Buckling could not report.
  py::class_<PyBuckling>(m, "Buckling", doc::kBuckling)
      .def_property_readonly(
          "status",
          [](const PyBuckling& b) { return py::str(buckling_status_text(b.result.status)); })
      .def_property_readonly("factor",
                             [](const PyBuckling& b) {
                               // factor, m and n are None unless the status has a factor, so a
                               // caller never sees values left over from a plate that did not
                               // buckle.
                               return optional_float(has_factor(b.result.status), b.result.factor);
                             })
      .def_property_readonly("m",
                             [](const PyBuckling& b) -> py::object {
                               if (!has_factor(b.result.status)) return py::none();
                               return py::int_(b.result.m);
                             })
      .def_property_readonly("n",
                             [](const PyBuckling& b) -> py::object {
                               if (!has_factor(b.result.status)) return py::none();
                               return py::int_(b.result.n);
                             })
      .def_property_readonly("terms",
                             [](const PyBuckling& b) -> py::object {
                               // terms == 0 marks a result with no Ritz series, so both terms and
                               // change come out as None for it.
                               if (b.result.terms == 0) return py::none();
                               return py::int_(b.result.terms);
                             })
      .def_property_readonly("change",
                             [](const PyBuckling& b) -> py::object {
                               if (b.result.terms == 0) return py::none();
                               return py::float_(b.result.change);
                             })
      .def_property_readonly(
          "method", [](const PyBuckling& b) { return py::str(buckling_method_name(b.method)); })
      .def("__repr__", [](const PyBuckling& b) {
        // Without a factor, the repr shows only the status text.
        if (!has_factor(b.result.status)) {
          return "<quarven.Buckling: " + std::string(buckling_status_text(b.result.status)) + ">";
        }
        char factor[kMaxNumberText];
        std::string text = "<quarven.Buckling: factor " +
                           std::string(write_shortest(factor, b.result.factor)) + ", m " +
                           std::to_string(b.result.m) + ", n " + std::to_string(b.result.n);
        // A status other than ok can still have a factor; its text is then appended after m and n.
        if (b.result.status != BucklingStatus::ok) {
          text += ", " + std::string(buckling_status_text(b.result.status));
        }
        return text + ">";
      });
  // method defaults to "auto", and terms and tolerance default to DEFAULT_RITZ_TERMS and
  // DEFAULT_BUCKLING_TOLERANCE. The ranges of all three are checked in plate_buckling_call.
  m.def("buckling", &plate_buckling_call, doc::kBucklingCall, py::arg("laminate"), py::arg("a"),
        py::arg("b"), py::arg("loads"), py::arg("method") = "auto",
        py::arg("terms") = DEFAULT_RITZ_TERMS, py::arg("tolerance") = DEFAULT_BUCKLING_TOLERANCE);
  // Every argument after materials defaults to None.
  m.def("analyse_table", &analyse_table, doc::kAnalyseTable, py::arg("table"), py::arg("materials"),
        py::arg("threads") = py::none(), py::arg("envelopes") = py::none(),
        py::arg("csv_format") = py::none(), py::arg("library") = py::none());
  // The last-ply names are added to the same module last, still under the signature options set
  // above.
  define_last_ply(m);
}

}  // namespace
}  // namespace quarven::python

// The extension's init entry point is named _quarven, and all of its contents come from
// define_module.
PYBIND11_MODULE(_quarven, m) {
  quarven::python::define_module(m);
}
