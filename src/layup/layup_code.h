// The laminate code: a stacking sequence written in one line of text, as in
// a table cell or a form, e.g. "[0/±45/90]s", "[(0/90)_2:2/±30]2s".
//
//   plies        separated by '/', optionally within one outer "[...]";
//                blanks and tabs around every token
//   angle        decimal degrees, read as the console reads a typed real
//   ±45, +-45    the pair 45/-45; ∓45, -+45 the pair -45/45
//   90_2         the ply (or pair, or group) repeated: 90/90
//   (0/90)_2     a group, repeated; groups nest
//   s            after ']' or ')' only: the plies inside them followed by
//                their mirror image, so "(0/90)s" is 0/90/90/0 wherever it
//                stands; "2s" or "_2s" repeats them twice, then mirrors.
//                After ']' or ')' the '_' of a count may be left out: a group
//                takes the same endings as the whole code.
//   :2           material 2 for a ply, a pair or a group (default 1); the
//                suffix nearest to a ply wins. The material and the count
//                (with its s) come in either order, each at most once, the
//                s after the count: "(0/90)_2s:2", "(0/90):2 2s".
//   :IM7-8552    a material named in a material library: a letter, then
//                letters, digits, '-', '.' and '+'.
//
// The plies are listed from ply 1, the face at z = -h/2.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "problem/problem.h"

namespace quarven {

// The program's limits on a laminate: plies after expansion, materials.
inline constexpr int kLayupMaxPlies = MAX_PLIES;
inline constexpr int kLayupMaxMaterial = MAX_MATERIALS;

struct LayupPly {
  int material = 1;
  float angle_deg = 0;
};

// A ply of a named material has the material -(i + 1), i the name's index
// in its layup's material_names.
struct Layup {
  std::vector<LayupPly> plies;
  std::vector<std::string> material_names;  // in the order they first appear
  // The largest material number any ply takes (0 when every ply takes a
  // named material), and the character where the suffix naming it first
  // stands (0 when no ply names a material).
  int highest_material = 1;
  int highest_material_at = 0;
};

// What is wrong with a code: the whole message, e.g.
// "')' without '(' at character 9", and that position on its own (1-based,
// counted in characters of UTF-8 text; 0 when the fault is the whole code,
// as in "64 plies, at most 60").
struct LayupError {
  std::string message;
  int position = 0;
};

// Reads a code into its plies. Never throws; time linear in the code's
// length, whatever the repeat counts (the plies are counted before they are
// expanded). On failure the layup is left empty. A material's name is
// refused: the caller has the numbered materials alone.
bool parse_layup_code(std::string_view code, Layup& layup, LayupError& error);

// The same, taking materials' names too. default_material: the material of
// the plies no suffix names, a number or a name ("" for 1); the caller has
// checked it (is_layup_material).
bool parse_named_layup_code(std::string_view code, Layup& layup, LayupError& error,
                            std::string_view default_material = {});

// Whether a text names a material as a suffix does: a number 1 to
// kLayupMaxMaterial or a name.
bool is_layup_material(std::string_view text);

// The refusal of a layup whose plies take a material the caller does not
// have, e.g. "material 3 at character 7, but PROPERTY has 2"; nothing when
// every material is known. materials_source names where the caller's
// materials come from.
std::optional<LayupError> unknown_layup_material(const Layup& layup, int material_count,
                                                 std::string_view materials_source);

// The compact code of a stacking sequence, which parse_layup_code reads back
// into exactly these plies: a mirrored stack as "[half]s", a stack of equal
// groups as "[group]N", equal neighbours as "0_2", angles as their shortest
// decimals, and a material other than 1 as a ":m" suffix on each ply (or on
// the whole code when every ply has it): "[45/-45/0_2/90]s".
// A ply of a named material (material < 0) is written with its name from
// `names`.
std::string write_layup_code(const std::vector<LayupPly>& plies,
                             const std::vector<std::string>& names = {});

// Puts the plies (material, angle in degrees) into the record: ply_count and
// plies(1..ply_count). At most MAX_PLIES plies; named materials (material
// < 0) are the caller's to number first.
void put_layup(const std::vector<LayupPly>& plies, LaminateProblem& problem);

}  // namespace quarven
