/*
 * Reads the command line of quarven-design into an Options. declare binds every option's text or
 * flag to a field of a Given and adds the rules that pair or exclude options; parse_options runs
 * the parse, stops for help, version or a parse error, then reads each given text in the order of
 * the declarations and finally checks the choices against one another. option_names and help_text
 * run the same declare through describe_command, so the help, the list of names and the parse all
 * come from one declaration list. Every refusal writes one line on err, beginning with kName and
 * naming the option and its text.
 */
#include "design/options.h"

#include <cmath>
#include <cstdlib>

#include "analysis/last_ply_failure.h"
#include "layup/layup_code.h"
#include "records/command_line.h"
#include "records/criterion_names.h"
#include "records/free_form.h"
#include "records/version.h"
#include "tables/table_columns.h"
#include "tables/table_options.h"

namespace quarven::design {
namespace {

constexpr const char* kUsage =
    "usage: quarven-design [OPTIONS] [CASES.csv]\n"
    "       quarven-design --merge [--top K] RESULTS.csv...\n"
    "Finds, for each ply count, the laminates of a family whose smallest load\n"
    "factor over the load cases (standard input when no file or '-') is the\n"
    "largest, and names the lightest that reaches the required factor.\n";

// Closes --help after the options; its exit statuses match the 2 of every refusal here and the 0
// or 1 that closing_line returns.
constexpr const char* kClosing =
    "Case columns (any order, any case): Nxx, Nyy, Nxy, Mxx, Myy, Mxy,\n"
    "stress_free_temperature, service_temperature, moisture, criterion, name,\n"
    "check (strength, buckling or both; default both with --plate); the\n"
    "criteria's parameters: eps1t, eps1c, eps2t, eps2c, gamma12 (max-strain),\n"
    "transverse_shear_strength (hashin), p_plus, p_minus (puck), tsai_wu_f12\n"
    "(tsai-wu). Any other column is left alone.\n"
    "Exit status: 0 a laminate meets the required factor, 1 none does, 2 usage,\n"
    "material or case errors.\n";

// The options as the user gives them, before their values are read.
struct Given {
  // Kept as raw text, so that parse_options can check each against its own rule and quote the
  // exact text when it refuses.
  std::string output, property, strengths, material, materials, criterion, required, plate,
      buckling, buckling_tolerance, strength, degradation, plies, top, family, angles, blocks,
      layups, min_share, max_run, step, part, threads, csv_format;
  // Flags are copied into Options as they stand; merge and help and version are read from the
  // parse's ending or directly.
  bool count = false, no_pruning = false, no_symmetry = false, no_balance = false, merge = false,
       help = false, version = false;
  // The operands; more than one is accepted only with --merge.
  std::vector<std::string> inputs;
};

// The search's options: meaningless with --merge, which only gathers results.
constexpr const char* kSearchOptions[] = {"--property",    "--strengths",   "--material",
                                          "--materials",   "--criterion",   "--required",
                                          "--plate",       "--buckling",    "--buckling-tolerance",
                                          "--strength",    "--degradation", "--plies",
                                          "--count",       "--no-pruning",  "--angles",
                                          "--no-symmetry", "--no-balance",  "--min-share",
                                          "--max-run",     "--step",        "--blocks",
                                          "--layups",      "--part",        "-j"};

// Every option of the command, its help lines and what it needs or excludes.
void declare(CommandLine& line, Given& g) {
  // Each option's field in g is filled during line.parse; parse_options then asks line.given, not
  // whether the field is empty, to know if the user wrote the option.
  line.value("-o", "FILE", "write the results to FILE (complete or not at all)", g.output)
      .value("--property", "FILE", "materials in PROPERTY format (default: PROPERTY)", g.property)
      .value("--strengths", "FILE", "strengths in FSTRS.DAT format (default: FSTRS.DAT)",
             g.strengths)
      .value("--material", "M",
             "the material of every ply: a number of PROPERTY (default:\n"
             "1) or a library's name",
             g.material)
      .value("--materials", "FILE",
             "a material library, where --material's name and those in\n"
             "--layups are looked up before the shipped one",
             g.materials)
      .value("--criterion", "C", "for cases without their own (default: tsai-wu)", g.criterion)
      .value("--required", "F", "the factor every case must reach (default: 1)", g.required)
      .value("--plate", "A,B", "check buckling too: a simply supported plate A along x, B along y",
             g.plate)
      .value("--buckling", "M",
             "auto (default: the closed form where exact, else ritz),\n"
             "ritz or orthotropic (closed form, may overstate); needs --plate",
             g.buckling)
      .value("--buckling-tolerance", "T",
             "the Ritz factor's largest last relative change (default: 0.005)",
             g.buckling_tolerance)
      .value("--strength", "S", "rank by the first-ply (default) or last-ply factor", g.strength)
      .value("--degradation", "D",
             "last-ply: the discount of a failed ply's stiffness\n(default: 1e-6)", g.degradation)
      .value("--plies", "RANGE", "ply counts searched, N or MIN-MAX (default: 4-24)", g.plies)
      .value("--top", "K", "the K best laminates of each ply count (default: 1)", g.top)
      .flag("--count",
            "say how many laminates were analysed (the rest were left out\n"
            "by a bound that proves they cannot do better)",
            g.count)
      .flag("--no-pruning",
            "analyse every laminate of the family that meets the rules\n"
            "(slower; with --count, the family's size)",
            g.no_pruning)
      .value("--family", "F", "quad (default), dd or list", g.family)
      .value("--angles", "LIST", "quad: ply angles from 0 to 90 (default: 0,45,90)", g.angles)
      .flag("--no-symmetry", "quad: not only stacks mirrored about the mid-plane", g.no_symmetry)
      .flag("--no-balance", "quad: not only as many +θ as -θ plies", g.no_balance)
      .value("--min-share", "P",
             "quad: each ply angle on at least P% of the plies (default: 10; 0 off)", g.min_share)
      .value("--max-run", "K", "quad: at most K equal plies in a row (default: 4; 0 off)",
             g.max_run)
      .value("--step", "D", "dd: grid of the angles, degrees (default: 5)", g.step)
      .value("--blocks", "LIST",
             "stacks of these blocks, laminate codes such as 0_2,±45,90_2;\n"
             "the quad rules and --no-symmetry, --no-balance hold for them",
             g.blocks)
      .value("--layups", "FILE", "list: the laminates, a 'layup' column or one code a line",
             g.layups)
      .value("--part", "I/N", "search the I-th of N disjoint slices of the family", g.part)
      .flag("--merge", "keep the best of slice results given as files", g.merge)
      .value("-j", "N", "worker threads (default: every core)", g.threads)
      .value("--csv-format", "F",
             "comma, or semicolon (decimal commas); default: semicolon\n"
             "when the header line has semicolons and no comma",
             g.csv_format)
      .flag("-h,--help", "show this text", g.help)
      .flag("--version", "print the version", g.version)
      .operands("cases", g.inputs);
  // A family of blocks is neither of the other families, nor of given angles.
  line.excludes("--blocks", "--family")
      .excludes("--blocks", "--angles")
      .excludes("--blocks", "--step")
      .excludes("--blocks", "--layups")
      .only_with("--angles", "--family", {"quad"}, "quad")
      .only_with("--no-symmetry", "--family", {"quad"}, "quad")
      .only_with("--no-balance", "--family", {"quad"}, "quad")
      .only_with("--min-share", "--family", {"quad"}, "quad")
      .only_with("--max-run", "--family", {"quad"}, "quad")
      .only_with("--step", "--family", {"dd"}, "quad")
      .only_with("--layups", "--family", {"list"}, "quad")
      .needs("--buckling", "--plate")
      .needs("--buckling-tolerance", "--plate")
      .only_with("--degradation", "--strength", {"last-ply"});
  // Every search option excludes --merge, so a merge is never given settings it would not use; -o,
  // --top, --family and --csv-format stay open to it.
  for (const char* search : kSearchOptions) line.excludes("--merge", search);
}

// An empty text is refused before it is read, and isfinite turns away infinities and NaN, so no
// such value reaches the search.
bool read_real(const std::string& text, float& value) {
  return !text.empty() && read_real_field(text, value) && std::isfinite(value);
}

// "N" or "MIN-MAX".
bool read_range(const std::string& text, int& low, int& high) {
  // Splits at the first dash: "4-24" gives 4 and 24, "7" gives 7 and 7. A leading minus as in "-3"
  // leaves an empty first half, which read_count refuses.
  const size_t dash = text.find('-');
  long a = 0, b = 0;
  if (dash == std::string::npos) {
    // Counts up to 1000 pass here; the caller checks MAX_PLIES and a backwards range so that each
    // gets its own message.
    if (!read_count(text, 1, 1000, a)) return false;
    b = a;
  } else if (!read_count(text.substr(0, dash), 1, 1000, a) ||
             !read_count(text.substr(dash + 1), 1, 1000, b)) {
    return false;
  }
  // low and high are written only once both halves have been read.
  low = static_cast<int>(a);
  high = static_cast<int>(b);
  return true;
}

// Blocks separated by commas, each a laminate code of plies of the family's
// material; false with the fault when one cannot be read.
bool read_blocks(const std::string& text, std::vector<std::vector<LayupPly>>& blocks,
                 std::string& fault) {
  // Splits at commas; when no comma is left, npos is passed as the length and substr takes the
  // rest. "0_2,±45,90_2" gives three blocks, numbered from 1 in faults.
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
    // A nonzero highest_material_at means the code names a material, which a block may not: every
    // block ply takes --material.
    if (layup.highest_material_at != 0) {
      fault = which + ": names a material; every ply takes --material";
      return false;
    }
    // The plies are moved out; the parsed layup is not used after this.
    blocks.push_back(std::move(layup.plies));
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// As in read_blocks, comma - start with comma at npos makes substr take the rest. "0,45,90" gives
// {0, 45, 90}; an empty piece, as in "0,,90", fails read_real. The 0 to 90 range is checked by the
// caller.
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
  // Texts longer than 12 characters are refused before strtol, which keeps the value well inside a
  // long.
  if (text.empty() || text.size() > 12) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  // strtol would accept a leading '+' or blank, so both are refused here; trailing characters, as
  // in "12x", leave end short of the terminator. A '-' is read by strtol but a negative value
  // fails any low bound of 0 or more.
  return *end == '\0' && value >= low && value <= high && text[0] != '+' && text[0] != ' ';
}

// describe_command builds its own Given and CommandLine through declare, so these names and the
// help text are those that parse_options reads.
std::vector<std::vector<std::string>> option_names() {
  return describe_command<Given>(kUsage, kClosing, declare).option_names;
}

std::string help_text() {
  return describe_command<Given>(kUsage, kClosing, declare).help;
}

// Walks every tables::Input column in the enum's order, keeping only those that a load case of the
// design carries.
std::vector<std::string> case_columns() {
  using tables::Input;
  std::vector<std::string> names;
  for (int k = 0; k < static_cast<int>(Input::count); ++k) {
    const auto column = static_cast<Input>(k);
    // A case is loads and an environment: no laminate, envelope, plate
    // (--plate gives it) or last-ply choice (--strength).
    if (column == Input::layup || column == Input::envelope || column == Input::plate_a ||
        column == Input::plate_b || column == Input::buckling || column == Input::analysis ||
        column == Input::degradation || column == Input::buckling_tolerance ||
        column == Input::material || column == Input::units || column == Input::required) {
      continue;
    }
    names.emplace_back(tables::input_column_name(column));
  }
  // Appended last because it is not a tables::Input column.
  names.emplace_back("check");  // the design's own: strength, buckling or both
  return names;
}

bool parse_options(const CommandArguments& args, Options& o, std::ostream& out, std::ostream& err,
                   int& status) {
  // Set to 2 first, so every refusal that returns false leaves the usage status; only help and
  // version change it to 0. On true the status is left at 2 and is not meant to be read.
  status = 2;
  Given g;
  CommandLine line(kUsage, kClosing);
  declare(line, g);
  const CommandLine::Outcome parsed = line.parse(args);
  switch (parsed.ending) {
    case CommandLine::Ending::help:
      out << line.help();
      status = 0;
      return false;
    case CommandLine::Ending::version:
      out << version_line("quarven-design");
      status = 0;
      return false;
    case CommandLine::Ending::wrong:
      // An unknown option gets a hint to --help; other parse problems are written as they stand.
      err << kName << parsed.problem << (parsed.unknown ? " (--help lists them)" : "") << '\n';
      return false;
    case CommandLine::Ending::go_on:
      break;
  }
  // Each value given, read in the order of the declarations.
  std::string arg, v;
  // Records the option's name and text for refuse, so the diagnostic quotes exactly what was
  // given.
  auto given = [&](const char* name, const std::string& text) {
    if (!line.given(name)) return false;
    arg = name;
    v = text;
    return true;
  };
  auto refuse = [&](const std::string& what) {
    err << kName << arg << " " << v << ": " << what << '\n';
    return false;
  };
  // Scratch for every read_count below.
  long n = 0;
  if (given("-o", g.output)) o.output = v;
  if (given("--property", g.property)) o.property = v;
  if (given("--strengths", g.strengths)) o.strengths = v;
  if (given("--layups", g.layups)) o.layups = v;
  if (given("--material", g.material)) {
    // A text that could be a layup material name and is not a count from 1 to MAX_MATERIALS
    // becomes material_name, to be looked up in a library; otherwise it must be such a count. "3"
    // sets family.material to 3.
    if (is_layup_material(v) && !read_count(v, 1, MAX_MATERIALS, n)) {
      o.material_name = v;
    } else if (!read_count(v, 1, MAX_MATERIALS, n)) {
      return refuse("needs a material number from 1 to 5 or a material's name");
    } else {
      o.family.material = static_cast<int>(n);
    }
  }
  if (given("--materials", g.materials)) o.library = v;
  if (given("--criterion", g.criterion)) {
    std::string why;
    // criterion_number gives 0 for a name it does not know, with the reason in why.
    if (criterion_number(v, why) == 0) return refuse(why);
    o.criterion = v;
  }
  if (given("--required", g.required)) {
    // Zero and negative factors are refused; read_real has already turned away the non-finite
    // ones.
    if (!read_real(v, o.required) || !(o.required > 0)) {
      return refuse("needs a factor above 0 such as 1.5");
    }
  }
  if (given("--plate", g.plate)) {
    const size_t comma = v.find(',');
    float a = 0, b = 0;
    // "500,125" gives A 500 and B 125 along x and y; a missing comma or a side that is not above 0
    // is refused.
    if (comma == std::string::npos || !read_real(v.substr(0, comma), a) ||
        !read_real(v.substr(comma + 1), b) || !(a > 0) || !(b > 0)) {
      return refuse("needs the plate's two sides A,B, both positive, such as 500,125");
    }
    o.settings.plate = Plate{a, b};
  }
  if (given("--buckling", g.buckling)) {
    const std::optional<BucklingMethod> method = buckling_method_named(v);
    if (!method) return refuse("is not auto, ritz or orthotropic");
    o.settings.buckling_method = *method;
  }
  if (given("--buckling-tolerance", g.buckling_tolerance)) {
    if (!read_real(v, o.settings.buckling_tolerance) ||
        !(o.settings.buckling_tolerance >= 1e-6f && o.settings.buckling_tolerance < 1)) {
      return refuse("needs a fraction from 1e-6 to below 1 such as 0.005");
    }
  }
  if (given("--strength", g.strength)) {
    if (v != "first-ply" && v != "last-ply") return refuse("needs first-ply or last-ply");
    // Only the exact text "last-ply" turns last-ply on; "first-ply" leaves it off.
    o.settings.last_ply = v == "last-ply";
  }
  if (given("--degradation", g.degradation)) {
    // degradation_fault returns an empty text for an acceptable value, here one above 0 and at
    // most 1.
    if (!read_real(v, o.settings.degradation) ||
        !degradation_fault(o.settings.degradation).empty()) {
      return refuse("needs a degradation more than 0 and at most 1, such as 1e-6");
    }
  }
  if (given("--plies", g.plies)) {
    if (!read_range(v, o.family.min_plies, o.family.max_plies)) {
      return refuse("needs a ply count N or a range MIN-MAX of counts from 1 to " +
                    std::to_string(MAX_PLIES));
    }
    // read_range accepts counts up to 1000, so "24-4" is refused here as backwards and "4-30" by
    // the MAX_PLIES check if it exceeds that limit.
    if (o.family.max_plies < o.family.min_plies) return refuse("the range runs backwards");
    if (o.family.max_plies > MAX_PLIES) {
      return refuse("at most " + std::to_string(MAX_PLIES) + " plies");
    }
  }
  o.count = g.count;
  if (g.no_pruning) o.settings.prune = false;
  if (given("--top", g.top)) {
    // top_given tells an explicit --top from the default 1: merge uses it to keep K rows for each
    // ply count, and without it keeps every row for --family list and one otherwise.
    if (!read_count(v, 1, 1000000, n)) return refuse("needs a number of laminates from 1");
    o.top = static_cast<int>(n);
    o.top_given = true;
  }
  if (given("--family", g.family)) {
    if (v == "quad") {
      o.family.kind = search::FamilyKind::quad;
    } else if (v == "dd") {
      o.family.kind = search::FamilyKind::dd;
    } else if (v == "list") {
      o.family.kind = search::FamilyKind::list;
    } else {
      return refuse("is not quad, dd or list");
    }
  }
  if (given("--angles", g.angles)) {
    if (!read_angles(v, o.family.angles)) return refuse("needs angles such as 0,45,90");
    for (float a : o.family.angles) {
      if (!(a >= 0 && a <= 90)) return refuse("ply angles lie from 0 to 90 degrees");
    }
  }
  // Sets the kind to blocks after --family has been read; declare already excludes the two
  // together.
  if (given("--blocks", g.blocks)) {
    std::string fault;
    if (!read_blocks(v, o.family.blocks, fault)) return refuse(fault);
    o.family.kind = search::FamilyKind::blocks;
  }
  // Symmetry and balance keep Family's defaults unless their flags clear them.
  if (g.no_symmetry) o.family.symmetric = false;
  if (g.no_balance) o.family.balanced = false;
  if (given("--min-share", g.min_share)) {
    // 0 turns the share rule off, as 0 does the run rule below.
    if (!read_count(v, 0, 100, n)) return refuse("needs a percentage from 0 (off) to 100");
    o.family.min_share = static_cast<int>(n);
  }
  if (given("--max-run", g.max_run)) {
    if (!read_count(v, 0, MAX_PLIES, n)) return refuse("needs a number of plies, 0 for off");
    o.family.max_run = static_cast<int>(n);
  }
  if (given("--step", g.step)) {
    if (!read_real(v, o.family.step) || !(o.family.step > 0 && o.family.step <= 90)) {
      return refuse("needs a step of more than 0 and at most 90 degrees");
    }
  }
  if (given("--part", g.part)) {
    const size_t slash = v.find('/');
    long a = 0, b = 0;
    if (slash == std::string::npos || !read_count(v.substr(0, slash), 1, 1000000, a) ||
        !read_count(v.substr(slash + 1), 1, 1000000, b) || a > b) {
      return refuse("needs I/N with 1 <= I <= N, such as 3/8");
    }
    o.settings.part = static_cast<int>(a);
    o.settings.parts = static_cast<int>(b);
  }
  if (given("--csv-format", g.csv_format)) {
    // An unknown name leaves dialect empty; the message comes from csv_dialect_refusal rather than
    // refuse, so it does not repeat the text.
    o.dialect = csv_dialect_named(v);
    if (!o.dialect) {
      err << kName << "--csv-format is " << csv_dialect_refusal(v) << '\n';
      return false;
    }
  }
  o.merge = g.merge;
  if (given("-j", g.threads)) {
    const std::optional<int> threads = tables::read_thread_count(v);
    if (!threads) return refuse("needs a number of threads from 1 to 256");
    o.threads = *threads;
  }
  o.inputs = g.inputs;
  // These checks come after every value is read, as they look at several options at once; the
  // message names the first two tables.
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
  // A merge reads only result files, so only a search of a list family needs --layups.
  if (o.family.kind == search::FamilyKind::list && o.layups.empty() && !o.merge) {
    err << kName << "--family list needs --layups FILE\n";
    return false;
  }
  // A library is read for a material's name: --material's, or those in the
  // laminates of a list.
  if (o.library && o.material_name.empty() && o.family.kind != search::FamilyKind::list) {
    err << kName << "--materials " << *o.library << ": "
        << (line.given("--material") ? "--material " + g.material + " is a number of " + o.property
                                     : std::string("no --material"))
        << "; a library is read only for a material's name (--material NAME, or names in the "
           "laminates of --family list)\n";
    return false;
  }
  return true;
}

}  // namespace quarven::design
