// The three data files of whole runs: read when the user asks for them,
// refused when missing, short or incompatible, and rewritten in their exact
// free-form layout after each confirmation.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "run_quarven.h"
#include "session.h"

namespace quarven::e2e {
namespace {

namespace fs = std::filesystem;

// What the default session writes.
constexpr std::string_view kDefaultProperty =
    "           1\r\n"
    "   181000.0       10300.00      0.2800000       7170.000      0.2000000E-07\r\n"
    "  0.2250000E-04  0.0000000E+00  0.6000000E-02  0.1250000    \r\n";
// One material's strength row follows the count line: five values, each in a wide fixed field with
// trailing blanks, ending in CRLF. The file comparisons are byte for byte, so the padding matters.
constexpr std::string_view kDefaultStrengths =
    "           1\r\n"
    "   1500.000       1500.000       40.00000       246.0000       68.00000    \r\n";
// The first line keeps the symmetry letter as it was typed. Each ply line holds a material index
// and an angle. A zero angle is written in exponent form while 90 is written in fixed form, so
// both layouts have to match exactly.
constexpr std::string_view kDefaultLaminate =
    "N\r\n"
    "           2\r\n"
    "           1  0.0000000E+00\r\n"
    "           1   90.00000    \r\n";

// Printed when the property file is absent, and also when its content cannot be read, as the
// unreadable-file test expects this same block.
constexpr std::string_view kMissingProperty =
    "\r\n\r\n           *** LO SIENTO!!***\r\n\r\n"
    "   NO EXISTE UN ARCHIVO QUE CONTENGA LAS PROPIEDADES DE LOS MATERIALES\r\n"
    "   DEBE INTRODUCIR ESTAS PROPIEDADES A TRAVES DEL TECLADO\r\n"
    "   (SE CREARA UN ARCHIVO PARA SU USO POSTERIOR)\r\n\r\n";
constexpr std::string_view kMissingStrengths =
    "\r\n\r\n           ***LO SIENTO!!***\r\n\r\n"
    "   NO EXISTE UN ARCHIVO QUE CONTENGA LAS RESISTENCIAS A ROTURA\r\n"
    "   DEBE INTRODUCIR LAS RESISTENCIAS DE ROTURA A TRAVES DEL TECLADO\r\n"
    "   (SE CREARA UN ARCHIVO PARA SU USO POSTERIOR)\r\n\r\n";
// Expected when the file's own material count differs from the number of materials in the problem,
// for example 3 or 1 against two.
constexpr std::string_view kIncompatibleStrengths =
    "\r\n\r\n          ** LO SIENTO!!***\r\n\r\n"
    "  EL ARCHIVO EXISTENTE DE RESISTENCIAS A ROTURA ES INCOMPATIBLE CON EL RESENTE\r\n"
    "  ANALISIS. DEBE INTRODUCIR LAS RESISTENCIAS DE ROTURA A TRAVES DEL TECLADO\r\n\r\n\r\n";
constexpr std::string_view kMissingLaminate =
    "\r\n\r\n           ***LO SIENTO!!***\r\n\r\n"
    "   NO EXISTE UN ARCHIVO QUE CONTENGA LA DESCRIPSION DEL LAMINADO\r\n"
    "   DEBE INTRODUCIR LA DESCRIPCION DEL LAMINADO DESDE EL TECLADO\r\n"
    "   (SE CREARA UN ARCHIVO PARA SU USO POSTERIOR)\r\n\r\n";
// Expected for a ply count of 0, below zero or 61, and for a ply naming material 0 or 3 when only
// two materials exist.
constexpr std::string_view kIncompatibleLaminate =
    "\r\n\r\n          ** LO SIENTO!!***\r\n\r\n"
    "  EL ARCHIVO EXISTENTE DE DESCRIPCION DEL LAMINADO ES INCOMPATIBLE CON EL\r\n"
    "  PRESENTE ANALISIS. DEBE INTRODUCIR LA DESCRIPCION DEL LAMINADO DESDE EL TECLADO\r\n"
    "\r\n\r\n";
// The laminate tests check that the output ends with a refusal block immediately followed by this
// text, so typed entry must begin right after the refusal.
constexpr std::string_view kSymmetryQuestion = "\r\n   ES SIMETRICO EL LAMINADO? (S/N)\r\n\r\n";
// Appended to kMissingProperty in the checks, to prove that typed entry starts straight after the
// property refusal.
constexpr std::string_view kMaterialCountQuestion =
    "\r\n   INTRODUZCA EL NUMERO DE MATERIALES DIFERENTES\r\n";
// Its presence shows that all three data stages were confirmed and the run reached the criterion
// menu.
constexpr std::string_view kCriterionMenuStart = "\r\n SELECCIONE EL CRITERIO DE FALLO A UTILIZAR:";

// Two materials in free form, as a user might edit the file by hand.
constexpr std::string_view kTwoMaterials =
    "2\n"
    "181000 10300 0.28 7170 0.02E-6\n22.5E-6 0 0.006 0.125\n"
    "38600, 8270, 0.26, 4140\n8.6E-6 22.1E-6 0 0.006 0.15\n";
// The rows listed for kTwoMaterials: 181000 is shown as 0.181E+06 and 4140 as 0.414E+04. The rows
// match even though the second material's values are split four and five across lines and
// separated by commas.
const std::string kTwoMaterialsListed =
    "  1  0.181E+06  0.103E+05  0.28  0.717E+04\r\n"
    "  2  0.386E+05  0.827E+04  0.26  0.414E+04\r\n";

// None of the refusals of a data file: missing, unreadable or incompatible.
bool has_file_refusal(const std::string& output) {
  // "NO EXISTE UN ARCHIVO" occurs in all three missing-file blocks, and "ES INCOMPATIBLE" occurs
  // in both incompatible blocks.
  return contains(output, "NO EXISTE UN ARCHIVO") || contains(output, "ES INCOMPATIBLE");
}

// The checks use EXPECT rather than ASSERT, so a failed run still returns its result. The caller
// can then report further differences in the output and the files.
RunResult complete_run(const TempFolder& folder, const Session& session) {
  // The whole session is sent as the run's input text.
  RunResult run = run_quarven(folder.path(), session.text());
  EXPECT_FALSE(run.timed_out);
  // The error stream is added to the failure message, so the reason for a nonzero exit shows in
  // the test log.
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(contains(run.output, kCriterionMenuStart)) << "the dialogue did not reach the end";
  return run;
}

// Only the three stage answers are replaced by the from-file constants; every other answer keeps
// its Session default.
Session reading_all_files() {
  Session session;
  session.materials = kMaterialsFromFile;
  session.strengths = kStrengthsFromFile;
  session.laminate = kLaminateFromFile;
  return session;
}

// The listings of the three stages, each up to its confirmation question.
std::string listings_of(const RunResult& run) {
  // Only the listings are compared, not the whole output. The prompts differ between typed entry
  // and reading from a file, but the listed data must not.
  return between(run.output, "\r\n   THE ", "\r\n    ES CORRECTO") +
         between(run.output, "  TENSIONES DE ROTURA", "\r\n    ES CORRECTO") +
         between(run.output, "   SE HA INTRODUCIDO UN NUMERO TOTAL", "\r\n    ES CORRECTO");
}

// The default session types all data. The expected file set has exactly four names, so any
// leftover temporary file would fail the check.
TEST(DataFiles, ConfirmedDataAreWrittenInTheirExactLayout) {
  TempFolder folder;
  complete_run(folder, Session{});
  EXPECT_EQ(folder.read_file("PROPERTY"), kDefaultProperty);
  EXPECT_EQ(folder.read_file("FSTRS.DAT"), kDefaultStrengths);
  EXPECT_EQ(folder.read_file("LAMINATE"), kDefaultLaminate);
  // No temporary file is left behind.
  EXPECT_EQ(folder.names(),
            (std::set<std::string>{"Answer.txt", "FSTRS.DAT", "LAMINATE", "PROPERTY"}));
}

// A round trip: the files written by a typed run are read by a second run. That run must list the
// same data and rewrite each file with identical bytes.
TEST(DataFiles, SecondRunReadsBackTheSameProblem) {
  struct Case {
    const char* name;
    Session first;
  };
  // The second case starts as a default Session and is then changed through the reference below.
  Case cases[] = {{"default", Session{}}, {"two materials, symmetric", Session{}}};
  Session& second = cases[1].first;
  // Two materials typed across several lines, including a negative expansion value, then confirmed
  // with S.
  second.materials =
      "N\n2\n181000 10300 0.28 7170\n0.02E-6 22.5E-6\n0 0.006\n0.125\n"
      "38600 8270 0.26 4140\n-8.6E-6 22.1E-6\n1E-3 0.6\n0.15\nS\n";
  second.strengths = "N\n1500 1500 40 246 68\n1062 610 31 118 72\nS\n";
  // A symmetric laminate of three typed plies, with the non-integral angle -45.5, so both the
  // letter and the fraction must survive the round trip.
  second.laminate = "N\ns\n3\n1 0\n2 -45.5\n1 90\nS\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    RunResult first = complete_run(folder, c.first);
    std::string property = folder.read_file("PROPERTY");
    std::string strengths = folder.read_file("FSTRS.DAT");
    std::string laminate = folder.read_file("LAMINATE");
    RunResult again = complete_run(folder, reading_all_files());
    // Guards against two empty listings passing the comparison below.
    ASSERT_FALSE(listings_of(first).empty());
    EXPECT_EQ(listings_of(again), listings_of(first));
    EXPECT_FALSE(has_file_refusal(again.output));
    // Rewritten after each confirmation with the very same bytes.
    EXPECT_EQ(folder.read_file("PROPERTY"), property);
    EXPECT_EQ(folder.read_file("FSTRS.DAT"), strengths);
    EXPECT_EQ(folder.read_file("LAMINATE"), laminate);
  }
}

// Two plies typed as symmetric are stored mirrored as four, with the letter s.
TEST(DataFiles, SymmetricLaminateFileHoldsEveryPlyAndIsNotMirroredAgain) {
  TempFolder folder;
  Session session;
  session.laminate = "N\ns\n2\n1 0\n1 -45\nS\n";
  complete_run(folder, session);
  EXPECT_EQ(folder.read_file("LAMINATE"),
            "s\r\n"
            "           4\r\n"
            "           1  0.0000000E+00\r\n"
            "           1  -45.00000    \r\n"
            "           1  -45.00000    \r\n"
            "           1  0.0000000E+00\r\n");
  // On reading back, the total stays 4 rather than 8, so the stored plies are taken as they stand
  // even though the letter is s.
  RunResult again = complete_run(folder, reading_all_files());
  EXPECT_TRUE(contains(again.output, "SE HA INTRODUCIDO UN NUMERO TOTAL DE LAMINAS DE:  4\r\n"));
}

TEST(DataFiles, MissingFilesAreCreatedEmptyAndTypedEntryFollows) {
  TempFolder folder;
  Session session;
  // Replaces the stage's two-character first answer with S, which asks for the file. This relies
  // on each default stage answer beginning with a one-letter answer and a newline.
  session.materials = "S\n" + session.materials.substr(2);
  session.strengths = "S\n" + session.strengths.substr(2);
  session.laminate = "S\n" + session.laminate.substr(2);
  RunResult run = complete_run(folder, session);
  EXPECT_TRUE(
      contains(run.output, std::string(kMissingProperty) + std::string(kMaterialCountQuestion)));
  EXPECT_TRUE(contains(run.output, kMissingStrengths));
  EXPECT_TRUE(contains(run.output, std::string(kMissingLaminate) + std::string(kSymmetryQuestion)));
  // After the refusals, the typed default data are written in the same layout as when no file was
  // requested.
  EXPECT_EQ(folder.read_file("PROPERTY"), kDefaultProperty);
  EXPECT_EQ(folder.read_file("LAMINATE"), kDefaultLaminate);

  // A run that ends before the confirmation leaves the new file empty.
  TempFolder early;
  // kPromptEnd makes the input end at the next prompt. After "1" and "S", the run stops inside the
  // property stage with exit status 1.
  RunResult cut = run_quarven(early.path(), "1\nS\n", kPromptEnd);
  EXPECT_EQ(cut.exit_status, 1);
  // The property file already exists at this point, empty, although nothing was confirmed. The
  // strength file has not been touched yet.
  EXPECT_TRUE(early.has_file("PROPERTY"));
  EXPECT_EQ(early.read_file("PROPERTY"), "");
  EXPECT_FALSE(early.has_file("FSTRS.DAT"));
}

TEST(DataFiles, UnreadablePropertyFileLeadsToTypedEntry) {
  // Six materials of nine values each, over two lines per material.
  std::string six_materials = "6\n";
  for (int i = 0; i < 6; ++i) six_materials += "1 2 0.3 4 5\n6 7 8 0.5\n";
  const std::string files[] = {
      "",                                                            // empty
      "  \r\n\r\n",                                                  // blank lines only
      "2\n181000 10300 0.28 7170 0.02E-6\n22.5E-6 0 0.006 0.125\n",  // count 2, one material
      "1\n181000 10300 0.28 7170 dos 22.5E-6 0 0.006 0.125\n",       // a word
      "UNO\n",
      six_materials,  // more materials than a problem may have
  };
  // Every content gives the "missing" block rather than the incompatible one, and typed entry then
  // replaces the file with the default data.
  for (const std::string& content : files) {
    SCOPED_TRACE(content);
    TempFolder folder;
    folder.write_file("PROPERTY", content);
    Session session;
    session.materials = "S\n" + session.materials.substr(2);
    RunResult run = complete_run(folder, session);
    EXPECT_TRUE(
        contains(run.output, std::string(kMissingProperty) + std::string(kMaterialCountQuestion)));
    EXPECT_EQ(folder.read_file("PROPERTY"), kDefaultProperty);
  }
}

TEST(DataFiles, PropertyFileValuesMayStandOnAnyLines) {
  TempFolder folder;
  folder.write_file("PROPERTY", std::string(kTwoMaterials));
  Session session;
  session.materials = kMaterialsFromFile;
  // Two strength rows are typed because the file defines two materials, while the default session
  // answers for one.
  session.strengths = "N\n1 1 1 1 1\n2 2 2 2 2\nS\n";
  RunResult run = complete_run(folder, session);
  EXPECT_TRUE(contains(run.output,
                       "\r\n   THE   2 PROPIEDADES DE LOS MATERIALES INTRODUCIDAS:\r\n\r\n"
                       " MATL   E11        E22      NU12    G12\r\n" +
                           kTwoMaterialsListed));
  EXPECT_FALSE(contains(run.output, kMissingProperty));
}

TEST(DataFiles, PropertyFileWithCountZeroIsListedEmptyAndRewritten) {
  TempFolder folder;
  folder.write_file("PROPERTY", "0\n");
  // No strengths to type; no ply material can be accepted, so the run ends
  // at the end of the input.
  RunResult run = run_quarven(folder.path(), "1\nS\nS\nN\nS\nN\nN\n1\n1 0\n", kPromptEnd);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(contains(run.output,
                       "\r\n   THE   0 PROPIEDADES DE LOS MATERIALES INTRODUCIDAS:\r\n\r\n"
                       " MATL   E11        E22      NU12    G12\r\n"
                       "\r\n MATL  ALP11     ALP22     BETA11    BETA22   ESPESOR\r\n"
                       "\r\n    ES CORRECTO"));
  EXPECT_TRUE(contains(run.output, " CUANDO, SOLAMENTE, 0 MATERIALES HAN SIDO DEFINIDOS"));
  // Both files were confirmed before the laminate stage, so both hold only the count 0.
  EXPECT_EQ(folder.read_file("PROPERTY"), "           0\r\n");
  EXPECT_EQ(folder.read_file("FSTRS.DAT"), "           0\r\n");
}

TEST(DataFiles, StrengthFileIsTakenOnlyForTheSameNumberOfMaterials) {
  struct Case {
    const char* content;
    std::string_view block;  // empty: the file is taken
    const char* listed;      // the first listed strength row
  };
  // For the last two cases the first listed row is the check: -246 comes out as -.246000E+03. The
  // count 2.0 is taken as 2, and six values on one line still fill the rows in order.
  const Case cases[] = {
      {"", kMissingStrengths, "  1 0.100000E+01"},
      {"dos\n1 2 3 4 5\n", kMissingStrengths, "  1 0.100000E+01"},
      {"3\n1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n", kIncompatibleStrengths, "  1 0.100000E+01"},
      {"1\n1 2 3 4 5\n", kIncompatibleStrengths, "  1 0.100000E+01"},
      // Values from the file are taken without any test.
      {"2\n1500 0 40 -246 68\n1 2 3 4 5\n", "",
       "  1 0.150000E+04  0.000000E+00  0.400000E+02  -.246000E+03"},
      {"2.0\n1500 1500 40 246 68 1062\n610 31 118 72 9\n", "", "  1 0.150000E+04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TempFolder folder;
    folder.write_file("PROPERTY", std::string(kTwoMaterials));
    folder.write_file("FSTRS.DAT", c.content);
    Session session;
    session.materials = kMaterialsFromFile;
    // A taken file needs only "from file" and confirmation. A refused one needs two typed rows and
    // then confirmation.
    session.strengths = c.block.empty() ? "S\nS\n" : "S\n1 1 1 1 1\n2 2 2 2 2\nS\n";
    RunResult run = complete_run(folder, session);
    if (c.block.empty()) {
      EXPECT_FALSE(has_file_refusal(run.output));
    } else {
      // Exactly one banner: the refusal is shown once and typed entry does not loop back to the
      // file.
      EXPECT_EQ(occurrences(run.output, c.block), 1);
      EXPECT_EQ(folder.read_file("FSTRS.DAT"),
                "           2\r\n"
                "   1.000000       1.000000       1.000000       1.000000       1.000000    \r\n"
                "   2.000000       2.000000       2.000000       2.000000       2.000000    \r\n");
    }
    EXPECT_TRUE(contains(run.output, c.listed));
  }
}

TEST(DataFiles, LaminateFileThatCannotBeUsedLeadsToTheSymmetryQuestion) {
  struct Case {
    const char* content;
    std::string_view block;
  };
  // The 61 case has no ply lines at all. It is refused on the count alone.
  const Case cases[] = {
      {"", kMissingLaminate},
      {"N\n0\n", kIncompatibleLaminate},
      {"N\n-2\n", kIncompatibleLaminate},
      {"N\n61\n", kIncompatibleLaminate},  // judged before any ply line is read
      {"N\n2\n1 0\n3 90\n", kIncompatibleLaminate},
      {"N\n2\n0 0\n1 90\n", kIncompatibleLaminate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TempFolder folder;
    folder.write_file("PROPERTY", std::string(kTwoMaterials));
    folder.write_file("LAMINATE", c.content);
    // The run ends at the symmetry question: the file must be as it was.
    RunResult cut =
        run_quarven(folder.path(), "1\nS\nS\nN\n1 1 1 1 1\n2 2 2 2 2\nS\nS\n", kPromptEnd);
    ASSERT_FALSE(cut.timed_out);
    EXPECT_EQ(cut.exit_status, 1);
    EXPECT_TRUE(cut.output.ends_with(std::string(c.block) + std::string(kSymmetryQuestion)));
    EXPECT_EQ(folder.read_file("LAMINATE"), c.content);
  }
}

TEST(DataFiles, LaminateFileKeepsItsLetterAndIsReadWithoutTests) {
  TempFolder folder;
  folder.write_file("PROPERTY", std::string(kTwoMaterials));
  // The letter x, an angle of 400, a ply split over two lines and trailing text on the last line
  // are all accepted without any check.
  folder.write_file("LAMINATE", "x\r\n3\r\n1, 400\r\n2\r\n-45\r\n  1 0 ignored\r\n");
  Session session;
  session.materials = kMaterialsFromFile;
  session.strengths = "N\n1 1 1 1 1\n2 2 2 2 2\nS\n";
  session.laminate = kLaminateFromFile;
  RunResult run = complete_run(folder, session);
  // The total thickness is 0.125 + 0.150 + 0.125 = 0.400. Three plies are listed, so the letter x
  // does not cause mirroring.
  EXPECT_TRUE(contains(run.output,
                       "    1          1          0.125000           400.00\r\n"
                       "    2          2          0.150000           -45.00\r\n"
                       "    3          1          0.125000             0.00\r\n"
                       "\r\n   ESPESOR TOTAL DEL LAMINADO =  0.400000\r\n"));
  // The rewrite keeps x and normalizes the count and the values into the fixed layout.
  EXPECT_EQ(folder.read_file("LAMINATE"),
            "x\r\n"
            "           3\r\n"
            "           1   400.0000    \r\n"
            "           2  -45.00000    \r\n"
            "           1  0.0000000E+00\r\n");
}

TEST(DataFiles, DataFileCutShortOrBadAfterItsFirstLineEndsTheRun) {
  struct Case {
    const char* name;
    const char* content;
    std::string answers;
  };
  Session s;
  // Each case answers every earlier stage by typing, then asks for the file with S. The damaged
  // content comes after a readable first line.
  const Case cases[] = {
      {"FSTRS.DAT", "1\n1500 1500 40\n", s.analysis + s.materials + "S\n"},
      {"FSTRS.DAT", "1\n1500 1500 40 X 68\n", s.analysis + s.materials + "S\n"},
      {"LAMINATE", "N\n", s.analysis + s.materials + s.strengths + "S\n"},
      {"LAMINATE", "N\ndos\n", s.analysis + s.materials + s.strengths + "S\n"},
      {"LAMINATE", "N\n2\n1 0\n", s.analysis + s.materials + s.strengths + "S\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.content);
    TempFolder folder;
    folder.write_file(c.name, c.content);
    // The extra S answers ensure that a stop comes from the file and not from the input running
    // out.
    RunResult run = run_quarven(folder.path(), c.answers + "S\nS\nS\n", kPromptEnd);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 1);
    // A single line on the error stream names the file. The file itself is left unchanged.
    EXPECT_EQ(occurrences(run.errors, "\n"), 1);
    EXPECT_TRUE(contains(run.errors, c.name)) << run.errors;
    EXPECT_EQ(folder.read_file(c.name), c.content);
    // The stages confirmed before stay written.
    EXPECT_EQ(folder.read_file("PROPERTY"), kDefaultProperty);
  }
}

// A folder named like a data file is neither treated as missing nor replaced.
TEST(DataFiles, DataFileThatIsAFolderEndsTheRun) {
  // Asked to read it.
  {
    TempFolder folder;
    fs::create_directory(folder.path() / "PROPERTY");
    RunResult run = run_quarven(folder.path(), "1\nS\n", kPromptEnd);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(occurrences(run.errors, "\n"), 1);
    EXPECT_TRUE(contains(run.errors, "PROPERTY")) << run.errors;
    // The failed read ends the run with an error rather than the "missing" block and typed entry.
    EXPECT_FALSE(contains(run.output, "LO SIENTO"));
  }
  // Asked to write it after typed entry.
  {
    TempFolder folder;
    fs::create_directory(folder.path() / "LAMINATE");
    RunResult run = run_quarven(folder.path(), Session{}.text(), kPromptEnd);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(occurrences(run.errors, "\n"), 1);
    EXPECT_TRUE(contains(run.errors, "LAMINATE")) << run.errors;
    EXPECT_TRUE(fs::is_directory(folder.path() / "LAMINATE"));
    // The strengths confirmed before the laminate stage stay written. No Answer.txt and no
    // temporary file appear.
    EXPECT_EQ(folder.read_file("FSTRS.DAT"), kDefaultStrengths);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"FSTRS.DAT", "LAMINATE", "PROPERTY"}));
  }
}

// The default session types its strengths, so the read-only file is only met when writing. The run
// then stops before any laminate file is made.
TEST(DataFiles, ReadOnlyDataFileIsNotReplaced) {
  TempFolder folder;
  folder.write_file("FSTRS.DAT", "3\n");
  fs::permissions(folder.path() / "FSTRS.DAT", fs::perms::owner_read | fs::perms::group_read);
  RunResult run = run_quarven(folder.path(), Session{}.text(), kPromptEnd);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(contains(run.errors, "FSTRS.DAT")) << run.errors;
  EXPECT_EQ(folder.read_file("FSTRS.DAT"), "3\n");
  EXPECT_EQ(folder.names(), (std::set<std::string>{"FSTRS.DAT", "PROPERTY"}));
}

// The file's two materials are listed, then rejected with N, and the default typed answers follow
// from the material count onward.
TEST(DataFiles, ConfirmationOfDataReadFromFilesRewritesThemAndNoRestartsTyping) {
  TempFolder folder;
  folder.write_file("PROPERTY", std::string(kTwoMaterials));
  Session session;
  // Read, then reject: typed entry from the number of materials on.
  session.materials = "S\nN\n" + Session{}.materials.substr(2);
  RunResult run = complete_run(folder, session);
  EXPECT_TRUE(contains(run.output, kTwoMaterialsListed));
  // The from-file heading appears once, so rejecting read data restarts typing rather than the
  // file question.
  EXPECT_EQ(occurrences(run.output, "SE LEERAN DE UN ARCHIVO LAS PROPIEDADES"), 1);
  // The typed data replace the file's two materials on confirmation.
  EXPECT_EQ(folder.read_file("PROPERTY"), kDefaultProperty);
}

}  // namespace
}  // namespace quarven::e2e
