#include "design/command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/outcome.h"
#include "analysis/problem_input.h"
#include "layup/layup_code.h"
#include "records/cell_text.h"
#include "records/criterion_names.h"
#include "records/csv.h"
#include "records/free_form.h"
#include "records/number_text.h"
#include "records/version.h"
#include "records/whole_file.h"
#include "search/search.h"
#include "tables/material_files.h"
#include "tables/row_analysis.h"
#include "tables/table_columns.h"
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
    "  --material N       the material of every ply (default: 1)\n"
    "  --criterion C      for cases without their own (default: tsai-wu)\n"
    "  --required F       the factor every case must reach (default: 1)\n"
    "  --plies RANGE      ply counts searched, N or MIN-MAX (default: 4-24)\n"
    "  --top K            the K best laminates of each ply count (default: 1)\n"
    "  --family F         quad (default), dd or list\n"
    "  --angles LIST      quad: ply angles from 0 to 90 (default: 0,45,90)\n"
    "  --no-symmetry      quad: not only stacks mirrored about the mid-plane\n"
    "  --no-balance       quad: not only as many +θ as -θ plies\n"
    "  --min-share P      quad: each ply angle on at least P% of the plies (default: 10; 0 off)\n"
    "  --max-run K        quad: at most K equal plies in a row (default: 4; 0 off)\n"
    "  --step D           dd: grid of the angles, degrees (default: 5)\n"
    "  --layups FILE      list: the laminates, a 'layup' column or one code a line\n"
    "  --part I/N         search the I-th of N disjoint slices of the family\n"
    "  --merge            keep the best of slice results given as files\n"
    "  -j N               worker threads (default: every core)\n"
    "  --csv-format F     comma, or semicolon (decimal commas); default: semicolon\n"
    "                     when the header line has semicolons and no comma\n"
    "  --help, --version\n"
    "\n"
    "Case columns (any order, any case): Nxx, Nyy, Nxy, Mxx, Myy, Mxy,\n"
    "stress_free_temperature, service_temperature, moisture, criterion, name.\n"
    "Exit status: 0 a laminate meets the required factor, 1 none does, 2 usage,\n"
    "material or case errors.\n";

constexpr const char* kName = "quarven-design: ";

struct Options {
  std::vector<std::string> inputs;
  std::string output;
  std::string property = tables::kPropertyFile;
  std::string strengths = tables::kStrengthsFile;
  std::string layups;
  std::string criterion = "tsai-wu";
  float required = 1;
  int top = 1;
  bool top_given = false;
  int threads = 0;
  bool merge = false;
  std::optional<CsvDialect> dialect;  // nothing: guessed from each table's header
  search::Family family;
  search::Settings settings;
};

// A whole number from `low` to `high`, the whole text.
bool read_count(const std::string& text, long low, long high, long& value) {
  if (text.empty() || text.size() > 12) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' && value >= low && value <= high && text[0] != '+' && text[0] != ' ';
}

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

// Reads the options; false with `status` set when the command ends here.
bool parse_options(int argc, char** argv, Options& o, std::ostream& out, std::ostream& err,
                   int& status) {
  status = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string v;
    auto value = [&]() {
      if (i + 1 >= argc) {
        err << kName << arg << " needs a value\n";
        return false;
      }
      v = argv[++i];
      return true;
    };
    auto refuse = [&](const char* what) {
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
      if (!read_count(v, 1, MAX_MATERIALS, n)) return refuse("needs a material number from 1 to 5");
      o.family.material = static_cast<int>(n);
    } else if (arg == "--criterion") {
      if (!value()) return false;
      std::string why;
      if (criterion_number(v, why) == 0) return refuse(why.c_str());
      o.criterion = v;
    } else if (arg == "--required") {
      if (!value()) return false;
      if (!read_real(v, o.required) || !(o.required > 0)) {
        return refuse("needs a factor above 0 such as 1.5");
      }
    } else if (arg == "--plies") {
      if (!value()) return false;
      if (!read_range(v, o.family.min_plies, o.family.max_plies)) {
        return refuse("needs a ply count N or a range MIN-MAX of counts from 1 to 60");
      }
      if (o.family.max_plies < o.family.min_plies) return refuse("the range runs backwards");
      if (o.family.max_plies > MAX_PLIES) return refuse("at most 60 plies");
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
        err << kName << "--csv-format is comma or semicolon, not '" << v << "'\n";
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
  if (o.family.kind == search::FamilyKind::list && o.layups.empty() && !o.merge) {
    err << kName << "--family list needs --layups FILE\n";
    return false;
  }
  return true;
}

// Opens a named table or standard input ("-"). A folder is refused as
// quarven-batch refuses it; anything else that cannot be opened cannot be read.
std::istream* open_input(const std::string& name, std::ifstream& file, std::istream& in,
                         std::ostream& err) {
  if (name == "-") return &in;
  long long bytes = 0;
  std::string problem;
  const tables::TableOpening opening = tables::open_table(name, file, bytes, problem);
  if (opening == tables::TableOpening::opened) return &file;
  err << kName << (opening == tables::TableOpening::folder ? problem : name + ": cannot be read")
      << '\n';
  return nullptr;
}

bool read_cases(std::istream& table, const std::string& table_name, const std::string& criterion,
                std::optional<CsvDialect>& dialect, std::vector<search::LoadCase>& cases,
                std::ostream& err) {
  CsvReader reader(table, {}, dialect);
  CsvRecord record;
  if (!reader.next(record)) {
    err << kName << table_name << ": no header and no case\n";
    return false;
  }
  if (!record.error.empty()) {
    err << kName << table_name << ": line " << record.line << ": " << record.error << '\n';
    return false;
  }
  dialect = reader.dialect();
  tables::TableColumns columns;
  std::string error;
  if (!tables::read_header(record.fields, columns, error, false)) {
    err << kName << table_name << ": " << error << '\n';
    return false;
  }
  long row = 0;
  while (reader.next(record)) {
    ++row;
    if (!record.error.empty()) {
      err << kName << table_name << ": row " << row << " (line " << record.line
          << "): " << record.error << '\n';
      return false;
    }
    search::LoadCase load_case;
    const auto name_at = columns[tables::Input::name];
    std::string name;
    if (name_at && *name_at < record.fields.size()) name = trimmed_cell(record.fields[*name_at]);
    load_case.name = name.empty() ? "case " + std::to_string(row) : name;
    if (!tables::read_load_case(record.fields, columns, *dialect, load_case, error)) {
      err << kName << table_name << ": row " << row << ": " << error << '\n';
      return false;
    }
    const auto criterion_at = columns[tables::Input::criterion];
    const bool own = criterion_at && *criterion_at < record.fields.size() &&
                     !trimmed_cell(record.fields[*criterion_at]).empty();
    if (!own) load_case.criterion = criterion_number(criterion, error);
    cases.push_back(std::move(load_case));
  }
  if (cases.empty()) {
    err << kName << table_name << ": no load case under the header\n";
    return false;
  }
  return true;
}

bool read_layups(const std::string& name, int material_count, const std::string& property,
                 std::optional<CsvDialect> dialect, std::vector<std::vector<LayupPly>>& layups,
                 std::ostream& err) {
  std::string bytes, error;
  if (!tables::read_small_file(name, bytes, error)) {
    err << kName << error << '\n';
    return false;
  }
  std::istringstream text(bytes);
  CsvReader reader(text, {}, dialect);
  CsvRecord record;
  std::optional<size_t> column;
  bool first = true;
  while (reader.next(record)) {
    if (!record.error.empty()) {
      err << kName << name << ": line " << record.line << ": " << record.error << '\n';
      return false;
    }
    if (first) {
      first = false;
      for (size_t i = 0; i < record.fields.size(); ++i) {
        if (lower_case(record.fields[i]) == "layup") column = i;
      }
      if (column) continue;
    }
    const size_t at = column.value_or(0);
    if (at >= record.fields.size()) {
      err << kName << name << ": line " << record.line << ": no layup field\n";
      return false;
    }
    // A decimal comma in an angle of a semicolon table ("[±22,5]s").
    std::string code = record.fields[at];
    std::replace(code.begin(), code.end(), reader.dialect().decimal_mark, '.');
    Layup layup;
    LayupError fault;
    if (!parse_layup_code(code, layup, fault)) {
      err << kName << name << ": line " << record.line << ": " << fault.message << '\n';
      return false;
    }
    if (auto unknown = unknown_layup_material(layup, material_count, property)) {
      err << kName << name << ": line " << record.line << ": " << unknown->message << '\n';
      return false;
    }
    layups.push_back(std::move(layup.plies));
  }
  if (layups.empty()) {
    err << kName << name << ": no laminate\n";
    return false;
  }
  return true;
}

std::vector<std::string> header(bool dd) {
  std::vector<std::string> names = {"plies",        "rank",         "layup",
                                    "thickness",    "load_factor",  "critical_case",
                                    "critical_ply", "failure_mode", "meets"};
  if (dd) {
    names.push_back("phi");
    names.push_back("psi");
  }
  names.push_back("status");
  return names;
}

std::vector<std::string> row_fields(const search::Design& d, bool dd,
                                    const std::vector<search::LoadCase>& cases,
                                    CsvDialect dialect) {
  auto real_text = [dialect](float value) { return csv_number_text(value, dialect); };
  const bool failure = d.outcome == search::Outcome::failure;
  std::vector<std::string> f = {std::to_string(d.plies),
                                std::to_string(d.rank),
                                d.code,
                                real_text(d.thickness),
                                failure ? real_text(d.load_factor) : "",
                                cases[static_cast<size_t>(d.critical_case)].name,
                                failure ? std::to_string(d.critical_ply) : "",
                                failure ? std::string(failure_mode_name(d.failure_mode)) : "",
                                d.meets ? "yes" : "no"};
  if (dd) {
    f.push_back(real_text(d.phi));
    f.push_back(real_text(d.psi));
  }
  f.push_back(search::design_status(d, cases));
  return f;
}

// The closing line from a results table, and the exit status.
int closing_line(const std::vector<std::string>& names,
                 const std::vector<std::vector<std::string>>& rows, CsvDialect dialect,
                 std::ostream& err) {
  auto at = [&names](const char* name) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return i;
    }
    return names.size();
  };
  const size_t meets = at("meets"), thickness = at("thickness"), layup = at("layup"),
               factor = at("load_factor"), critical = at("critical_case"), plies = at("plies");
  const std::vector<std::string>* lightest = nullptr;
  float lightest_thickness = 0;
  for (const auto& row : rows) {
    if (row[meets] != "yes") continue;
    float t = 0;
    read_csv_number(row[thickness], dialect, t);
    if (lightest == nullptr || t < lightest_thickness) {
      lightest = &row;
      lightest_thickness = t;
    }
  }
  if (lightest == nullptr) {
    err << kName << "no laminate of the searched ply counts meets the required factor\n";
    return 1;
  }
  const auto& r = *lightest;
  err << kName << "lightest laminate that meets the required factor: " << r[layup] << " ("
      << r[plies] << " plies, thickness " << r[thickness] << "), load factor "
      << (r[factor].empty() ? "none (no ply fails)" : r[factor]) << ", critical case "
      << r[critical] << '\n';
  return 0;
}

bool write_results(const Options& o, const std::string& text, std::ostream& out,
                   std::ostream& err) {
  if (o.output.empty()) {
    out << text;
    out.flush();
    if (!out) {
      err << kName << "the results cannot be written\n";
      return false;
    }
    return true;
  }
  std::string error;
  if (!write_whole_file(o.output, text, error)) {
    err << kName << error << '\n';
    return false;
  }
  return true;
}

// The ranking key of a results row: a load factor is that of a failure;
// without one, the status tells a laminate that fails without load from one
// that no case fails.
float row_key(const std::vector<std::string>& row, size_t factor, size_t status,
              CsvDialect dialect) {
  float value = 0;
  if (!row[factor].empty() && read_csv_number(row[factor], dialect, value)) {
    return ranking_key(Outcome::failure, value);
  }
  return ranking_key(row[status].starts_with(outcome_status(Outcome::fails_without_load))
                         ? Outcome::fails_without_load
                         : Outcome::no_failure,
                     value);
}

int merge(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  std::vector<std::string> names;
  std::optional<CsvDialect> dialect = o.dialect;
  std::map<long, std::vector<std::vector<std::string>>> by_plies;
  for (const std::string& input : o.inputs) {
    std::ifstream file;
    std::istream* table = open_input(input, file, in, err);
    if (table == nullptr) return 2;
    CsvReader reader(*table, {}, dialect);
    CsvRecord record;
    if (!reader.next(record) || !record.error.empty()) {
      err << kName << input << ": no results header\n";
      return 2;
    }
    if (dialect && reader.dialect() != *dialect) {
      err << kName << input << ": its separator differs from that of " << o.inputs[0] << '\n';
      return 2;
    }
    dialect = reader.dialect();
    if (names.empty()) {
      names = record.fields;
      if (names != header(false) && names != header(true)) {
        err << kName << input << ": not a results table of quarven-design\n";
        return 2;
      }
    } else if (record.fields != names) {
      err << kName << input << ": its columns differ from those of " << o.inputs[0] << '\n';
      return 2;
    }
    while (reader.next(record)) {
      long plies = 0;
      if (!record.error.empty() || record.fields.size() != names.size() ||
          !read_count(record.fields[0], 1, MAX_PLIES, plies)) {
        err << kName << input << ": line " << record.line << ": not a results row\n";
        return 2;
      }
      by_plies[plies].push_back(record.fields);
    }
  }
  const size_t factor = 4, status = names.size() - 1, layup = 2;
  const CsvDialect used = dialect.value_or(kCommaCsv);
  std::string text;
  append_csv_record(text, names, used);
  std::vector<std::vector<std::string>> kept;
  for (auto& [plies, rows] : by_plies) {
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
      return search::ranks_before(row_key(a, factor, status, used), a[layup],
                                  row_key(b, factor, status, used), b[layup]);
    });
    const size_t keep = o.top_given ? std::min(rows.size(), static_cast<size_t>(o.top))
                        : o.family.kind == search::FamilyKind::list
                            ? rows.size()
                            : std::min<size_t>(rows.size(), 1);
    for (size_t i = 0; i < keep; ++i) {
      rows[i][1] = std::to_string(i + 1);
      append_csv_record(text, rows[i], used);
      kept.push_back(rows[i]);
    }
  }
  if (!write_results(o, text, out, err)) return 2;
  return closing_line(names, kept, used, err);
}

std::string duration_text(double seconds) {
  char buffer[64];
  if (seconds < 60) {
    std::snprintf(buffer, sizeof buffer, "%.0f s", seconds);
  } else if (seconds < 3600) {
    std::snprintf(buffer, sizeof buffer, "%.0f min", seconds / 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.1f h", seconds / 3600);
  }
  return buffer;
}

}  // namespace

int design_command(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>* stop, bool progress) {
  Options o;
  int status = 2;
  if (!parse_options(argc, argv, o, out, err, status)) return status;
  if (o.merge) return merge(o, in, out, err);

  tables::MaterialSet materials;
  std::string error;
  if (!tables::read_material_files(o.property, o.strengths, materials, error)) {
    err << kName << error << '\n';
    return 2;
  }
  if (o.family.kind == search::FamilyKind::list &&
      !read_layups(o.layups, materials.count, materials.property_name, o.dialect, o.family.layups,
                   err)) {
    return 2;
  }
  if (std::string fault = search::family_fault(o.family, materials.count); !fault.empty()) {
    err << kName << fault << '\n';
    return 2;
  }

  const std::string table = o.inputs.empty() ? "-" : o.inputs[0];
  std::ifstream file;
  std::istream* cases_in = open_input(table, file, in, err);
  if (cases_in == nullptr) return 2;
  std::vector<search::LoadCase> cases;
  std::optional<CsvDialect> dialect = o.dialect;
  if (!read_cases(*cases_in, table == "-" ? "standard input" : table, o.criterion, dialect, cases,
                  err)) {
    return 2;
  }

  search::Materials m;
  m.count = materials.count;
  m.materials = materials.materials;
  m.strengths = materials.strengths;
  search::Settings& s = o.settings;
  s.top = o.family.kind == search::FamilyKind::list && !o.top_given ? 0 : o.top;
  s.threads = tables::worker_threads(o.threads);
  s.required = o.required;
  s.stop = stop;

  try {
    search::check_cases(o.family, m, cases);
  } catch (const InvalidProblem& fault) {
    err << kName << fault.what() << '\n';
    return 2;
  }
  const double bound = search::family_size_bound(o.family);
  if (bound >= 1e8) {
    char count[64];
    std::snprintf(count, sizeof count, "%.3g", bound);
    err << kName << "up to " << count << " laminates to analyse"
        << (s.parts > 1 ? " in all the slices" : "") << '\n';
  }
  const auto started = std::chrono::steady_clock::now();
  bool drawn = false;
  if (progress) {
    s.progress = [&](long long laminates, double done) {
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      if (elapsed < 0.5) return;
      char line[160];
      const double rate = laminates / elapsed;
      std::snprintf(line, sizeof line, "\r%lld laminates, %.0f/s, %s left   ", laminates, rate,
                    done > 0.001 ? duration_text(elapsed * (1 - done) / done).c_str() : "?");
      err << line << std::flush;
      drawn = true;
    };
  }
  search::SearchResult result;
  try {
    result = search::run_search(o.family, m, cases, s);
  } catch (const InvalidProblem& fault) {
    err << kName << fault.what() << '\n';
    return 2;
  }
  if (drawn) err << "\r\033[K" << std::flush;
  if (result.stopped) {
    err << kName << "interrupted: nothing written\n";
    return 130;
  }
  for (int n : result.empty_counts) {
    err << kName << n << " plies: no laminate of the family meets the rules\n";
  }

  const bool dd = o.family.kind == search::FamilyKind::dd;
  const std::vector<std::string> names = header(dd);
  // The results in the convention of the cases table.
  const CsvDialect used = dialect.value_or(kCommaCsv);
  std::string text;
  append_csv_record(text, names, used);
  std::vector<std::vector<std::string>> rows;
  for (const search::Design& d : result.designs) {
    rows.push_back(row_fields(d, dd, cases, used));
    append_csv_record(text, rows.back(), used);
  }
  if (!write_results(o, text, out, err)) return 2;
  return closing_line(names, rows, used, err);
}

}  // namespace quarven::design
