/*
 * Exposes last-ply failure analysis to Python. last_ply_failure checks its arguments, fills a
 * per-thread scratch record from the laminate's prepared record, the conditions and the loads, and
 * runs the solver with the GIL released. The result is held by shared_ptr in PyLastPly, and each
 * property of the LastPlyFailure class builds a new numpy array or list from the result's events
 * on every access. An InvalidProblem from the solver is kept as text and raised as ValueError once
 * the GIL is held again.
 */
#include "last_ply.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <string>

#include "analyses.h"
#include "analysis/failure_event_mode.h"
#include "analysis/outcome.h"
#include "analysis/problem_input.h"
#include "arguments.h"
#include "laminate.h"

namespace quarven::python {
namespace {

constexpr const char* kLastPlyFailure =
    R"(The events of a last-ply failure analysis by ply discount, in order.

factors         float32: the load factor of each event (never decreasing)
plies           the failing ply of each event (from 1)
faces           its face, 1 (bottom) or 2 (top)
modes           the criterion's name of each event's mode: "FIBER",
                "MATRIX" or "SHEAR" (maximum stress and strain, and the
                two criteria of Tsai by the largest strength ratio),
                "FIBER-TENSION" .. "MATRIX-COMPRESSION" (Hashin),
                "FIBER-TENSION", "FIBER-COMPRESSION", "IFF-A" .. "IFF-C" (Puck)
discounts       "fiber" or "matrix": what each event discounts in its ply
collapse        bool: the event whose discount made the laminate collapse
strains_before  events x 6 float32: EPSxx, EPSyy, GAMxy, kxx, kyy, kxy just
                before each discount, under the factor times the loads with
                the residual part
strains_after   the same just after it (NaN after a collapse by a singular [ABD])
first, last     the first-ply and last-ply factors (None without an event)
status          "ok", "no failure" or "fails without load")";

// The first line repeats the call's signature; its defaults must match the py::arg defaults given
// in define_last_ply.
constexpr const char* kLastPlyFailureCall =
    R"(last_ply_failure(laminate, loads, stress_free_temperature=0, service_temperature=None, moisture=0, criterion="tsai-wu", degradation=1e-6) -> LastPlyFailure

The loads are scaled up from zero; each ply that fails is discounted
(its E22, G12 and nu12 multiplied by the degradation, and E11 as well for a
fibre failure) and the laminate analysed again, until it collapses or no
ply can fail any more. The arguments are those of first_ply_failure, and:

degradation  the discount factor, more than 0 and at most 1

Bad input raises ValueError with the message quarven-batch gives.)";

// Any copy of PyLastPly shares the same result through the shared_ptr.
struct PyLastPly {
  std::shared_ptr<LastPlyFailure> result;
};

PyLastPly last_ply_failure(const PyLaminate& laminate, py::handle loads, py::handle stress_free,
                           py::handle service, py::handle moisture, py::handle criterion,
                           py::handle degradation, const py::kwargs& parameters) {
  // The strengths flag is false when any material lacks strengths, so the check fails before any
  // other argument is read.
  if (!laminate.materials.strengths) {
    throw py::value_error("materials: a material without strengths cannot fail");
  }
  // The keyword arguments beyond the named ones are passed on as criterion parameters.
  const Conditions c = conditions_argument(stress_free, service, moisture, criterion, parameters);
  const float d = real_argument(degradation, "degradation");
  // degradation_fault returns empty text for an accepted factor; any other text is raised.
  if (std::string fault = degradation_fault(d); !fault.empty()) {
    throw py::value_error("degradation: " + fault);
  }
  // thread_local gives each calling thread its own scratch record, reused and refilled by
  // fill_input on every call, so concurrent calls do not share one.
  thread_local std::unique_ptr<LaminateProblem> scratch = std::make_unique<LaminateProblem>();
  LaminateProblem& p = *scratch;
  // fill_input takes the shared record as const, so the laminate itself is unchanged by the
  // analysis.
  fill_input(*laminate.record, c, p);
  p.unit_loads = loads_argument(loads);
  PyLastPly r{std::make_shared<LastPlyFailure>()};
  std::string fault;
  {
    // No Python object is touched while the GIL is released; the solver's exception is kept as a
    // string so that ValueError is raised only after this block retakes the GIL.
    py::gil_scoped_release free;
    try {
      solve_last_ply_failure_in_place(p, d, *r.result);
    } catch (const InvalidProblem& error) {
      fault = error.what();
    }
  }
  if (!fault.empty()) throw py::value_error(fault);
  return r;
}

// One row per event, columns 0..5 holding components 1..6; with after set, an event whose
// after_known is false gets NaN in all six columns.
py::array_t<float> strains(const LastPlyFailure& r, bool after) {
  py::array_t<float> out({static_cast<py::ssize_t>(r.event_count), py::ssize_t{6}});
  auto view = out.mutable_unchecked<2>();
  for (int i = 0; i < r.event_count; ++i) {
    const PlyFailureEvent& e = r.events[i];
    for (int j = 1; j <= 6; ++j) {
      view(i, j - 1) = !after ? e.before(j) : e.after_known ? e.after(j) : std::nanf("");
    }
  }
  return out;
}

template <class T, class Get>
py::array_t<T> event_array(const LastPlyFailure& r, Get get) {
  // A result with no events gives an empty array.
  py::array_t<T> out(static_cast<py::ssize_t>(r.event_count));
  for (int i = 0; i < r.event_count; ++i) out.mutable_data()[i] = get(r.events[i]);
  return out;
}

}  // namespace

void define_last_ply(py::module_& m) {
  py::class_<PyLastPly>(m, "LastPlyFailure", kLastPlyFailure)
      .def_property_readonly(
          "status", [](const PyLastPly& r) { return py::str(outcome_status(r.result->outcome)); })
      .def_property_readonly("factors",
                             [](const PyLastPly& r) {
                               return event_array<float>(
                                   *r.result, [](const PlyFailureEvent& e) { return e.factor; });
                             })
      .def_property_readonly("plies",
                             [](const PyLastPly& r) {
                               return event_array<int>(
                                   *r.result, [](const PlyFailureEvent& e) { return e.ply; });
                             })
      .def_property_readonly("faces",
                             [](const PyLastPly& r) {
                               return event_array<int>(
                                   *r.result, [](const PlyFailureEvent& e) { return e.face; });
                             })
      .def_property_readonly("modes",
                             [](const PyLastPly& r) {
                               // The modes and discounts are Python lists of str, not numpy
                               // arrays.
                               py::list out;
                               for (int i = 0; i < r.result->event_count; ++i) {
                                 out.append(py::str(failure_mode_name(r.result->events[i].mode)));
                               }
                               return out;
                             })
      .def_property_readonly("discounts",
                             [](const PyLastPly& r) {
                               py::list out;
                               for (int i = 0; i < r.result->event_count; ++i) {
                                 out.append(py::str(discount_name(r.result->events[i].discount)));
                               }
                               return out;
                             })
      .def_property_readonly("collapse",
                             [](const PyLastPly& r) {
                               return event_array<bool>(
                                   *r.result, [](const PlyFailureEvent& e) { return e.collapse; });
                             })
      .def_property_readonly("strains_before",
                             [](const PyLastPly& r) { return strains(*r.result, false); })
      .def_property_readonly("strains_after",
                             [](const PyLastPly& r) { return strains(*r.result, true); })
      .def_property_readonly("first",
                             [](const PyLastPly& r) {
                               // The flag makes first and last None when there is no event.
                               return optional_float(r.result->event_count > 0,
                                                     r.result->first_factor());
                             })
      .def_property_readonly("last",
                             [](const PyLastPly& r) {
                               return optional_float(r.result->event_count > 0,
                                                     r.result->last_factor());
                             })
      .def("__len__", [](const PyLastPly& r) { return r.result->event_count; })
      .def("__repr__", [](const PyLastPly& r) {
        return "<quarven.LastPlyFailure: " + std::to_string(r.result->event_count) + " events, " +
               std::string(outcome_status(r.result->outcome)) + ">";
      });
  // degradation defaults to DEFAULT_DEGRADATION; the other defaults follow first_ply_failure's.
  m.def("last_ply_failure", &last_ply_failure, kLastPlyFailureCall, py::arg("laminate"),
        py::arg("loads"), py::arg("stress_free_temperature") = 0,
        py::arg("service_temperature") = py::none(), py::arg("moisture") = 0,
        py::arg("criterion") = "tsai-wu", py::arg("degradation") = DEFAULT_DEGRADATION);
}

}  // namespace quarven::python
