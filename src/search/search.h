// The exhaustive search for the stacking sequence that carries every load
// case best: every laminate of a family analysed (or left out only when a
// proof shows it cannot beat one that is kept), the best of each ply count
// kept, and the reported ones analysed again by the library as they stand.
// Pure computation: no stream, file or console.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/buckling.h"
#include "analysis/outcome.h"
#include "layup/layup_code.h"
#include "problem/load_case.h"
#include "problem/problem.h"

namespace quarven::search {

using quarven::LoadCase;

// The materials every ply may take.
using quarven::Materials;

enum class FamilyKind { quad, dd, list, blocks };

struct Family {
  FamilyKind kind = FamilyKind::quad;
  int min_plies = 4;  // the total ply counts searched (quad, dd, blocks)
  int max_plies = 24;
  int material = 1;  // of every ply (quad, dd, blocks)
  // quad: plies of these angles, 0..90; one between 0 and 90 gives a +θ and a -θ ply.
  std::vector<float> angles = {0, 45, 90};
  // quad and blocks:
  bool symmetric = true;  // mirrored about the mid-plane
  bool balanced = true;   // as many +θ as -θ plies for each θ
  int min_share = 10;     // percent of the plies each ply angle has at least; 0 off
  int max_run = 4;        // equal plies in a row at most; 0 off
  // dd: the group +Φ/-Φ/+Ψ/-Ψ repeated, 0 <= Φ < Ψ <= 90 on a grid of `step` degrees.
  float step = 5;
  // list: these laminates, whatever their ply count.
  std::vector<std::vector<LayupPly>> layups;
  // blocks: stacks are sequences of these short laminates (their angles; the
  // plies take `material`), a half-stack of them mirrored when symmetric.
  std::vector<std::vector<LayupPly>> blocks;
};

// Why the family cannot be searched, one line ("" when it can).
std::string family_fault(const Family& family, int material_count);

// An upper bound of the laminates the search may analyse (the rules that
// cut within a stack left aside), for the announcement of a long run.
double family_size_bound(const Family& family);

// Whether the cases hold a moment.
bool cases_have_moments(const std::vector<LoadCase>& cases);

struct Settings {
  int top = 1;  // laminates kept for each ply count (list: 0 keeps all)
  int threads = 1;
  int part = 1;  // searches the part-th of `parts` disjoint slices of the family
  int parts = 1;
  float required = 1;  // the factor every case must reach
  // The plate every laminate is also checked for buckling as, under the
  // cases that check buckling: a laminate's factor is then the smallest of
  // its strength and buckling factors.
  std::optional<Plate> plate;
  BucklingMethod buckling_method = BucklingMethod::automatic;
  float buckling_tolerance = DEFAULT_BUCKLING_TOLERANCE;  // of the Ritz solution
  // Rank by the last-ply factor (ply discount by `degradation`) instead of
  // the first-ply factor: the load factor and critical ply and mode of a
  // design are then those of its last event.
  bool last_ply = false;
  float degradation = 1.0E-6f;
  // Leave out no laminate by a bound: every laminate of the family that
  // meets the rules is analysed whole, so that `analysed` is the family's
  // size under the rules (a count for the record, not a faster search).
  bool prune = true;
  const std::atomic<bool>* stop = nullptr;  // set to end the search early
  // Called on the calling thread a few times a second while the search runs:
  // the laminates analysed so far and the share of the work done (0..1).
  std::function<void(long long laminates, double done)> progress;
};

// How one case ends for a laminate.
using quarven::Outcome;

// A reported laminate, as the library's own analysis of it gives it.
struct Design {
  int plies = 0;
  int rank = 0;  // 1 the best of its ply count
  std::vector<LayupPly> layup;
  std::string code;  // the compact laminate code
  float thickness = 0;
  Outcome outcome = Outcome::failure;  // of the critical case
  float load_factor = 0;               // the smallest over the cases, of a failure
  int critical_case = 0;               // 0-based index into the cases
  // The critical case's buckling rather than its strength sets the factor;
  // the mode's half-waves then.
  bool buckling_critical = false;
  int buckling_m = 0, buckling_n = 0;
  int critical_ply = 0;
  int failure_mode = 0;  // FIBER, MATRIX or SHEAR under maximum stress, else 0
  bool meets = false;
  std::vector<int> no_failure_cases;  // cases under which no ply fails
  float phi = 0, psi = 0;             // dd only
  // The ranking key (see ranking_key) as the search worked it out along its
  // shared sums: equal, bit for bit, to that of the analysis above.
  float searched_key = 0;
};

struct SearchResult {
  std::vector<Design> designs;    // ply count ascending, best first within a count
  std::vector<int> empty_counts;  // ply counts in range with no laminate under the rules
  long long analysed = 0;         // laminates analysed
  bool stopped = false;           // ended early by `stop`: the designs are incomplete
};

// Throws InvalidProblem when a case or the materials cannot be analysed at
// all: the library's own checks, on one laminate of the family.
void check_cases(const Family& family, const Materials& materials,
                 const std::vector<LoadCase>& cases, const Settings& settings = {});

// Runs the search (check_cases first). Throws InvalidProblem as check_cases.
SearchResult run_search(const Family& family, const Materials& materials,
                        const std::vector<LoadCase>& cases, const Settings& settings);

// The order of reported laminates within a ply count: the larger factor
// first, then the laminate code in byte order. `key` is the factor, -inf for
// a laminate that fails without load in some case, +inf when no case fails it.
bool ranks_before(float key_a, const std::string& code_a, float key_b, const std::string& code_b);
float ranking_key(const Design& design);

// The status text of a design: "ok", "fails without load in NAME" or
// "no failure in NAME; NAME".
std::string design_status(const Design& design, const std::vector<LoadCase>& cases);

}  // namespace quarven::search
