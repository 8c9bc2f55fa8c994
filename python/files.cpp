/*
 * Writes a byte string through WholeFileWriter by open, write, then commit. On any failure, the
 * writer's saved errno becomes an OSError naming the path.
 */
#include "files.h"

#include <pybind11/pybind11.h>

#include <cerrno>
#include <ios>

#include "records/whole_file.h"

namespace quarven::python {

namespace py = pybind11;

void write_file(const std::string& path, const std::string& bytes) {
  WholeFileWriter file;
  if (file.open(path)) {
    file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.commit()) return;
  }
  errno = file.error_number();
  PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
  throw py::error_already_set();
}

}  // namespace quarven::python
