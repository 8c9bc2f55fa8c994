#include "web/ply_list.h"

#include <cmath>

#include "web/figures.h"
#include "web/page.h"

namespace quarven::web {

bool mirrored(const std::vector<LayupPly>& plies) {
  const size_t n = plies.size();
  if (n == 0 || n % 2 != 0) return false;
  for (size_t k = 0; k < n / 2; ++k) {
    const LayupPly& a = plies[k];
    const LayupPly& b = plies[n - 1 - k];
    if (a.material != b.material || a.angle_deg != b.angle_deg ||
        std::signbit(a.angle_deg) != std::signbit(b.angle_deg)) {
      return false;
    }
  }
  return true;
}

void fill_plies(const Layup& layup, LaminateProblem& p) {
  put_layup(layup.plies, p);
  p.symmetric = mirrored(layup.plies) ? 'S' : 'N';
}

// The page keeps its own writer rather than the library's write_layup_code:
// the code it puts into the form from a LAMINATE file lists every ply as the
// file has it (no "_2" runs or repeated groups, no brackets around a stack
// that does not mirror, a material on each ply, the sign of a zero angle
// kept), which is the text the page has always shown.
std::string layup_code_of(const std::vector<LayupPly>& plies) {
  const bool half = mirrored(plies);
  const size_t count = half ? plies.size() / 2 : plies.size();
  std::string code = half ? "[" : "";
  for (size_t k = 0; k < count; ++k) {
    if (k > 0) code += '/';
    code += shortest(plies[k].angle_deg);
    if (plies[k].material != 1) code.append(1, ':').append(std::to_string(plies[k].material));
  }
  if (half) code += "]s";
  return code;
}

}  // namespace quarven::web
