// Fixtures for the analysis tests: a prepared carbon/epoxy laminate, a
// scripted console and a temporary working folder for the result files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "console/console_analyses.h"
#include "console/program.h"
#include "problem/problem.h"
#include "records/console.h"
#include "records/free_form.h"
#include "support/laminate_fixture.h"
#include "support/working_folder.h"

namespace quarven::fixtures {

struct Environment {
  float stress_free_temperature = 0;
  float service_temperature = 0;
  float moisture = 0;  // percent
};

inline constexpr Environment kNoChange{};
// Cured at 120, in service at 21 with 0.5 % moisture.
inline constexpr Environment kCuredAndDamp{120.0f, 21.0f, 0.5f};

inline constexpr int kCriteria[] = {MAXIMUM_STRESS, TSAI_HILL, TSAI_WU};

// Carbon/epoxy plies of 0.125 (MPa, mm), typed as the dialogue would store
// them, prepared. The problem is large: it lives on the heap.
inline std::unique_ptr<LaminateProblem> carbon_epoxy(const std::vector<float>& angles_deg,
                                                     int criterion,
                                                     Environment environment = kNoChange) {
  testing::LaminateBuilder builder;
  const int m = builder.material(testing::carbon_epoxy(), testing::carbon_epoxy_strengths());
  builder.plies(m, angles_deg)
      .temperatures(environment.stress_free_temperature, environment.service_temperature)
      .moisture(environment.moisture);
  auto p = builder.build();
  p->criterion = criterion;
  p->symmetric = 'N';
  prepare_laminate(*p);
  return p;
}

inline const std::vector<float> kQuasiIsotropic{0, 45, -45, 90, 90, -45, 45, 0};

// Not symmetric, so that no two plies carry the same stresses: the critical
// ply of a load is never a tie.
inline const std::vector<float> kUnbalanced{0, 45, 90, -45, 30};

// Sixty plies: [0/45/-45/90] repeated, ending in 0/45/-45/90.
inline std::vector<float> sixty_plies() {
  std::vector<float> angles;
  for (int k = 0; k < 60; ++k) angles.push_back(std::vector<float>{0, 45, -45, 90}[k % 4]);
  return angles;
}

// The carbon/epoxy laminate prepared for the envelope in the plane of the
// resultants `first` and `second`.
inline std::unique_ptr<LaminateProblem> envelope_problem(
    int criterion, Environment environment, int first = 1, int second = 2,
    const std::vector<float>& angles = kQuasiIsotropic) {
  auto p = carbon_epoxy(angles, criterion, environment);
  p->analysis_mode = FAILURE_ENVELOPE;
  p->envelope_first = first;
  p->envelope_second = second;
  return p;
}

// The console of one analysis: the Enter that ends the closing pause, and
// everything written.
struct ScriptedConsole {
  explicit ScriptedConsole(const std::string& typed = "\n") : input(typed) {}
  std::istringstream input;
  LineSource source{input, "LA CONSOLA"};
  std::ostringstream output;
  Console console{source, output};
};

// The closing pause as the user sees it, for comparing whole console outputs.
inline std::string pause_prompt() {
  ScriptedConsole c;
  pause_and_stop(c.console);
  return c.output.str();
}

using testing_support::WorkingFolder;

inline std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Ways a result file of the working folder cannot be written: a folder of
// that name (it cannot be opened), or a link to a device that is always full
// (it opens, but every write fails). `make` returns false where the machine
// has no such device.
struct BlockedFile {
  const char* name;
  bool (*make)(const std::string& file);
};
inline const BlockedFile kBlockedFiles[] = {
    {"a folder of that name",
     [](const std::string& file) { return std::filesystem::create_directory(file); }},
    {"a full device",
     [](const std::string& file) {
       if (!std::filesystem::exists("/dev/full")) return false;
       std::filesystem::create_symlink("/dev/full", file);
       return true;
     }},
};

// The records of a text: every record must end with CR LF.
inline std::vector<std::string> records_of(const std::string& text) {
  std::vector<std::string> records;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text does not end with CR LF: ..." << text.substr(start);
      break;
    }
    records.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return records;
}

// The records as one text, each ended with CR LF.
inline std::string joined(std::initializer_list<const char*> records) {
  std::string text;
  for (const char* r : records) text += std::string(r) + "\r\n";
  return text;
}

}  // namespace quarven::fixtures
