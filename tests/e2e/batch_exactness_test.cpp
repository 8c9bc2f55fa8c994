// quarven-batch gives the console program's results, bit for bit: random
// problems in every laminate notation, each analysed by the batch command
// and by the console program through its dialogue and data files.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/solve.h"
#include "input/dialogue.h"
#include "records/console.h"
#include "records/csv.h"
#include "run_quarven.h"

namespace quarven::e2e {
namespace {

struct ExpectedPly {
  int material;
  float angle;
};

struct RandomRow {
  std::string layup;
  std::vector<ExpectedPly> plies;
  int criterion = 3;
  std::string loads[6];
  std::string stress_free, service, moisture;
  int first = 0, second = 0;  // the envelope pair, or 0
};

// Every draw comes from one Mersenne Twister seeded once, so a given seed yields the same problems
// on each run, and the order of the calls decides which draw each value gets.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  // A decimal text with a few digits, as a user types it.
  std::string number(double low, double high, int decimals) {
    // The value is rounded by printf to `decimals` places; for example, 12.3456 with one decimal
    // gives "12.3".
    const double value = std::uniform_real_distribution<double>(low, high)(random_);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
  }

  // The expected angle is parsed back from the very text placed in the code, so it is the float
  // that text stands for, not the unrounded double; text that does not parse leaves 0.
  float angle_value(const std::string& text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }

  // One element of a laminate code and the plies it stands for.
  void element(int materials, std::string& code, std::vector<ExpectedPly>& plies) {
    // Kinds 2 and 3 both make a group, so a group is drawn half the time and a ply or a pair a
    // quarter each.
    const int kind = integer(0, 3);
    // Zero means no ":m" suffix, and such plies take material 1.
    const int material = chance(0.5) ? integer(1, materials) : 0;
    const std::string suffix = material ? ":" + std::to_string(material) : "";
    // The "_2" or "_3" count is written after the element and before its material suffix, and the
    // unit's plies are appended that many times.
    const int repeat = chance(0.3) ? integer(2, 3) : 1;
    const std::string count = repeat > 1 ? "_" + std::to_string(repeat) : "";
    std::vector<ExpectedPly> unit;
    if (kind == 0) {  // a ply
      const std::string a = number(-90, 90, integer(0, 2));
      code += a;
      unit.push_back({material ? material : 1, angle_value(a)});
    } else if (kind == 1) {  // a pair
      const std::string a = number(0, 90, integer(0, 1));
      const float v = angle_value(a);
      const char* signs[] = {"±", "+-", "∓", "-+"};
      const int sign = integer(0, 3);
      code += signs[sign] + a;
      const int m = material ? material : 1;
      // "±" and "+-" put the positive ply first, "∓" and "-+" the negative one; for example, "∓30"
      // gives -30 then 30.
      if (sign < 2) {
        unit = {{m, v}, {m, -v}};
      } else {
        unit = {{m, -v}, {m, v}};
      }
    } else {  // a group of plies, the group's material for those without their own
      code += "(";
      const int n = integer(1, 3);
      for (int i = 0; i < n; ++i) {
        if (i) code += "/";
        const std::string a = number(-90, 90, 0);
        const int own = chance(0.3) ? integer(1, materials) : 0;
        code += a + (own ? ":" + std::to_string(own) : "");
        unit.push_back({own ? own : (material ? material : 1), angle_value(a)});
      }
      code += ")";
    }
    // A group's suffix comes after its count and closing bracket, as in "(0/45)_2:3".
    code += count + suffix;
    for (int r = 0; r < repeat; ++r) plies.insert(plies.end(), unit.begin(), unit.end());
  }

  RandomRow row(int materials) {
    RandomRow row;
    // The code is redrawn until the whole stack, repeats and mirror included, has at most 60
    // plies.
    do {
      row.layup.clear();
      row.plies.clear();
      const int elements = integer(1, 6);
      std::string inner;
      for (int e = 0; e < elements; ++e) {
        if (e) inner += "/";
        element(materials, inner, row.plies);
      }
      const int form = integer(0, 2);
      if (form == 0) {
        row.layup = inner;
      } else if (form == 1) {  // mirrored
        row.layup = "[" + inner + "]s";
        std::vector<ExpectedPly> half = row.plies;
        row.plies.insert(row.plies.end(), half.rbegin(), half.rend());
      } else {  // repeated twice, then mirrored
        // For "2s" the half is doubled and then mirrored; half [a,b] becomes a,b,a,b,b,a,b,a,
        // which is eight plies.
        row.layup = "[" + inner + "]2s";
        std::vector<ExpectedPly> half = row.plies;
        row.plies.insert(row.plies.end(), half.begin(), half.end());
        half = row.plies;
        row.plies.insert(row.plies.end(), half.rbegin(), half.rend());
      }
    } while (row.plies.size() > 60);
    row.criterion = integer(1, 3);
    for (auto& load : row.loads) load = chance(0.5) ? number(-3, 3, 2) : "0";
    // Nxx is never left at zero, so every given-loads row carries a load.
    if (row.loads[0] == "0") row.loads[0] = "1.5";
    row.stress_free = number(20, 180, 1);
    row.service = number(-60, 40, 1);
    row.moisture = number(0, 1, 2);
    // About two rows in five are envelope rows, and the second resultant is redrawn until it
    // differs from the first.
    if (chance(0.4)) {
      row.first = integer(1, 6);
      do row.second = integer(1, 6);
      while (row.second == row.first);
    }
    return row;
  }

 private:
  std::mt19937 random_;
};

// Index 0 is empty so the resultant numbers 1 to 6 index the labels directly.
const char* const kLabels[] = {"", "Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};

// Nine significant digits are enough to round-trip any float, so the console program reads back
// the same angle.
std::string real(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Like angle_value, this leaves 0 when the text is not a number.
float parsed(const std::string& text) {
  float value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The console program's dialogue: every data file read and confirmed.
std::string dialogue(const RandomRow& row) {
  // "2" picks the envelope and "1" the given loads; six "S" answers then confirm each file
  // listing.
  std::string typed = std::string(row.first ? "2" : "1") + "\nS\nS\nS\nS\nS\nS\n";
  if (row.first) {
    typed += std::to_string(row.first) + "\n" + std::to_string(row.second) + "\n";
  } else {
    // All six loads go on one line, separated by spaces, and the following "S" confirms them.
    for (const auto& load : row.loads) typed += load + " ";
    typed += "\nS\n";
  }
  return typed + row.stress_free + "\n" + row.service + "\n" + row.moisture + "\nS\n" +
         std::to_string(row.criterion) + "\n\n";
}

TEST(BatchExactness, RandomProblemsGiveTheConsoleProgramsResults) {
  Generator random(20261213);
  TempFolder batch_folder;
  // Both programs read the same PROPERTY and FSTRS.DAT, and the first line of each holds the
  // material count.
  const int materials = 5;
  std::string property = std::to_string(materials) + "\n";
  std::string strengths = std::to_string(materials) + "\n";
  for (int m = 1; m <= materials; ++m) {
    property += random.number(40000, 230000, 1) + " " + random.number(5000, 15000, 1) + " " +
                random.number(0.2, 0.35, 3) + " " + random.number(3000, 8000, 1) + " " +
                random.number(-1e-6, 9e-6, 9) + "\n" + random.number(1e-5, 4e-5, 8) + " " +
                random.number(0, 0.001, 5) + " " + random.number(0.002, 0.008, 5) + " " +
                random.number(0.1, 0.3, 3) + "\n";
    strengths += random.number(800, 2500, 1) + " " + random.number(600, 2000, 1) + " " +
                 random.number(25, 80, 1) + " " + random.number(100, 300, 1) + " " +
                 random.number(40, 110, 1) + "\n";
  }
  batch_folder.write_file("PROPERTY", property);
  batch_folder.write_file("FSTRS.DAT", strengths);

  std::vector<RandomRow> rows;
  std::string table =
      "layup,criterion,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,stress_free_temperature,"
      "service_temperature,moisture,envelope\n";
  // Criteria are indexed 1 to 3 and written as a name, in upper case, or as a number, so the batch
  // reads each spelling.
  const char* criteria[] = {"", "max-stress", "TSAI-HILL", "3"};
  for (int i = 0; i < 90; ++i) {
    rows.push_back(random.row(materials));
    const RandomRow& r = rows.back();
    // The layup is quoted in every row, so the batch reader must strip the quotes to see the code.
    table += "\"" + r.layup + "\"," + criteria[r.criterion];
    for (const auto& load : r.loads) table += "," + load;
    table += "," + r.stress_free + "," + r.service + "," + r.moisture + ",";
    if (r.first) table += std::string(kLabels[r.first]) + "-" + kLabels[r.second];
    // The header ends in LF and the rows in CR LF, so the batch reads both endings.
    table += "\r\n";
  }
  const RunResult batch =
      run_executable(QUARVEN_BATCH_EXE, {"-j", "2"}, batch_folder.path(), table);
  ASSERT_EQ(batch.exit_status, 0) << batch.errors;
  std::istringstream output(batch.output);
  CsvReader reader(output);
  CsvRecord header, record;
  ASSERT_TRUE(reader.next(header));
  // A missing column records a failure and yields 0 instead of aborting the test.
  auto column = [&](const std::string& name) {
    for (size_t i = 0; i < header.fields.size(); ++i) {
      if (header.fields[i] == name) return i;
    }
    ADD_FAILURE() << "no column " << name;
    return size_t(0);
  };

  for (size_t i = 0; i < rows.size(); ++i) {
    const RandomRow& r = rows[i];
    SCOPED_TRACE("row " + std::to_string(i + 1) + ": " + r.layup);
    ASSERT_TRUE(reader.next(record));
    const auto& f = record.fields;
    ASSERT_EQ(f.size(), header.fields.size()) << record.error;
    const std::string status = f[column("status")];

    // The console program in a folder of its own, the laminate written out ply by ply.
    TempFolder console_folder;
    console_folder.write_file("PROPERTY", property);
    console_folder.write_file("FSTRS.DAT", strengths);
    // The console program gets "N", the ply count and one material and angle per ply; its plies
    // are the expansion the generator made, so the batch's reading of the code is checked against
    // them.
    std::string laminate = "N\n" + std::to_string(r.plies.size()) + "\n";
    for (const auto& ply : r.plies) {
      laminate += std::to_string(ply.material) + " " + real(ply.angle) + "\n";
    }
    console_folder.write_file("LAMINATE", laminate);
    const std::string typed = dialogue(r);
    const RunResult console = run_quarven(console_folder.path(), typed);
    ASSERT_EQ(console.exit_status, 0) << console.errors;

    // For envelope rows the two Envelop.txt files must match byte for byte; a "fails without load"
    // status means the console program writes none.
    if (r.first) {
      if (status == "fails without load") {
        EXPECT_FALSE(console_folder.has_file("Envelop.txt"));
        continue;
      }
      ASSERT_EQ(status, "ok");
      EXPECT_TRUE(console_folder.read_file("Envelop.txt") ==
                  batch_folder.read_file(f[column("envelope_file")]));
      continue;
    }

    // The problem as the dialogue reads it, solved by the library.
    auto problem = std::make_unique<LaminateProblem>();
    {
      // The typed answers are replayed into read_problem with the working folder switched to the
      // console's, so it finds that folder's data files; the folder is switched back before
      // solving.
      std::istringstream typed_input(typed);
      LineSource source(typed_input, "LA CONSOLA");
      std::ostringstream shown;
      Console dialogue_console{source, shown};
      const auto here = std::filesystem::current_path();
      std::filesystem::current_path(console_folder.path());
      read_problem(*problem, dialogue_console);
      std::filesystem::current_path(here);
    }
    const GivenLoadsSolution expected = solve_given_loads(*problem);
    if (expected.outcome == GivenLoadsSolution::Outcome::fails_without_load) {
      EXPECT_EQ(status, "fails without load");
      continue;
    }
    if (expected.outcome == GivenLoadsSolution::Outcome::no_failure) {
      EXPECT_EQ(status, "no failure");
      continue;
    }
    ASSERT_EQ(status, "ok");
    // Comparing the float bits demands identical values, not merely close ones.
    EXPECT_EQ(std::bit_cast<uint32_t>(parsed(f[column("load_factor")])),
              std::bit_cast<uint32_t>(expected.load_factor));
    EXPECT_EQ(f[column("critical_ply")], std::to_string(expected.critical_ply));
    // failure_mode indexes these names from 1; index 0 is empty.
    const char* modes[] = {"", "FIBER", "MATRIX", "SHEAR"};
    EXPECT_EQ(f[column("failure_mode")], modes[expected.failure_mode]);
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(std::bit_cast<uint32_t>(parsed(f[column(std::string(kLabels[j]) + "_fail")])),
                std::bit_cast<uint32_t>(expected.failure_loads(j)));
    }
    // The console's own report names the same ply.
    const std::string answer = console_folder.read_file("Answer.txt");
    // The text follows the report's line, with the ply number right-aligned in two columns and
    // ending in CR LF.
    char line[80];
    std::snprintf(line, sizeof line, "   LA LAMINA QUE FALLA PRIMERO ES LA LAMINA NUMERO %2d\r\n",
                  expected.critical_ply);
    EXPECT_NE(answer.find(line), std::string::npos);
  }
  // The batch output holds exactly one record for each of the 90 rows.
  EXPECT_FALSE(reader.next(record));
  // The random problems reach every kind of result.
  for (const char* kind : {"ok", "fails without load"}) {
    // Status is the last column, so each kind appears as ",kind" followed by CR LF.
    EXPECT_NE(batch.output.find(std::string(",") + kind + "\r\n"), std::string::npos) << kind;
  }
}

}  // namespace
}  // namespace quarven::e2e
