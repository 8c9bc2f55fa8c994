#include "design/options.h"

#include <cmath>
#include <cstdlib>

#include "analysis/last_ply_failure.h"
#include "layup/layup_code.h"
#include "records/criterion_names.h"
#include "records/free_form.h"
#include "records/version.h"
#include "tables/table_options.h"

namespace quarven::design {
namespace {

constexpr const char* kUsage =
    "usage: quarven-design [OPTIONS] [CASES.csv]\n"
    "       quarven-design --merge [--top K] RESULTS.csv...\n"
    "Finds, for each ply count, the laminates of a family whose smallest load\n"
    "factor over the load cases (standard input when no file or '-') is the\n"
    "largest, and names the lightest that reaches the required factor.\n"
    "\n"
    "  -o FILE            write the results to FILE (complete or not at all)\n"
    "  --property FILE    materials in PROPERTY format (default: PROPERTY)\n"
    "  --strengths FILE   strengths in FSTRS.DAT format (default: FSTRS.DAT)\n"
    "  --material M       the material of every ply: a number of PROPERTY (default:\n"
    "                     1) or a library's name\n"
    "  --materials FILE   a material library, where --material's name is looked up\n"
    "                     before the shipped one\n"
    "  --criterion C      for cases without their own (default: tsai-wu)\n"
    "  --required F       the factor every case must reach (default: 1)\n"
    "  --plate A,B        check buckling too: a simply supported plate A along x, B along y\n"
    "  --buckling M       orthotropic (default) or ritz (slower)\n"
    "  --strength S       rank by the first-ply (default) or last-ply factor\n"
    "  --degradation D    last-ply: the discount of a failed ply's stiffness\n"
    "                     (default: 1e-6)\n"
    "  --plies RANGE      ply counts searched, N or MIN-MAX (default: 4-24)\n"
    "  --top K            the K best laminates of each ply count (default: 1)\n"
    "  --count            say how many laminates were analysed (the rest were left out\n"
    "                     by a bound that proves they cannot do better)\n"
    "  --no-pruning       analyse every laminate of the family that meets the rules\n"
    "                     (slower; with --count, the family's size)\n"
    "  --family F         quad (default), dd or list\n"
    "  --angles LIST      quad: ply angles from 0 to 90 (default: 0,45,90)\n"
    "  --no-symmetry      quad: not only stacks mirrored about the mid-plane\n"
    "  --no-balance       quad: not only as many +θ as -θ plies\n"
    "  --min-share P      quad: each ply angle on at least P% of the plies (default: 10; 0 off)\n"
    "  --max-run K        quad: at most K equal plies in a row (default: 4; 0 off)\n"
    "  --step D           dd: grid of the angles, degrees (default: 5)\n"
    "  --blocks LIST      stacks of these blocks, laminate codes such as 0_2,±45,90_2;\n"
    "                     the quad rules and --no-symmetry, --no-balance hold for them\n"
    "  --layups FILE      list: the laminates, a 'layup' column or one code a line\n"
    "  --part I/N         search the I-th of N disjoint slices of the family\n"
    "  --merge            keep the best of slice results given as files\n"
    "  -j N               worker threads (default: every core)\n"
    "  --csv-format F     comma, or semicolon (decimal commas); default: semicolon\n"
    "                     when the header line has semicolons and no comma\n"
    "  --help, --version\n"
    "\n"
    "Case columns (any order, any case): Nxx, Nyy, Nxy, Mxx, Myy, Mxy,\n"
    "stress_free_temperature, service_temperature, moisture, criterion, name,\n"
    "check (strength, buckling or both; default both with --plate).\n"
    "Exit status: 0 a laminate meets the required factor, 1 none does, 2 usage,\n"
    "material or case errors.\n";

bool read_real(const std::string& text, float& value) {
  return !text.empty() && read_real_field(text, value) && std::isfinite(value);
}

// "N" or "MIN-MAX".
bool read_range(const std::string& text, int& low, int& high) {
  const size_t dash = text.find('-');
  long a = 0, b = 0;
  if (dash == std::string::npos) {
    if (!read_count(text, 1, 1000, a)) return false;
    b = a;
  } else if (!read_count(text.substr(0, dash), 1, 1000, a) ||
             !read_count(text.substr(dash + 1), 1, 1000, b)) {
    return false;
  }
  low = static_cast<int>(a);
  high = static_cast<int>(b);
  return true;
}

// Blocks separated by commas, each a laminate code of plies of the family's
// material; false with the fault when one cannot be read.
bool read_blocks(const std::string& text, std::vector<std::vector<LayupPly>>& blocks,
                 std::string& fault) {
  blocks.clear();
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string code = text.substr(start, comma == std::string::npos ? comma : comma - start);
    const std::string which = "block " + std::to_string(blocks.size() + 1);
    Layup layup;
    LayupError error;
    if (!parse_layup_code(code, layup, error)) {
      fault = which + ": " + error.message;
      return false;
    }
    if (layup.highest_material_at != 0) {
      fault = which + ": names a material; every ply takes --material";
      return false;
    }
    blocks.push_back(std::move(layup.plies));
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

bool read_angles(const std::string& text, std::vector<float>& angles) {
  angles.clear();
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    float v = 0;
    if (!read_real(text.substr(start, comma - start), v)) return false;
    angles.push_back(v);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

bool read_count(const std::string& text, long low, long high, long& value) {
  if (text.empty() || text.size() > 12) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' && value >= low && value <= high && text[0] != '+' && text[0] != ' ';
}

bool parse_options(const CommandArguments& args, Options& o, std::ostream& out, std::ostream& err,
                   int& status) {
  status = 2;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string v;
    auto value = [&]() {
      if (i + 1 >= args.size()) {
        err << kName << arg << " needs a value\n";
        return false;
      }
      v = args[++i];
      return true;
    };
    auto refuse = [&](const std::string& what) {
      err << kName << arg << " " << v << ": " << what << '\n';
      return false;
    };
    long n = 0;
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      status = 0;
      return false;
    } else if (arg == "--version") {
      out << version_line("quarven-design");
      status = 0;
      return false;
    } else if (arg == "-o") {
      if (!value()) return false;
      o.output = v;
    } else if (arg == "--property") {
      if (!value()) return false;
      o.property = v;
    } else if (arg == "--strengths") {
      if (!value()) return false;
      o.strengths = v;
    } else if (arg == "--layups") {
      if (!value()) return false;
      o.layups = v;
    } else if (arg == "--material") {
      if (!value()) return false;
      if (is_layup_material(v) && !read_count(v, 1, MAX_MATERIALS, n)) {
        o.material_name = v;
      } else if (!read_count(v, 1, MAX_MATERIALS, n)) {
        return refuse("needs a material number from 1 to 5 or a material's name");
      } else {
        o.family.material = static_cast<int>(n);
      }
    } else if (arg == "--materials") {
      if (!value()) return false;
      o.library = v;
    } else if (arg == "--criterion") {
      if (!value()) return false;
      std::string why;
      if (criterion_number(v, why) == 0) return refuse(why);
      o.criterion = v;
    } else if (arg == "--required") {
      if (!value()) return false;
      if (!read_real(v, o.required) || !(o.required > 0)) {
        return refuse("needs a factor above 0 such as 1.5");
      }
    } else if (arg == "--plate") {
      if (!value()) return false;
      const size_t comma = v.find(',');
      float a = 0, b = 0;
      if (comma == std::string::npos || !read_real(v.substr(0, comma), a) ||
          !read_real(v.substr(comma + 1), b) || !(a > 0) || !(b > 0)) {
        return refuse("needs the plate's two sides A,B, both positive, such as 500,125");
      }
      o.settings.plate = Plate{a, b};
    } else if (arg == "--buckling") {
      if (!value()) return false;
      const std::optional<BucklingMethod> method = buckling_method_named(v);
      if (!method) return refuse("is not orthotropic or ritz");
      o.settings.buckling_method = *method;
    } else if (arg == "--strength") {
      if (!value()) return false;
      if (v != "first-ply" && v != "last-ply") return refuse("needs first-ply or last-ply");
      o.settings.last_ply = v == "last-ply";
    } else if (arg == "--degradation") {
      if (!value()) return false;
      if (!read_real(v, o.settings.degradation) ||
          !degradation_fault(o.settings.degradation).empty()) {
        return refuse("needs a degradation more than 0 and at most 1, such as 1e-6");
      }
    } else if (arg == "--plies") {
      if (!value()) return false;
      if (!read_range(v, o.family.min_plies, o.family.max_plies)) {
        return refuse("needs a ply count N or a range MIN-MAX of counts from 1 to " +
                      std::to_string(MAX_PLIES));
      }
      if (o.family.max_plies < o.family.min_plies) return refuse("the range runs backwards");
      if (o.family.max_plies > MAX_PLIES)
        return refuse("at most " + std::to_string(MAX_PLIES) + " plies");
    } else if (arg == "--count") {
      o.count = true;
    } else if (arg == "--no-pruning") {
      o.settings.prune = false;
    } else if (arg == "--top") {
      if (!value()) return false;
      if (!read_count(v, 1, 1000000, n)) return refuse("needs a number of laminates from 1");
      o.top = static_cast<int>(n);
      o.top_given = true;
    } else if (arg == "--family") {
      if (!value()) return false;
      if (v == "quad") {
        o.family.kind = search::FamilyKind::quad;
      } else if (v == "dd") {
        o.family.kind = search::FamilyKind::dd;
      } else if (v == "list") {
        o.family.kind = search::FamilyKind::list;
      } else {
        return refuse("is not quad, dd or list");
      }
    } else if (arg == "--angles") {
      if (!value()) return false;
      if (!read_angles(v, o.family.angles)) return refuse("needs angles such as 0,45,90");
      for (float a : o.family.angles) {
        if (!(a >= 0 && a <= 90)) return refuse("ply angles lie from 0 to 90 degrees");
      }
    } else if (arg == "--blocks") {
      if (!value()) return false;
      std::string fault;
      if (!read_blocks(v, o.family.blocks, fault)) return refuse(fault);
      o.family.kind = search::FamilyKind::blocks;
    } else if (arg == "--no-symmetry") {
      o.family.symmetric = false;
    } else if (arg == "--no-balance") {
      o.family.balanced = false;
    } else if (arg == "--min-share") {
      if (!value()) return false;
      if (!read_count(v, 0, 100, n)) return refuse("needs a percentage from 0 (off) to 100");
      o.family.min_share = static_cast<int>(n);
    } else if (arg == "--max-run") {
      if (!value()) return false;
      if (!read_count(v, 0, MAX_PLIES, n)) return refuse("needs a number of plies, 0 for off");
      o.family.max_run = static_cast<int>(n);
    } else if (arg == "--step") {
      if (!value()) return false;
      if (!read_real(v, o.family.step) || !(o.family.step > 0 && o.family.step <= 90)) {
        return refuse("needs a step of more than 0 and at most 90 degrees");
      }
    } else if (arg == "--part") {
      if (!value()) return false;
      const size_t slash = v.find('/');
      long a = 0, b = 0;
      if (slash == std::string::npos || !read_count(v.substr(0, slash), 1, 1000000, a) ||
          !read_count(v.substr(slash + 1), 1, 1000000, b) || a > b) {
        return refuse("needs I/N with 1 <= I <= N, such as 3/8");
      }
      o.settings.part = static_cast<int>(a);
      o.settings.parts = static_cast<int>(b);
    } else if (arg == "--csv-format") {
      if (!value()) return false;
      o.dialect = csv_dialect_named(v);
      if (!o.dialect) {
        err << kName << "--csv-format is " << csv_dialect_refusal(v) << '\n';
        return false;
      }
    } else if (arg == "--merge") {
      o.merge = true;
    } else if (arg.starts_with("-j")) {
      v = arg.substr(2);
      if (v.empty() && !value()) return false;
      const std::optional<int> threads = tables::read_thread_count(v);
      if (!threads) return refuse("needs a number of threads from 1 to 256");
      o.threads = *threads;
    } else if (arg != "-" && arg.starts_with("-")) {
      err << kName << "unknown option " << arg << " (--help lists them)\n";
      return false;
    } else {
      o.inputs.push_back(arg);
    }
  }
  if (!o.merge && o.inputs.size() > 1) {
    err << kName << "one table of cases at a time (" << o.inputs[0] << ", " << o.inputs[1] << ")\n";
    return false;
  }
  if (o.merge && o.inputs.empty()) {
    err << kName << "--merge needs the result files of the slices\n";
    return false;
  }
  if (o.settings.last_ply && o.settings.plate) {
    err << kName << "--strength last-ply ranks by strength alone: it does not take --plate\n";
    return false;
  }
  if (o.family.kind == search::FamilyKind::list && o.layups.empty() && !o.merge) {
    err << kName << "--family list needs --layups FILE\n";
    return false;
  }
  return true;
}

}  // namespace quarven::design
