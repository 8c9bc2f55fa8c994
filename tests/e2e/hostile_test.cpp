// Hostile whole runs: whatever the console or a data file holds, the run ends
// in one of the program's own outcomes. A wrong answer is refused and asked
// again; what cannot be refused ends the run with one diagnostic line on
// standard error and status 1; everything else ends at the pause with status
// 0. Never a crash, a sanitizer report, a run that does not end, or a data
// file changed before its stage was confirmed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analysis_runs.h"
#include "run_quarven.h"
#include "session.h"

namespace quarven::e2e {
namespace {

namespace fs = std::filesystem;

// A whole run, analysis included; sanitized builds are many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kWholeRun = 30.0;
#else
constexpr double kWholeRun = 5.0;
#endif

constexpr std::string_view kPausePrompt =
    " PULSE INTRO PARA TERMINAR, O ESCRIBA UNA ORDEN DEL SISTEMA:\r\n";

enum class Outcome {
  regular,     // status 0, through the pause
  diagnostic,  // status 1, one line on standard error
};

// The run ended in one of the program's own outcomes, the expected one.
::testing::AssertionResult ended_soundly(const RunResult& run, Outcome expected) {
  if (run.timed_out) return ::testing::AssertionFailure() << "the run did not end";
  if (run.exit_status == 0) {
    if (!run.errors.empty()) {
      return ::testing::AssertionFailure() << "status 0 with standard error: " << run.errors;
    }
    if (!contains(run.output, kPausePrompt)) {
      return ::testing::AssertionFailure() << "status 0 without the closing pause";
    }
    if (expected == Outcome::diagnostic) {
      return ::testing::AssertionFailure() << "ended regularly, a diagnostic was expected";
    }
    return ::testing::AssertionSuccess();
  }
  if (run.exit_status == 1) {
    // A sanitizer report would also end with status 1: the program's own
    // diagnostic is one line of its own.
    if (!run.errors.starts_with("QUARVEN: ") || occurrences(run.errors, "\n") != 1 ||
        !run.errors.ends_with("\n")) {
      return ::testing::AssertionFailure() << "not one diagnostic line: " << run.errors;
    }
    if (expected == Outcome::regular) {
      return ::testing::AssertionFailure() << "ended with a diagnostic: " << run.errors;
    }
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "exit status " << run.exit_status << " (killed by a signal when -1): " << run.errors;
}

// A temporary file of a data-file rewrite left behind ("PROPERTY.aB3xYz").
bool has_leftover(const TempFolder& folder) {
  for (const std::string& name : folder.names()) {
    for (const char* data_file : {"PROPERTY.", "FSTRS.DAT.", "LAMINATE."}) {
      if (name.starts_with(data_file)) return true;
    }
  }
  return false;
}

const std::string kMegabyteOfLetters(1 << 20, 'A');
const std::string kMegabyteOfDigits(1 << 20, '7');
const std::string kNulBytes("\0\0\0", 3);

// --- Lines no question can use ----------------------------------------------

// A complete session and the place in it where a hostile line goes in
// before the answer it precedes.
struct Question {
  const char* name;
  std::string session;
  size_t at;     // byte offset of the question's answer in `session`
  bool refused;  // false: a read that cannot refuse, which ends the run

  std::string with_line_before_answer(const std::string& line) const {
    return session.substr(0, at) + line + "\n" + session.substr(at);
  }
};

Session envelope_session() {
  Session s;
  s.analysis = "2\n";
  s.loads = "1\n2\n";
  return s;
}

Session symmetric_session() {
  Session s;
  s.laminate = "N\nS\n1\n1 0\nS\n";
  return s;
}

// Every kind of question, found by the answers that lead to it.
std::vector<Question> every_kind_of_question() {
  const Session s;
  const std::string given = s.text();
  const std::string envelope = envelope_session().text();
  const std::string symmetric = symmetric_session().text();
  const std::string to_strengths = s.analysis + s.materials;
  const std::string to_laminate = to_strengths + s.strengths;
  const std::string to_loads = to_laminate + s.laminate;
  const std::string to_environment = to_loads + s.loads;
  const std::string to_criterion = to_environment + s.environment;
  const std::string to_pause = to_criterion + s.criterion;
  return {
      {"analysis menu", given, 0, true},
      {"materials file question", given, s.analysis.size(), true},
      {"number of materials", given, (s.analysis + "N\n").size(), false},
      {"elastic constants", given, (s.analysis + "N\n1\n").size(), false},
      {"thickness", given, to_strengths.size() - std::string("0.125\nS\n").size(), false},
      {"materials confirmation", given, to_strengths.size() - 2, true},
      {"strengths file question", given, to_strengths.size(), true},
      {"strengths", given, to_strengths.size() + 2, true},
      {"strengths confirmation", given, to_laminate.size() - 2, true},
      {"laminate file question", given, to_laminate.size(), true},
      {"symmetry question", given, to_laminate.size() + 2, true},
      {"ply count", given, to_laminate.size() + 4, true},
      {"half count", symmetric, to_laminate.size() + 4, true},
      {"ply", given, to_laminate.size() + 6, false},
      {"laminate confirmation", given, to_loads.size() - 2, true},
      {"unit loads", given, to_loads.size(), true},
      {"unit loads confirmation", given, to_environment.size() - 2, true},
      {"stress-free temperature", given, to_environment.size(), false},
      {"service temperature", given, to_environment.size() + 4, false},
      {"moisture", given, to_environment.size() + 7, false},
      {"temperatures confirmation", given, to_criterion.size() - 2, true},
      {"criterion menu", given, to_criterion.size(), true},
      {"pause", given, to_pause.size(), true},
      {"first envelope resultant", envelope, to_loads.size(), true},
      {"second envelope resultant", envelope, to_loads.size() + 2, true},
  };
}

TEST(Hostile, NulBytesAndHugeLinesAtEveryKindOfQuestion) {
  const std::string* hostile_lines[] = {&kNulBytes, &kMegabyteOfLetters, &kMegabyteOfDigits};
  for (const Question& q : every_kind_of_question()) {
    for (const std::string* hostile : hostile_lines) {
      SCOPED_TRACE(std::string(q.name) + ", a line of " + std::to_string(hostile->size()) +
                   " bytes");
      TempFolder folder;
      RunResult run = run_quarven(folder.path(), q.with_line_before_answer(*hostile), kWholeRun);
      if (q.refused) {
        // Refused, asked again, answered: the session goes on to its end.
        EXPECT_TRUE(ended_soundly(run, Outcome::regular));
        EXPECT_TRUE(folder.has_file("Answer.txt") || folder.has_file("Envelop.txt"));
      } else {
        EXPECT_TRUE(ended_soundly(run, Outcome::diagnostic));
        EXPECT_TRUE(contains(run.errors, "VALOR NO NUMERICO EN LA CONSOLA")) << run.errors;
      }
    }
  }
}

// --- Numbers beyond every range -----------------------------------------------

// An answer line whose "%" is replaced by each extreme number in turn.
struct ExtremePlace {
  const char* name;
  std::string session;
  size_t at;               // byte offset of the answer line the extreme one replaces
  std::string line;        // the answer with "%" for the extreme number
  const char* outcomes;    // for 1E400, -1E400, 99999999999, 1E-50: Refused and
                           // asked again, Accepted, or the run ends (Diagnostic)
  std::string_view asked;  // a text of the question, written again when refused
};

TEST(Hostile, NumbersBeyondEveryRangeAreRefusedTakenOrEndTheRun) {
  const char* extremes[] = {"1E400", "-1E400", "99999999999", "1E-50"};
  const Session s;
  const std::string given = s.text();
  const std::string envelope = envelope_session().text();
  const std::string symmetric = symmetric_session().text();
  const size_t to_strengths = (s.analysis + s.materials).size();
  const size_t to_laminate = to_strengths + s.strengths.size();
  const size_t to_loads = to_laminate + s.laminate.size();
  const size_t to_environment = to_loads + s.loads.size();
  const size_t to_criterion = to_environment + s.environment.size();
  const ExtremePlace places[] = {
      {"analysis menu", given, 0, "%", "RRRR", "1 = FUERZAS/MOMENTOS UNITARIOS"},
      {"number of materials", given, 4, "%", "DDDR", "INTRODUZCA EL NUMERO DE MATERIALES"},
      {"modulus", given, 6, "% 10300 0.28 7170", "DDAA", "INTRODUZCA E11, E22, NU12, Y G12"},
      {"thickness", given, to_strengths - 8, "%", "DDAA", "INTRODUZCA EL ESPESOR DEL MATERIAL"},
      {"strength", given, to_strengths + 2, "1500 % 40 246 68", "RRAR",
       "INTRODUZCA LAS RESISTENCIAS DE ROTURA PARA EL MATERIAL"},
      {"ply count", given, to_laminate + 4, "%", "RRRR", "INTRODUZCA EL NUMERO TOTAL DE LAMINAS"},
      {"half count", symmetric, to_laminate + 4, "%", "RRRR",
       "\r\n   INTRODUZCA EL NUMERO DE LAMINAS SIMETRICAS"},
      {"ply material", given, to_laminate + 6, "% 0", "DDDR", "PARA LA LAMINA   1"},
      {"ply angle", given, to_laminate + 6, "1 %", "DDAA", "PARA LA LAMINA   1"},
      {"unit load", given, to_loads, "% 0 0 0 0 0", "RRAR", "INTRODUZCA CARGAS UNITARIAS"},
      {"temperature", given, to_environment, "%", "DDAA", "A LA QUE EL"},
      {"moisture", given, to_environment + 7, "%", "DDAA", "CONTENIDO FINAL DE HUMEDAD"},
      {"envelope resultant", envelope, to_loads, "%", "RRRR", "SELECCIONE LA PRIMERA RESULTANTE"},
      {"criterion menu", given, to_criterion, "%", "RRRR", "SELECCIONE EL CRITERIO DE FALLO"},
  };
  for (const ExtremePlace& place : places) {
    for (int v = 0; v < 4; ++v) {
      const char outcome = place.outcomes[v];
      SCOPED_TRACE(std::string(place.name) + " " + extremes[v] + ", expected " + outcome);
      std::string line = place.line;
      line.replace(line.find('%'), 1, extremes[v]);
      // Refused: the answer of the session follows; taken: it is replaced.
      const size_t next = outcome == 'R' ? place.at : place.session.find('\n', place.at) + 1;
      TempFolder folder;
      RunResult run = run_quarven(
          folder.path(),
          place.session.substr(0, place.at) + line + "\n" + place.session.substr(next), kWholeRun);
      if (outcome == 'D') {
        EXPECT_TRUE(ended_soundly(run, Outcome::diagnostic));
        EXPECT_TRUE(contains(run.errors, "VALOR NO NUMERICO EN LA CONSOLA")) << run.errors;
      } else {
        EXPECT_TRUE(ended_soundly(run, Outcome::regular));
      }
      EXPECT_EQ(occurrences(run.output, place.asked), outcome == 'R' ? 2 : 1);
    }
  }
}

// --- Console input cut short ---------------------------------------------------

// One answer line of a session, and the file its answer has written once it
// is read (a confirmation, or the criterion that starts the analysis).
struct AnswerLine {
  std::string text;
  const char* writes = nullptr;
};

constexpr const char* kDataAndResultFiles[] = {"PROPERTY", "FSTRS.DAT", "LAMINATE", "Answer.txt",
                                               "Envelop.txt"};

// Hand-written files, in a layout the program never writes itself, so that
// a rewritten file always differs from its earlier content.
void place_known_files(const TempFolder& folder) {
  folder.write_file("PROPERTY", "1\n181000 10300 0.28 7170 0.02E-6 22.5E-6 0 0.006 0.125\n");
  folder.write_file("FSTRS.DAT", "1\n1500,1500,40,246,68\n");
  folder.write_file("LAMINATE", "N\n2\n1 0\n1 90\n");
  folder.write_file("Answer.txt", "AN EARLIER REPORT\r\n");
  folder.write_file("Envelop.txt", "AN EARLIER ENVELOPE\r\n");
}

std::string first_lines(const std::vector<AnswerLine>& lines, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += lines[i].text + "\n";
  return text;
}

TEST(Hostile, InputCutAfterEveryLineEndsAtOnceAndLeavesUnconfirmedFilesAsTheyWere) {
  struct CutSession {
    const char* name;
    std::vector<AnswerLine> lines;
  };
  const CutSession sessions[] = {
      {"given loads: files read and typed, a refused answer, a symmetric half",
       {{"1"},
        {"S"},
        {"x"},
        {"S", "PROPERTY"},
        {"N"},
        {"1500 1500 40 246 68"},
        {"S", "FSTRS.DAT"},
        {"N"},
        {"S"},
        {"1"},
        {"1 45"},
        {"S", "LAMINATE"},
        {"1 0 0 0 0 0"},
        {"S"},
        {"177"},
        {"21"},
        {"0.5"},
        {"S"},
        {"2", "Answer.txt"},
        {""}}},
      {"envelope: materials typed, strengths and laminate read, a refused resultant",
       {{"2"},
        {"N"},
        {"1"},
        {"181000 10300 0.28 7170"},
        {"0.02E-6 22.5E-6"},
        {"0 0.006"},
        {"0.125"},
        {"S", "PROPERTY"},
        {"S"},
        {"S", "FSTRS.DAT"},
        {"S"},
        {"S", "LAMINATE"},
        {"7"},
        {"1"},
        {"2"},
        {"177"},
        {"21"},
        {"0.5"},
        {"S"},
        {"3", "Envelop.txt"},
        {""}}},
  };
  for (const CutSession& session : sessions) {
    SCOPED_TRACE(session.name);
    const size_t n = session.lines.size();
    std::map<std::string, std::string> before, after;
    {
      TempFolder folder;
      place_known_files(folder);
      for (const char* name : kDataAndResultFiles) before[name] = folder.read_file(name);
      RunResult run = run_quarven(folder.path(), first_lines(session.lines, n), kWholeRun);
      ASSERT_TRUE(ended_soundly(run, Outcome::regular));
      for (const char* name : kDataAndResultFiles) after[name] = folder.read_file(name);
    }
    for (const AnswerLine& line : session.lines) {
      if (line.writes != nullptr) {
        ASSERT_NE(after[line.writes], before[line.writes]) << line.writes;
      }
    }
    for (size_t cut = 0; cut < n; ++cut) {
      SCOPED_TRACE("after " + std::to_string(cut) + " lines");
      TempFolder folder;
      place_known_files(folder);
      const bool at_pause = cut == n - 1;
      RunResult run = run_quarven(folder.path(), first_lines(session.lines, cut),
                                  at_pause ? kWholeRun : kPromptEnd);
      if (at_pause) {
        EXPECT_TRUE(ended_soundly(run, Outcome::regular));
      } else {
        EXPECT_TRUE(ended_soundly(run, Outcome::diagnostic));
        EXPECT_TRUE(contains(run.errors, "FIN DE LOS DATOS AL LEER DE LA CONSOLA")) << run.errors;
      }
      std::set<std::string> written;
      for (size_t i = 0; i < cut; ++i) {
        if (session.lines[i].writes != nullptr) written.insert(session.lines[i].writes);
      }
      for (const char* name : kDataAndResultFiles) {
        EXPECT_EQ(folder.read_file(name), written.count(name) ? after[name] : before[name]) << name;
      }
      EXPECT_FALSE(has_leftover(folder));
    }
  }
}

// --- Files that are not what they should be -----------------------------------

enum class Kind { folder, pipe, unreadable, read_only, oversized };

const char* name_of(Kind kind) {
  switch (kind) {
    case Kind::folder:
      return "a folder";
    case Kind::pipe:
      return "a named pipe";
    case Kind::unreadable:
      return "unreadable";
    case Kind::read_only:
      return "read-only";
    case Kind::oversized:
      return "of a gigabyte";
  }
  return "";
}

void make(const TempFolder& folder, const char* name, Kind kind) {
  const fs::path path = folder.path() / name;
  switch (kind) {
    case Kind::folder:
      fs::remove(path);
      fs::create_directory(path);
      break;
    case Kind::pipe:
      fs::remove(path);
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Kind::unreadable:
      fs::permissions(path, fs::perms::none);
      break;
    case Kind::read_only:
      fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      break;
    case Kind::oversized:
      fs::resize_file(path, std::uintmax_t{1} << 30);  // sparse: no gigabyte on the disk
      break;
  }
}

// What is left of a file of that kind after the run.
std::string state_of(const TempFolder& folder, const char* name) {
  const fs::path path = folder.path() / name;
  fs::file_status status = fs::symlink_status(path);
  if (fs::is_directory(status)) return "<folder>";
  if (fs::is_fifo(status)) return "<pipe>";
  if (fs::file_size(path) > (1u << 20)) {
    std::string size = std::to_string(fs::file_size(path));
    size.append(" bytes");
    return size;
  }
  fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
  return folder.read_file(name);
}

TEST(Hostile, DataAndResultFilesThatCannotBeReadOrWritten) {
  Session reading;
  reading.materials = kMaterialsFromFile;
  reading.strengths = kStrengthsFromFile;
  reading.laminate = kLaminateFromFile;
  Session envelope = envelope_session();
  envelope.materials = kMaterialsFromFile;
  envelope.strengths = kStrengthsFromFile;
  envelope.laminate = kLaminateFromFile;
  struct Case {
    const char* file;
    Kind kind;
    const char* session;
    std::string input;
  };
  std::vector<Case> cases;
  for (const char* file : {"PROPERTY", "FSTRS.DAT", "LAMINATE"}) {
    // Asked to read it, and asked to replace it after typed entry.
    for (Kind kind : {Kind::folder, Kind::pipe}) {
      cases.push_back({file, kind, "files read", reading.text()});
      cases.push_back({file, kind, "data typed", Session{}.text()});
    }
    cases.push_back({file, Kind::unreadable, "files read", reading.text()});
    cases.push_back({file, Kind::read_only, "files read", reading.text()});
    cases.push_back({file, Kind::oversized, "files read", reading.text()});
  }
  for (Kind kind : {Kind::folder, Kind::pipe, Kind::read_only}) {
    cases.push_back({"Answer.txt", kind, "given loads", reading.text()});
    cases.push_back({"Envelop.txt", kind, "envelope", envelope.text()});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + name_of(c.kind) + ", " + c.session);
    TempFolder folder;
    place_known_files(folder);
    make(folder, c.file, c.kind);
    const std::string earlier = state_of(folder, c.file);
    make(folder, c.file, c.kind);  // reading it back for the comparison undid a permission
    // The run is an ordinary user's, also under the superuser: permissions bind.
    RunResult run = run_quarven(folder.path(), c.input, kWholeRun);
    EXPECT_TRUE(ended_soundly(run, Outcome::diagnostic));
    EXPECT_TRUE(contains(run.errors, c.file)) << run.errors;
    EXPECT_EQ(state_of(folder, c.file), earlier);
    EXPECT_FALSE(has_leftover(folder));
  }
}

// --- Data files holding what no run writes ---------------------------------------

TEST(Hostile, DataFilesBeyondTheirLimitsAreRefusedOrEndTheRun) {
  std::string six_materials = "6\n";
  for (int i = 0; i < 6; ++i) six_materials += "181000 10300 0.28 7170 0\n0 0 0 0.125\n";
  std::string sixty_one_plies = "N\n61\n";
  for (int i = 0; i < 61; ++i) sixty_one_plies += "1 0\n";
  const std::string property_with = "1\n181000 10300 0.28 7170 0.02E-6 22.5E-6 0 0.006 ";
  const std::string_view kPropertyRefused = "NO EXISTE UN ARCHIVO QUE CONTENGA LAS PROPIEDADES";
  const std::string_view kStrengthsRefused = "NO EXISTE UN ARCHIVO QUE CONTENGA LAS RESISTENCIAS";
  const std::string_view kLaminateRefused = "ES INCOMPATIBLE CON EL";
  struct Case {
    const char* file;
    std::string content;
    Outcome outcome;
    std::string_view refusal;  // the block that sends the user to typed entry, if any
  };
  const Case cases[] = {
      {"PROPERTY", six_materials, Outcome::regular, kPropertyRefused},
      {"PROPERTY", "99999999999\n", Outcome::regular, kPropertyRefused},
      {"PROPERTY", "-1E400\n", Outcome::regular, kPropertyRefused},
      {"PROPERTY", property_with + "1E400\n", Outcome::regular, kPropertyRefused},
      {"PROPERTY", property_with + "0.1" + kNulBytes + "\n", Outcome::regular, kPropertyRefused},
      {"PROPERTY", kMegabyteOfDigits + "\n", Outcome::regular, kPropertyRefused},
      {"PROPERTY", property_with + "99999999999\n", Outcome::regular, ""},
      {"FSTRS.DAT", "1E400\n1500 1500 40 246 68\n", Outcome::regular, kStrengthsRefused},
      {"FSTRS.DAT", kNulBytes + "\n", Outcome::regular, kStrengthsRefused},
      {"FSTRS.DAT", "1\n1500 1E400 40 246 68\n", Outcome::diagnostic, ""},
      {"FSTRS.DAT", "1\n" + kMegabyteOfLetters + "\n", Outcome::diagnostic, ""},
      {"FSTRS.DAT", "1\n99999999999 1E-50 40 246 68\n", Outcome::regular, ""},
      {"LAMINATE", sixty_one_plies, Outcome::regular, kLaminateRefused},
      {"LAMINATE", "N\n2\n1 0\n9 90\n", Outcome::regular, kLaminateRefused},
      {"LAMINATE", "N\n1E-50\n", Outcome::regular, kLaminateRefused},
      {"LAMINATE", "N\n1E400\n", Outcome::diagnostic, ""},
      {"LAMINATE", "N\n99999999999\n", Outcome::diagnostic, ""},
      {"LAMINATE", "N\n2\n1 1E400\n1 0\n", Outcome::diagnostic, ""},
      {"LAMINATE", "N\n2\n1 99999999999\n1 0\n", Outcome::regular, ""},
      {"LAMINATE", kNulBytes + "\n2\n1 0\n1 90\n", Outcome::regular, ""},
      {"LAMINATE", kMegabyteOfLetters + "\n2\n1 0\n1 90\n", Outcome::regular, ""},
  };
  const Session typed;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.content.substr(0, 80));
    TempFolder folder;
    place_known_files(folder);
    folder.write_file(c.file, c.content);
    // Every file read; a refused one is followed by typed entry.
    Session session;
    session.materials = kMaterialsFromFile;
    session.strengths = kStrengthsFromFile;
    session.laminate = kLaminateFromFile;
    if (!c.refusal.empty()) {
      std::string& stage = c.file == std::string_view("PROPERTY")    ? session.materials
                           : c.file == std::string_view("FSTRS.DAT") ? session.strengths
                                                                     : session.laminate;
      const std::string& typed_stage = c.file == std::string_view("PROPERTY")    ? typed.materials
                                       : c.file == std::string_view("FSTRS.DAT") ? typed.strengths
                                                                                 : typed.laminate;
      stage = "S\n" + typed_stage.substr(2);
    }
    RunResult run = run_quarven(folder.path(), session.text(), kWholeRun);
    EXPECT_TRUE(ended_soundly(run, c.outcome));
    if (!c.refusal.empty()) {
      EXPECT_EQ(occurrences(run.output, c.refusal), 1);
    }
    if (c.outcome == Outcome::diagnostic) {
      EXPECT_TRUE(contains(run.errors, c.file)) << run.errors;
      EXPECT_EQ(folder.read_file(c.file), c.content);
    }
  }
}

// --- Degenerate materials --------------------------------------------------------

// Zero strengths or zero moduli come only from hand-edited data files. Each
// gives one outcome, the same in both analyses: the notice of a ply that
// fails without load (no result file), or a result file that names ply 0 at
// the initial load factor 1E20 because no ply fails at all. quarven-plot
// says so of such a file, plainly.
TEST(Hostile, ZeroStrengthsAndModuliFromFilesUnderEveryCriterionInBothAnalyses) {
  struct Material {
    const char* name;
    const char* property;
    const char* strengths;
    const char* outcomes;  // criterion 1, 2, 3: Notice, or no failing ply (0)
  };
  const Material materials[] = {
      {"zero strengths", "1\n181000 10300 0.28 7170 0.02E-6 22.5E-6 0 0.006 0.125\n",
       "1\n0 0 0 0 0\n", "NN0"},
      {"zero moduli", "1\n0 0 0 0 0.02E-6 22.5E-6 0 0.006 0.125\n", "1\n1500 1500 40 246 68\n",
       "000"},
      {"everything zero", "1\n0 0 0 0 0 0 0 0 0\n", "1\n0 0 0 0 0\n", "000"},
  };
  for (const Material& m : materials) {
    for (int criterion = 1; criterion <= 3; ++criterion) {
      for (bool envelope : {false, true}) {
        const bool notice = m.outcomes[criterion - 1] == 'N';
        SCOPED_TRACE(std::string(m.name) + ", criterion " + std::to_string(criterion) +
                     (envelope ? ", envelope" : ", given loads"));
        TempFolder folder;
        folder.write_file("PROPERTY", m.property);
        folder.write_file("FSTRS.DAT", m.strengths);
        folder.write_file("LAMINATE", "N\n3\n1 0\n1 45\n1 90\n");
        const std::string input =
            envelope ? envelope_run(1, 6, criterion, "177", "21", "0.5")
                     : given_loads_run("1 0 0 0 0 1", criterion, "177", "21", "0.5");
        RunResult run = run_quarven(folder.path(), input, kWholeRun);
        EXPECT_TRUE(ended_soundly(run, Outcome::regular));
        const char* result = envelope ? "Envelop.txt" : "Answer.txt";
        EXPECT_EQ(occurrences(run.output, "***LO SIENTO!!***\r\n\r\n"), notice ? 1 : 0);
        if (notice) {
          EXPECT_FALSE(folder.has_file(result));
          continue;
        }
        ASSERT_TRUE(folder.has_file(result));
        const std::string text = folder.read_file(result);
        EXPECT_TRUE(text.ends_with("\r\n"));
        EXPECT_EQ(occurrences(text, "\n"), occurrences(text, "\r\n"));
        const std::vector<std::string> records = split_records(text);
        if (envelope) {
          ASSERT_EQ(records.size(), 2014u);
          for (size_t i = 13; i < records.size(); ++i) {
            ASSERT_EQ(records[i].substr(36, 2), " 0") << records[i];
          }
          EXPECT_EQ(records[13].substr(0, 32), "   0.1000000E+21   0.0000000E+00");
        } else {
          EXPECT_TRUE(contains(run.output,
                               " LA LAMINA NO  0 FALLARIA SI LAS CARGAS UNIDAD\r\n"
                               "  SE INCREMENTAN POR UN FACTOR DE   0.100E+21\r\n"));
          EXPECT_LT(find_record(records, "   LA LAMINA QUE FALLA PRIMERO ES LA LAMINA NUMERO  0"),
                    records.size());
        }
        RunResult plot = run_quarven_plot(folder.path(), {result});
        EXPECT_EQ(plot.exit_status, 1);
        EXPECT_EQ(plot.errors, std::string("quarven-plot: ") + result +
                                   (envelope ? ": no ply fails in any direction of the plane "
                                               "(every point names ply 0): nothing to draw\n"
                                             : ": no ply fails under these loads (failing ply 0, "
                                               "load factor 0.100E+21): nothing to draw\n"));
        EXPECT_FALSE(folder.has_file(envelope ? "Envelop.svg" : "Answer.svg"));
      }
    }
  }
}

}  // namespace
}  // namespace quarven::e2e
