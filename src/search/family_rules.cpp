/*
 * Checks a family's settings, bounds how many stacks it holds, and measures how far a partly built
 * stack is from the share and balance rules. plies_needed is asked after each ply is pushed, so a
 * branch is dropped when the plies still to choose cannot close the gap. complete_stack_ok adds
 * the mirrored run for a whole stack. family_fault returns an empty string when every check passes
 * and otherwise the first message met; it uses family_size_bound to reject blocks that make no
 * stack.
 */
#include "search/family_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quarven::search {

namespace {

// Kinds of ply are numbered in one byte.
constexpr size_t kMaxKinds = 255;

// Blocks are compared by their angle sequence alone; materials are not looked at.
bool same_plies(const std::vector<LayupPly>& a, const std::vector<LayupPly>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (a[k].angle_deg != b[k].angle_deg) return false;
  }
  return true;
}

}  // namespace

int plies_needed(const Context& c, const Counts& s, int n, int scale) {
  const int share = min_share_plies(c.family, n);
  // need rounds up: a share of 3 plies with scale 2 gives 2 chosen plies, which mirror into 4.
  const int need = (share + scale - 1) / scale;
  int needed = 0;
  for (size_t k = 0; k < c.kinds.size(); ++k) {
    const int here = s.count[k];
    const int pair = c.kinds[k].pair;
    if (c.family.balanced && pair >= 0) {
      if (static_cast<size_t>(pair) < k) continue;  // counted with its partner
      const int there = s.count[static_cast<size_t>(pair)];
      // Both kinds of a balanced pair must reach the larger of their two counts and the share.
      // With here 3, there 1 and need 2, this gives 2*3-3-1 = 2 plies.
      needed += 2 * std::max({here, there, need}) - here - there;
    } else {
      needed += std::max(0, need - here);
    }
  }
  return needed;
}

bool complete_stack_ok(const Context& c, const Counts& s, int n) {
  const int scale = c.family.symmetric ? 2 : 1;
  if (plies_needed(c, s, n, scale) != 0) return false;
  // In a mirrored stack the last run of the half meets its own mirror, so it counts twice: with
  // max_run 3, a run of 2 makes 4 and fails.
  if (c.family.symmetric && c.family.max_run != 0 && 2 * s.run > c.family.max_run) return false;
  return true;
}

std::string family_fault(const Family& f, int material_count) {
  if (f.kind != FamilyKind::list) {
    if (f.min_plies < 1 || f.max_plies < f.min_plies) {
      return "the ply counts must be a number from 1 or a range MIN-MAX with MIN <= MAX";
    }
    if (f.max_plies > MAX_PLIES) {
      return "at most " + std::to_string(MAX_PLIES) + " plies, not " + std::to_string(f.max_plies);
    }
    if (f.material < 1 || f.material > material_count) {
      return "material " + std::to_string(f.material) + " is not one of the " +
             std::to_string(material_count) + " materials";
    }
  }
  // Tells whether any ply count of the range is a multiple; an empty range holds none.
  auto holds = [&f](int multiple) {
    for (int n = f.min_plies; n <= f.max_plies; ++n) {
      if (n % multiple == 0) return true;
    }
    return false;
  };
  const std::string range = std::to_string(f.min_plies) + "-" + std::to_string(f.max_plies);
  if (f.kind == FamilyKind::dd && !holds(4)) {
    return "double-double laminates have a multiple of 4 plies: " + range + " holds none";
  }
  if ((f.kind == FamilyKind::quad || f.kind == FamilyKind::blocks) && f.symmetric && !holds(2)) {
    return "mirrored stacks have an even ply count: " + range + " holds none";
  }
  if (f.kind == FamilyKind::quad) {
    if (f.angles.empty()) return "no ply angle";
    for (size_t i = 0; i < f.angles.size(); ++i) {
      // Written as a negation so that a NaN angle fails as well.
      if (!(f.angles[i] >= 0 && f.angles[i] <= 90))
        return "ply angles must lie from 0 to 90 degrees";
      for (size_t j = 0; j < i; ++j) {
        if (f.angles[i] == f.angles[j]) return "a ply angle is named twice";
      }
    }
    if (f.min_share < 0 || f.min_share > 100) return "the share must be a percentage from 0 to 100";
    if (f.max_run < 0) return "the run must be 0 (off) or a number of plies";
  }
  if (f.kind == FamilyKind::blocks) {
    if (f.blocks.empty()) return "no block";
    std::vector<float> angles;
    for (size_t i = 0; i < f.blocks.size(); ++i) {
      if (f.blocks[i].empty()) return "a block has no ply";
      for (size_t j = 0; j < i; ++j) {
        if (same_plies(f.blocks[i], f.blocks[j])) return "a block is named twice";
      }
      for (const LayupPly& ply : f.blocks[i]) {
        if (std::find(angles.begin(), angles.end(), ply.angle_deg) == angles.end()) {
          angles.push_back(ply.angle_deg);
        }
      }
    }
    // Kinds are numbered in one byte, so the number of distinct angles over all blocks is capped.
    if (angles.size() > kMaxKinds) {
      return "at most " + std::to_string(kMaxKinds) + " ply angles in the blocks";
    }
    if (f.min_share < 0 || f.min_share > 100) return "the share must be a percentage from 0 to 100";
    if (f.max_run < 0) return "the run must be 0 (off) or a number of plies";
    if (!(family_size_bound(f) > 0)) {
      return "the blocks make no stack of " + range + " plies" +
             (f.symmetric ? " (each block sequence a half, mirrored)" : "");
    }
  }
  if (f.kind == FamilyKind::dd && !(f.step > 0 && f.step <= 90)) {
    return "the step must be more than 0 and at most 90 degrees";
  }
  if (f.kind == FamilyKind::list) {
    if (f.layups.empty()) return "no laminate in the list";
    for (const auto& l : f.layups) {
      if (l.empty() || static_cast<int>(l.size()) > MAX_PLIES)
        return "a laminate of the list has no ply";
    }
  }
  return "";
}

double family_size_bound(const Family& f) {
  if (f.kind == FamilyKind::list) return static_cast<double>(f.layups.size());
  if (f.kind == FamilyKind::blocks) {
    // The sequences of blocks of each chosen length.
    std::vector<double> sequences(static_cast<size_t>(std::max(0, f.max_plies) + 1), 0.0);
    if (!sequences.empty()) sequences[0] = 1;
    for (size_t i = 1; i < sequences.size(); ++i) {
      for (const auto& block : f.blocks) {
        if (!block.empty() && block.size() <= i) sequences[i] += sequences[i - block.size()];
      }
    }
    double total = 0;
    for (int n = f.min_plies; n <= f.max_plies; ++n) {
      if (counts_in_family(f, n)) total += sequences[static_cast<size_t>(chosen_length(f, n))];
    }
    return total;
  }
  if (f.kind == FamilyKind::dd) {
    // The angles of a step grid over 0..90, and each pair of two distinct angles, for each ply
    // count that is a multiple of 4: step 15 gives 7 angles and 21 pairs per count.
    const double points = std::floor(90.0 / f.step) + 1;
    double counts = 0;
    for (int n = f.min_plies; n <= f.max_plies; ++n) counts += n % 4 == 0;
    return counts * points * (points - 1) / 2;
  }
  double kinds = 0;
  // Every stack of the chosen length counts before the share, balance and run rules. Angles 0, 45
  // and 90 give 4 kinds, so a mirrored 8-ply count adds 4^4 = 256; doubles hold counts this large
  // without overflow.
  for (float a : f.angles) kinds += is_single_angle(a) ? 1 : 2;
  double total = 0;
  for (int n = f.min_plies; n <= f.max_plies; ++n) {
    if (!counts_in_family(f, n)) continue;
    total += std::pow(kinds, chosen_length(f, n));
  }
  return total;
}

}  // namespace quarven::search
