// Readers of the program's two result files, "Envelop.txt" (the failure
// envelope) and "Answer.txt" (the report of a first-ply-failure run), as far
// as the pictures need them. Every record is checked against its fixed
// columns; a file that does not hold what its kind promises is refused with
// the file's name and the line.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quarven::pictures {

// A result file that cannot be drawn. what() is one line:
// "<file>:<line>: <reason>", or "<file>: <reason>" when no line is to blame.
class ResultFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct EnvelopePoint {
  double first = 0;     // the first chosen resultant at failure
  double second = 0;    // the second chosen resultant at failure
  int ply = 0;          // the ply that fails first
  std::string failure;  // the six-character mode text trimmed ("FIBER", "FIB-T", ...); else empty
};

struct EnvelopeFile {
  std::string program;      // the title line, without its asterisks
  std::string subject;      // "PREDICCION DEL FALLO DEL LAMINADO BASANDOSE EN EL"
  std::string criterion;    // "CRITERIO DE TENSION MAXIMA", "CRITERIO DE FALLO DE TSAI-HILL", ...
  bool with_modes = false;  // a criterion that names failure modes: the points give them
  std::vector<std::string> conditions;  // the temperature and moisture lines, blanks squeezed
  std::string first_label;              // "Nxx" .. "Mxy"
  std::string second_label;
  std::vector<EnvelopePoint> points;  // in the order of the file, 2001 of them
};

// The stresses of one ply at its two faces: bottom at z(k), top at z(k+1).
struct PlyFaces {
  double z_bottom = 0;
  double z_top = 0;
  std::array<double, 3> bottom{};
  std::array<double, 3> top{};
};

struct StressReport {
  std::string program;  // the banner line, without its asterisks
  int ply_count = 0;
  std::string load_factor;                   // as written, e.g. "0.123E+02"
  std::array<std::string, 6> failure_loads;  // Nxx .. Mxy as written
  int critical_ply = 0;
  std::vector<PlyFaces> laminate_axes;  // SIGxx, SIGyy, TAUxy of plies 1..ply_count
  std::vector<PlyFaces> ply_axes;       // SIG11, SIG22, TAU12 of plies 1..ply_count
};

using ResultFile = std::variant<EnvelopeFile, StressReport>;

// Reads the bytes of a result file named `name` (for the messages); which of
// the two files it is comes from its first record. Throws ResultFileError.
ResultFile read_result_file(std::string_view bytes, std::string_view name);

}  // namespace quarven::pictures
