// The console dialogue of whole runs: every prompt, echo and listing, the
// refusals of each question and the way back from each confirmation.
#include <gtest/gtest.h>

#include "run_quarven.h"
#include "session.h"

namespace quarven::e2e {
namespace {

// First block of every run's dialogue. dialogue_of cuts the output at this text, so anything
// written before it is ignored. Blocks here are compared byte for byte, CRLF line ends and blank
// lines included, so a change in spacing breaks DefaultSessionWritesEveryBlockExactly.
constexpr std::string_view kAnalysisMenu =
    "  DESEA REALIZAR UN ANALISIS DE FALLO DE PRIMERA LAMINA\r\n"
    "  PARA UNA COMBINACION CONOCIDA DE CARGAS UNITARIAS EN EL PLANO\r\n"
    "  Y MOMENTOS RESULTANTES (TAL COMO SE DESCRIBE EN LA SECCION 7.3.1)?\r\n"
    "\r\n"
    "       **** O ****\r\n"
    "\r\n"
    "  DESEA GENERAR LOS DATOS QUE PUEDAN SER USADOS PARA GENERAR LA\r\n"
    "  ENVOLVENTE DE FALLO DE PRIMERA LAMINA (TAL COMO SE DECRIBE\r\n"
    "  EN LA SECCION 7.4)?\r\n"
    "\r\n"
    "     1 = FUERZAS/MOMENTOS UNITARIOS\r\n"
    "     2 = ENVOLVENTE DE FALLO\r\n"
    "\r\n";
// Written after each refused analysis menu answer. The tests expect it to be followed at once by
// the whole menu again, not by a shorter question.
constexpr std::string_view kAnalysisMenuError =
    "\r\n\r\n      ***ERROR!****\r\n\r\n"
    "  DEBE INTRODUCIR UNO DE LOS NUMEROS SIGUIENTES: \"1\" O \"2\"\r\n\r\n";
// Last block of the dialogue. complete_run takes its presence as proof that the run got through
// every question, and kDefaultDialogue ends with it.
constexpr std::string_view kCriterionMenu =
    "\r\n SELECCIONE EL CRITERIO DE FALLO A UTILIZAR:\r\n\r\n"
    "   1 = TENSION MAXIMA\r\n"
    "   2 = TSAI-HILL\r\n"
    "   3 = TSAI-WU (EL TERMINO X12 SERA CALCULADO USANDO EQ 5.61)\r\n\r\n\r\n";
// Counted once per refused criterion answer. Unreadable, zero, negative and too-large answers all
// get this same block.
constexpr std::string_view kCriterionMenuError =
    "\r\n\r\n    ****ERROR!****\r\n\r\n"
    "  DEBE INDICAR EL TIPO DE CRITERIO DE FALLO QUE\r\n"
    "  SE UTILIZARA INTRODUCIENDO: 1, 2, O 3\r\n\r\n\r\n";
// One block shared by every S/N question: the three file questions, the symmetry question and all
// five confirmations. Because it is shared, counts taken over the whole output add up across
// questions, as in RefusedConfirmationRepeatsTheListingOnlyForMaterialsAndStrengths.
constexpr std::string_view kYesNoError =
    "\r\n\r\n   ***ERROR!***\r\n\r\n"
    "  POR FAVOR, INTRODUZCA UNA DE LAS DOS RESPUESTAS SIGUIENTES:\r\n"
    "     \"S\" O \"s\" (LO CUAL SIGNIFICA \"SI\"), O\r\n"
    "     \"N\" O \"n\" (LO CUAL SIGNIFICA \"NO\")\r\n\r\n";
// Shared by the five confirmations: materials, strengths, laminate, unit loads and temperatures.
// So occurrences in the output count confirmations from all five.
constexpr std::string_view kConfirmation = "\r\n    ES CORRECTO TODO LO ANTERIOR? (S/N)\r\n\r\n";
// Asked once per run in the tests, even when the materials confirmation is answered N. A refusal
// writes only this question again.
constexpr std::string_view kMaterialFileQuestion =
    "\r\n   SE LEERAN DE UN ARCHIVO LAS PROPIEDADES DEL MATERIAL? (S/N)\r\n\r\n";
// Unlike the S/N questions, ends with a single CRLF and no blank line. A refused count repeats
// this question without the file question before it.
constexpr std::string_view kMaterialCountQuestion =
    "\r\n   INTRODUZCA EL NUMERO DE MATERIALES DIFERENTES\r\n";
constexpr std::string_view kStrengthFileQuestion =
    "\r\n   SE LEERAN DE UN ARCHIVO LAS RESISTENCIAS DE ROTURA? (S/N)\r\n\r\n";
// Question for material 1 only. The strength tests use it to check that a refused answer sends the
// dialogue back to the first material.
constexpr std::string_view kStrengthQuestion1 =
    "\r\n   INTRODUZCA LAS RESISTENCIAS DE ROTURA PARA EL MATERIAL NUMERO 1\r\n"
    "   (SIG11(+), SIG11(-),SIG22(+),SIG22(-),SIG12)\r\n\r\n";
// Written for a negative, zero or unreadable strength. It is followed directly by
// kStrengthQuestion1.
constexpr std::string_view kStrengthError =
    "\r\n\r\n ****ERROR!****\r\n"
    "  LAS RESISTENCIAS DE ROTURA, TANTO A TRACCION COMO A COMPRESION\r\n"
    "  DEBEN INTRODUCIRSE COMO CANTIDADES POSITIVAS\r\n"
    "  (INTRODUZCA EL VALOR ABSOLUTO DE LAS RESISTENCIAS DE ROTURA)\r\n\r\n";
constexpr std::string_view kLaminateFileQuestion =
    "\r\n   SE LEERA DESDE UN ARCHIVO LA DESCRIPCION DEL LAMINADO? (S/N)\r\n\r\n";
constexpr std::string_view kSymmetryQuestion = "\r\n   ES SIMETRICO EL LAMINADO? (S/N)\r\n\r\n";
constexpr std::string_view kPlyCountQuestion = "\r\n   INTRODUZCA EL NUMERO TOTAL DE LAMINAS\r\n";
// Block for a total ply count of zero, a negative count or an unreadable answer. 61 and above get
// kTooManyPlies instead.
constexpr std::string_view kPlyCountError =
    "\r\n\r\n          ****ERROR!****\r\n\r\n"
    " POR FAVOR, INTRODUZCA UN NUMERO TOTAL DE LAMINAS\r\n"
    " (DEBE SER UN NUMERO POSITIVO INFERIOR A 61)\r\n\r\n";
// Block only for a total above 60, so a count over the limit and a count that cannot be read get
// different texts.
constexpr std::string_view kTooManyPlies =
    "\r\n\r\n           ***LO SIENTO!!***\r\n\r\n"
    "   EL NUMERO MAXIMO DE LAMINAS QUE ACEPTA ESTE PROGRAMA ES DE 60.\r\n"
    "   POR FAVOR, INTRODUZCA UN NUMERO DE LAMINAS MAS BAJO.\r\n\r\n";
constexpr std::string_view kHalfCountQuestion =
    "\r\n   INTRODUZCA EL NUMERO DE LAMINAS SIMETRICAS\r\n";
// Same split as for the full laminate, halved: zero, negative or unreadable counts get this block,
// and counts above 30 get kTooManyHalfPlies.
constexpr std::string_view kHalfCountError =
    "\r\n\r\n          ****ERROR!****\r\n\r\n"
    " POR FAVOR, INTRODUZCA EL NUMERO DE LAMINAS SIMETRICAS\r\n"
    " (DEBE SER UN NUMERO POSITIVO INFERIOR A 31)\r\n\r\n";
constexpr std::string_view kTooManyHalfPlies =
    "\r\n\r\n                  ***LO SIENTO!!***\r\n\r\n"
    "   ESTE PROGRAMA CONSIDERA UN NUMERO MAXIMO DE LAMINAS DE 60.\r\n"
    "   POR TANTO, EL NUMERO MAXIMO DE LAMINAS SIMETRICAS ES DE 30.\r\n"
    "   POR FAVOR, INTRODUZCA UN NUMERO MAS BAJO DE LAMINAS SIMETRICAS.\r\n\r\n";
// Ends just before the ply number. The tests append the number right-aligned in three columns,
// e.g. "  1" or " 60".
constexpr std::string_view kPlyQuestionStart =
    "\r\n   INTRODUZCA EL NUMERO DE MATERIAL Y EL ANGULO DE ORIENTACION DE LAS FIBRAS (EN GRADOS) "
    "PARA LA LAMINA ";
// Asked only when analysis 1 is chosen. With analysis 2 the envelope questions take its place.
constexpr std::string_view kUnitLoadQuestion =
    "\r\n\r\n   VA A REALIZARSE UN ANALISIS DE FALLO PARA UNA COMBINACION\r\n"
    "   CONCRETA DE FUERZAS EN EL PLANO Y MOMENTOS FLECTORES.\r\n\r\n"
    "   INTRODUZCA CARGAS UNITARIAS PARA Nxx, Nyy, Nxy, Mxx, Myy, Y Mxy\r\n\r\n";
// Block for a load that cannot be read as a number, including one too large for single precision.
constexpr std::string_view kUnitLoadReadError =
    "\r\n\r\n          ****ERROR!****\r\n\r\n"
    "  LAS CARGAS UNITARIAS DEBEN INTRODUCIRSE A TRAVES DE VALORES NUMERICOS\r\n\r\n\r\n";
// Block for six loads that are all zero, whatever form the zeros take.
constexpr std::string_view kUnitLoadZeroError =
    "\r\n\r\n             ****ERROR!****\r\n\r\n"
    "   AL MENSOS UNA CARGA UNITARIA DEBE SER DISTINTA DE CERO\r\n\r\n\r\n";
// Followed by one row of six values in E format, each with a leading blank or minus sign, e.g. "
// 0.100E+01 -0.200E+01".
constexpr std::string_view kUnitLoadEchoHeading =
    "\r\n\r\n    LAS CARGAS UNITARIAS SIGUIENTES HAN SIDO INTRODUCIDAS:\r\n\r\n"
    "    Nxx        Nyy        Nxy        Mxx        Myy        Mxy\r\n";
// Holds both the introduction and the first question. It is written again whenever the whole pair
// of resultants has to be chosen again.
constexpr std::string_view kEnvelopeFirstQuestion =
    "\r\n\r\n   LOS DATOS DE LA ENVOLVENTE DE FALLO DE ROTURA DE PRIMERA LAMINA\r\n"
    "   BASANDOSE EN UNA COMBINACION DE DOS RESULTANTES VAN A SER GENERADOS\r\n\r\n"
    "   SELECCIONE LA PRIMERA RESULTANTE A SER CONSIDERADA:\r\n"
    "      Nxx = 1\r\n      Nyy = 2\r\n      Nxy = 3\r\n"
    "      Mxx = 4\r\n      Myy = 5\r\n      Mxy = 6\r\n\r\n\r\n";
// Second question alone. It is written again when only the second answer is refused.
constexpr std::string_view kEnvelopeSecondQuestion =
    "    SELECCIONE LA SEGUNDA RESULTANTE A SER CONSIDERADA:\r\n"
    "      Nxx = 1\r\n      Nyy = 2\r\n      Nxy = 3\r\n"
    "      Mxx = 4\r\n      Myy = 5\r\n      Mxy = 6\r\n\r\n\r\n";
// Differs in wording from kEnvelopeRangeError ("DENTRO DEL RANGO" against "DEL RANGO ENTRE"). That
// difference lets the tests tell an unreadable answer from an out-of-range one.
constexpr std::string_view kEnvelopeReadError =
    "\r\n\r\n   ****ERROR!****\r\n\r\n  DEBE INTRODUCIR UN VALOR DENTRO DEL RANGO DE 1 A 6\r\n\r\n";
constexpr std::string_view kEnvelopeRangeError =
    "\r\n\r\n      ***ERROR!****\r\n\r\n  DEBE INTRODUCIR UN VALOR DEL RANGO ENTRE 1 A 6\r\n\r\n";
// Checked only after both resultants are read. It sends the dialogue back to
// kEnvelopeFirstQuestion, not to the second question.
constexpr std::string_view kEnvelopeSameError =
    "\r\n\r\n      ***ERROR!***\r\n\r\n"
    "  DEBEN ESPECIFICARSE LAS DOS RESULTANTES DISTINTAS A SER CONSIDERADAS\r\n\r\n";
// First question of the temperature and moisture step. It is written again when its confirmation
// is answered N.
constexpr std::string_view kStressFreeQuestion =
    "\r\n   INTRODUZCA LA TEMPERATURA (EN GRADOS) A LA QUE EL\r\n"
    "   LAMINADO SE ENCUENTRA LIBRE DE TENSIONES\r\n"
    "   (A MENUDO, ESTA TEMPERATURA COINCIDE CON LA DE CURADO)\r\n\r\n";

// The console output of the whole default session from the analysis menu
// to the criterion menu, exactly.
const std::string kDefaultDialogue =
    std::string(kAnalysisMenu) + std::string(kMaterialFileQuestion) +
    std::string(kMaterialCountQuestion) +
    "\r\n INTRODUZCA TODAS LAS PROPIEDADES OBTENIDAS A LA\r\n"
    " TEMPERATURA DE SERVICIO CONSIDERADA\r\n"
    "\r\n PARA EL MATERIAL NUMERO   1:\r\n   INTRODUZCA E11, E22, NU12, Y G12\r\n\r\n"
    "\r\n   INTRODUZCA LOS COEFICIENTES DE DILATACION TERMICA, ALPHA11 AND ALPHA22\r\n\r\n"
    "\r\n   INTRODUZCA LOS COEFICIENTES DE EXPANSION HIGROMETRICA, BETA11 Y BETA22\r\n\r\n"
    "\r\n   INTRODUZCA EL ESPESOR DEL MATERIAL:\r\n\r\n"
    "\r\n   THE   1 PROPIEDADES DE LOS MATERIALES INTRODUCIDAS:\r\n\r\n"
    " MATL   E11        E22      NU12    G12\r\n"
    "  1  0.181E+06  0.103E+05  0.28  0.717E+04\r\n"
    "\r\n MATL  ALP11     ALP22     BETA11    BETA22   ESPESOR\r\n"
    "  1  0.200E-07 0.225E-04 0.000E+00 0.600E-02  0.125000\r\n" +
    std::string(kConfirmation) + std::string(kStrengthFileQuestion) +
    std::string(kStrengthQuestion1) +
    "\r\n\r\n  TENSIONES DE ROTURA DE LA LAMINA PARA LOS  1 MATERIALES:\r\n\r\n"
    " MATL   SIG11+        SIG11-        SIG22+        SIG22-       SIG12\r\n"
    "  1 0.150000E+04  0.150000E+04  0.400000E+02  0.246000E+03  0.680000E+02\r\n" +
    std::string(kConfirmation) + std::string(kLaminateFileQuestion) +
    std::string(kSymmetryQuestion) + std::string(kPlyCountQuestion) +
    std::string(kPlyQuestionStart) + "  1\r\n" + std::string(kPlyQuestionStart) + "  2\r\n" +
    "\r\n   SE HA INTRODUCIDO UN NUMERO TOTAL DE LAMINAS DE:  2\r\n\r\n"
    "  LAM NO      MAT NO       ESPESOR     ANGULO FIBRAS\r\n"
    "    1          1          0.125000             0.00\r\n"
    "    2          1          0.125000            90.00\r\n"
    "\r\n   ESPESOR TOTAL DEL LAMINADO =  0.250000\r\n" +
    std::string(kConfirmation) + std::string(kUnitLoadQuestion) +
    std::string(kUnitLoadEchoHeading) +
    " 0.100E+01  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00\r\n" +
    std::string(kConfirmation) + std::string(kStressFreeQuestion) +
    "\r\n   INTRODUZCA LA TEMPERATURA DE SERVICIO (GRADOS)\r\n"
    "\r\n   EL CONTENIDO INICIAL DE HUMEDAD QUE SE SUPONE ES 0.00%\r\n"
    "   INTRODUZCA EL CONTENIDO FINAL DE HUMEDAD (EN %; DEBE SER POSITIVO)\r\n\r\n"
    "\r\n\r\n  LOS SIGUIENTES DATOS HAN SIDO INTRODUCIDOS:\r\n\r\n"
    "     TEMPERATURA LAMINADO LIBRE DE TENSIONES =  177.0 GRADOS\r\n"
    "     TEMPERATURA DE SERVICIO =   21.0 GRADOS\r\n"
    "     VARIACION DE TEMPERATURA = -156.0 GRADOS\r\n"
    "     VARIACION DEL CONTENIDO DE HUMEDAD = 0.50%\r\n" +
    std::string(kConfirmation) + std::string(kCriterionMenu);

// The dialogue part of a run's output: from the analysis menu on.
std::string dialogue_of(const RunResult& run) {
  // When the menu is not found, an empty string is returned instead of calling substr with npos,
  // which would throw. The caller's ASSERT_GE then fails with a readable message.
  size_t start = run.output.find(kAnalysisMenu);
  return start == std::string::npos ? std::string() : run.output.substr(start);
}

// A run that must get through the whole dialogue.
RunResult complete_run(const Session& session) {
  // Each run gets its own folder, whose path is passed to run_quarven. No file left by an earlier
  // case can be found at a file question.
  TempFolder folder;
  RunResult run = run_quarven(folder.path(), session.text());
  // EXPECT rather than ASSERT, so the run is still returned and the caller's own checks report as
  // well. A failure reports the run's error text alongside.
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(contains(run.output, kCriterionMenu)) << "the dialogue did not reach the end";
  return run;
}

// Only a prefix of the dialogue is compared. Whatever the program writes after the criterion menu
// is outside this check.
TEST(Dialogue, DefaultSessionWritesEveryBlockExactly) {
  RunResult run = complete_run(Session{});
  std::string dialogue = dialogue_of(run);
  // Guards the substr below: without enough text the comparison would be made against a shorter
  // string and give a less useful failure.
  ASSERT_GE(dialogue.size(), kDefaultDialogue.size());
  EXPECT_EQ(dialogue.substr(0, kDefaultDialogue.size()), kDefaultDialogue);
}

// --- The two menus ------------------------------------------------------

struct MenuCase {
  // Every line the menu will read, each ending in a newline, refused answers first and the
  // accepted one last.
  const char* answers;
  int refusals;           // error blocks written
  std::string_view next;  // what must follow the accepted answer
};

TEST(Dialogue, AnalysisMenuRefusesAndAcceptsAsTheReaderReadsIntegers) {
  // "0" and "3" are out of range, and "-1" and "X" give two refusals. "1.9" is taken as 1, shown
  // by the unit-load question that follows. Blank or all-space lines are skipped without an error
  // block.
  const MenuCase cases[] = {
      {"0\n1\n", 1, kMaterialFileQuestion},
      {"3\n1\n", 1, kMaterialFileQuestion},
      {"-1\nX\n1\n", 2, kMaterialFileQuestion},
      {"1.9\n", 0, kUnitLoadQuestion},            // cut toward zero: 1
      {"2 5\n", 0, kEnvelopeFirstQuestion},       // the rest of the line is dropped
      {"\n   \n2\n", 0, kEnvelopeFirstQuestion},  // empty lines are no answer
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.answers);
    Session session;
    session.analysis = c.answers;
    // Under analysis 2 the loads answers are read as the two resultant choices, so they are set to
    // 1 and 2, which are distinct and in range.
    if (c.next == kEnvelopeFirstQuestion) session.loads = "1\n2\n";
    RunResult run = complete_run(session);
    EXPECT_EQ(occurrences(run.output, kAnalysisMenuError), c.refusals);
    // Every refusal writes the whole menu again.
    EXPECT_EQ(occurrences(run.output, kAnalysisMenu), c.refusals + 1);
    // The error block followed by the menu can only be found when at least one answer was refused.
    if (c.refusals > 0) {
      EXPECT_TRUE(
          contains(run.output, std::string(kAnalysisMenuError) + std::string(kAnalysisMenu)));
    }
    EXPECT_TRUE(contains(run.output, c.next));
  }
}

TEST(Dialogue, CriterionMenuAcceptsOneToThreeOnly) {
  // The last case refuses 0 and 4 (out of range), "TSAI" (unreadable) and -3 (negative), giving 4
  // refusals before 3 is accepted. next is left empty because this test never reads it.
  const MenuCase cases[] = {
      {"1\n", 0, ""},
      {"2\n", 0, ""},
      {"3\n", 0, ""},
      {"0\n4\nTSAI\n-3\n3\n", 4, ""},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.answers);
    Session session;
    session.criterion = c.answers;
    RunResult run = complete_run(session);
    EXPECT_EQ(occurrences(run.output, kCriterionMenuError), c.refusals);
    EXPECT_EQ(occurrences(run.output, kCriterionMenu), c.refusals + 1);
  }
}

// --- Yes/no questions -----------------------------------------------------

TEST(Dialogue, YesNoTakesTheFirstCharacterOnly) {
  struct Case {
    // Answer lines given to the question about reading material properties from a file.
    const char* answers;  // at the materials file question
    int refusals;
    bool file_read;
  };
  // Only the first character decides, so "SI" is yes and "Nunca" is no. " S" is refused because
  // its first character is a blank. In "Y\n1\n\nN\n" the empty line counts as a third refusal,
  // unlike at the analysis menu, where empty lines are skipped.
  const Case cases[] = {
      {"s\n", 0, true},      {"SI\n", 0, true},    {"n\n", 0, false},         {"NO\n", 0, false},
      {"Nunca\n", 0, false}, {" S\nS\n", 1, true}, {"Y\n1\n\nN\n", 3, false},
  };
  // Written only on the yes route in these runs, because the fresh folder has no properties file.
  // Its presence is the test for whether yes was taken.
  constexpr std::string_view kMissingProperty = "NO EXISTE UN ARCHIVO QUE CONTENGA LAS PROPIEDADES";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    Session session;
    // The file is missing: a yes leads to the missing-file block, then typed entry.
    session.materials = std::string(c.answers) + session.materials.substr(2);
    RunResult run = complete_run(session);
    EXPECT_EQ(occurrences(run.output, kYesNoError), c.refusals);
    EXPECT_EQ(contains(run.output, kMissingProperty), c.file_read);
    // A refusal writes the question alone again.
    EXPECT_EQ(occurrences(run.output, kMaterialFileQuestion), c.refusals + 1);
    // Each refusal must be followed directly by the question, with no listing or other block in
    // between.
    EXPECT_EQ(
        occurrences(run.output, std::string(kYesNoError) + std::string(kMaterialFileQuestion)),
        c.refusals);
  }
}

TEST(Dialogue, RefusedConfirmationRepeatsTheListingOnlyForMaterialsAndStrengths) {
  Session session;
  // Each insert goes two characters before the end, just ahead of the final "S\n", so the bad
  // answer lands at that step's confirmation and the following S accepts it.
  session.materials.insert(session.materials.size() - 2, "X\n");
  session.strengths.insert(session.strengths.size() - 2, "?\n");
  session.laminate.insert(session.laminate.size() - 2, "?\n");
  session.loads.insert(session.loads.size() - 2, "?\n");
  session.environment.insert(session.environment.size() - 2, "?\n");
  RunResult run = complete_run(session);
  // Five refusals, one per confirmation, all with the shared S/N block.
  EXPECT_EQ(occurrences(run.output, kYesNoError), 5);

  constexpr std::string_view kMaterialListing = "\r\n   THE   1 PROPIEDADES";
  constexpr std::string_view kStrengthListing = "\r\n\r\n  TENSIONES DE ROTURA DE LA LAMINA";
  // Twice: the first listing and the one written again after the refusal.
  EXPECT_EQ(occurrences(run.output, kMaterialListing), 2);
  EXPECT_TRUE(contains(run.output, std::string(kYesNoError) + std::string(kMaterialListing)));
  EXPECT_EQ(occurrences(run.output, kStrengthListing), 2);
  EXPECT_TRUE(contains(run.output, std::string(kYesNoError) + std::string(kStrengthListing)));
  // Laminate, unit loads and temperatures: the question alone.
  EXPECT_EQ(occurrences(run.output, "SE HA INTRODUCIDO UN NUMERO TOTAL"), 1);
  EXPECT_EQ(occurrences(run.output, "LAS CARGAS UNITARIAS SIGUIENTES"), 1);
  EXPECT_EQ(occurrences(run.output, "LOS SIGUIENTES DATOS HAN SIDO"), 1);
  // Three: the laminate, load and temperature refusals are followed straight by the confirmation.
  // The materials and strengths refusals are followed by their listings instead, so they are not
  // counted here.
  EXPECT_EQ(occurrences(run.output, std::string(kYesNoError) + std::string(kConfirmation)), 3);
}

TEST(Dialogue, NoAtEachConfirmationGoesBackToItsOwnStart) {
  Session session;
  // Materials: the number of materials is asked again, not the file question.
  session.materials.replace(session.materials.size() - 2, 2, "N\n");
  session.materials += "2\n1 2 0.3 4\n5 6\n7 8\n0.5\n3 4 0.1 5\n6 7\n8 9\n0.25\nS\n";
  // Strengths: every material again from material 1.
  session.strengths = "N\n1 2 3 4 5\n6 7 8 9 10\nN\n11 12 13 14 15\n16 17 18 19 20\nS\n";
  // Laminate: the symmetry question, not the file question.
  session.laminate = "N\nN\n1\n1 0\nN\ns\n1\n2 45\nS\n";
  // Unit loads and temperatures: their own question again.
  session.loads = "1 0 0 0 0 0\nN\n0 2 0 0 0 0\nS\n";
  // The first set, 100, 20 and 1, is refused. The accepted 177 and 21 give 21 − 177 = −156.
  session.environment = "100\n20\n1\nN\n177\n21\n0.5\nS\n";
  RunResult run = complete_run(session);
  EXPECT_EQ(occurrences(run.output, kMaterialFileQuestion), 1);
  EXPECT_EQ(occurrences(run.output, kMaterialCountQuestion), 2);
  EXPECT_EQ(occurrences(run.output, kStrengthFileQuestion), 1);
  EXPECT_EQ(occurrences(run.output, kLaminateFileQuestion), 1);
  EXPECT_EQ(occurrences(run.output, kSymmetryQuestion), 2);
  EXPECT_EQ(occurrences(run.output, kUnitLoadQuestion), 2);
  EXPECT_EQ(occurrences(run.output, kStressFreeQuestion), 2);
  EXPECT_TRUE(
      contains(run.output,
               "  1 0.110000E+02  0.120000E+02  0.130000E+02  0.140000E+02  0.150000E+02\r\n"
               "  2 0.160000E+02  0.170000E+02  0.180000E+02  0.190000E+02  0.200000E+02\r\n"));
  // The mirrored one-ply half: two equal plies of material 2 at 45 degrees.
  EXPECT_TRUE(contains(run.output,
                       "    1          2          0.250000            45.00\r\n"
                       "    2          2          0.250000            45.00\r\n"
                       "\r\n   ESPESOR TOTAL DEL LAMINADO =  0.500000\r\n"));
  // Nyy = 2 from the second load answer, which shows the refused first set was replaced.
  EXPECT_TRUE(contains(run.output, " 0.000E+00  0.200E+01  0.000E+00"));
  EXPECT_TRUE(contains(run.output, "VARIACION DE TEMPERATURA = -156.0 GRADOS"));
}

// --- Materials ------------------------------------------------------------

TEST(Dialogue, NumberOfMaterialsMustLieInOneToFive) {
  // Limit block for a count above 5. It is followed directly by the count question.
  constexpr std::string_view kTooMany =
      "\r\n   ***LO SIENTO!***\r\n\r\n"
      " EL NUMERO DE MATERIALES DIFERENTES SE ENCUENTRA LIMITADO A 5\r\n\r\n";
  constexpr std::string_view kTooFew =
      "\r\n   ***LO SIENTO!***\r\n\r\n"
      " EL NUMERO DE MATERIALES DIFERENTES DEBE SER AL MENOS 1\r\n\r\n";
  Session session;
  std::string five;
  // Each material takes four answer lines: E11, E22, NU12 and G12; the two thermal coefficients;
  // the two moisture coefficients; and the thickness.
  for (int i = 0; i < 5; ++i) five += "1 2 0.3 4\n5 6\n7 8\n0.1\n";
  // 6 is too many, and 0 and -1 are each too few. 5 is accepted after three refusals, so the count
  // question is written 4 times.
  session.materials = "N\n6\n0\n-1\n5\n" + five + "S\n";
  session.strengths = "N\n";
  for (int i = 0; i < 5; ++i) session.strengths += "1 1 1 1 1\n";
  session.strengths += "S\n";
  // A single ply of material 5, which shows that the highest material number can be used once five
  // are defined.
  session.laminate = "N\nN\n1\n5 0\nS\n";
  RunResult run = complete_run(session);
  EXPECT_TRUE(contains(run.output, std::string(kTooMany) + std::string(kMaterialCountQuestion)));
  EXPECT_EQ(occurrences(run.output, std::string(kTooFew) + std::string(kMaterialCountQuestion)), 2);
  EXPECT_EQ(occurrences(run.output, kMaterialCountQuestion), 4);
  EXPECT_TRUE(contains(run.output, "\r\n   THE   5 PROPIEDADES"));
  EXPECT_TRUE(contains(run.output, "\r\n PARA EL MATERIAL NUMERO   5:\r\n"));
}

TEST(Dialogue, NegativeExpansionSignStandsAgainstThePreviousField) {
  Session session;
  session.materials = "N\n1\n181000 10300 0.28 7170\n-0.3E-6 22.5E-6\n0 0.006\n0.125\nS\n";
  RunResult run = complete_run(session);
  // The minus sign takes the blank that otherwise leads the field. Compare "  1  0.200E-07" in the
  // default listing with "  1 -0.300E-06" here, where the value meets the material number with one
  // space.
  EXPECT_TRUE(contains(run.output, "  1 -0.300E-06 0.225E-04 0.000E+00 0.600E-02  0.125000\r\n"));
}

// --- Strengths ------------------------------------------------------------

TEST(Dialogue, StrengthsMustAllBePositiveNumbers) {
  const char* refused[] = {
      "1500 -1200 40 200 70\n",  // compression typed with its sign
      "1500 1200 0 200 70\n",      "1500 1200 40 -0 70\n", "1500 1200 40 200 X\n",
      "1500 1200 40 200 /\n",  // the fifth keeps its value, still zero
      "1500 1200 40\n200 1.2.3\n",
  };
  for (const char* answer : refused) {
    SCOPED_TRACE(answer);
    Session session;
    // "N" answers the file question, then the refused row, then a valid row, then "S" at the
    // confirmation.
    session.strengths = std::string("N\n") + answer + "1500 1500 40 246 68\nS\n";
    RunResult run = complete_run(session);
    EXPECT_EQ(
        occurrences(run.output, std::string(kStrengthError) + std::string(kStrengthQuestion1)), 1);
  }
}

TEST(Dialogue, StrengthAnswerEndedBySlashKeepsTheEarlierValues) {
  Session session;
  // The second entry, after N at the confirmation, ends at "/" after two values. The last three
  // keep 40, 246 and 68 from the first entry instead of being reset, and no error block is written
  // because all five stay positive.
  session.strengths = "N\n1500 1500 40 246 68\nN\n1600 1400 /\nS\n";
  RunResult run = complete_run(session);
  EXPECT_TRUE(contains(
      run.output, "  1 0.160000E+04  0.140000E+04  0.400000E+02  0.246000E+03  0.680000E+02\r\n"));
  EXPECT_EQ(occurrences(run.output, kStrengthError), 0);
}

// --- Laminate -------------------------------------------------------------

std::string plies(int count, const char* ply_line) {
  // Repeats one ply answer line count times, e.g. plies(2, "1 45\n") gives "1 45\n1 45\n".
  std::string lines;
  for (int k = 0; k < count; ++k) lines += ply_line;
  return lines;
}

TEST(Dialogue, PlyCountsAreLimitedToSixtyAndHalvesToThirty) {
  Session session;
  // Full laminate: 61 is too many, then 0, -1 and X are refused, and 60 plies at 45 are accepted,
  // followed by N at the confirmation. Symmetric half: 31 is too many, then 0, -4 and ? are
  // refused, and 30 plies at -45 are accepted. The N leads back to the symmetry question, not the
  // file question.
  session.laminate = "N\nN\n61\n0\n-1\nX\n60\n" + plies(60, "1 45\n") + "N\nS\n31\n0\n-4\n?\n30\n" +
                     plies(30, "1 -45\n") + "S\n";
  RunResult run = complete_run(session);
  EXPECT_EQ(occurrences(run.output, std::string(kTooManyPlies) + std::string(kPlyCountQuestion)),
            1);
  EXPECT_EQ(occurrences(run.output, std::string(kPlyCountError) + std::string(kPlyCountQuestion)),
            3);
  EXPECT_EQ(
      occurrences(run.output, std::string(kTooManyHalfPlies) + std::string(kHalfCountQuestion)), 1);
  EXPECT_EQ(occurrences(run.output, std::string(kHalfCountError) + std::string(kHalfCountQuestion)),
            3);
  // Both laminates have 60 plies, so the total line is written twice. The count is right-aligned
  // in three columns.
  EXPECT_EQ(occurrences(run.output, "SE HA INTRODUCIDO UN NUMERO TOTAL DE LAMINAS DE: 60\r\n"), 2);
  EXPECT_TRUE(contains(run.output, std::string(kPlyQuestionStart) + " 60\r\n"));
  EXPECT_TRUE(contains(run.output, std::string(kPlyQuestionStart) + " 30\r\n"));
  EXPECT_FALSE(contains(run.output, std::string(kPlyQuestionStart) + " 61\r\n"));
  // The last ply mirrors the first half's first ply at -45. The total is 60 × 0.125 = 7.5.
  EXPECT_TRUE(contains(run.output,
                       "   60          1          0.125000           -45.00\r\n"
                       "\r\n   ESPESOR TOTAL DEL LAMINADO =  7.500000\r\n"));
}

TEST(Dialogue, SymmetricHalfIsMirroredInReverseOrder) {
  Session session;
  // Half of three plies, 0, 45 and 90. The listing must read 0, 45, 90, 90, 45, 0, with the middle
  // ply doubled, and a total of 6 × 0.125 = 0.75.
  session.laminate = "N\nS\n3\n1 0\n1 45\n1 90\nS\n";
  RunResult run = complete_run(session);
  EXPECT_TRUE(contains(run.output,
                       "SE HA INTRODUCIDO UN NUMERO TOTAL DE LAMINAS DE:  6\r\n\r\n"
                       "  LAM NO      MAT NO       ESPESOR     ANGULO FIBRAS\r\n"
                       "    1          1          0.125000             0.00\r\n"
                       "    2          1          0.125000            45.00\r\n"
                       "    3          1          0.125000            90.00\r\n"
                       "    4          1          0.125000            90.00\r\n"
                       "    5          1          0.125000            45.00\r\n"
                       "    6          1          0.125000             0.00\r\n"
                       "\r\n   ESPESOR TOTAL DEL LAMINADO =  0.750000\r\n"));
}

TEST(Dialogue, PlyMaterialOutsideTheDefinedOnesIsAskedAgain) {
  struct Case {
    const char* typed;
    const char* named;  // the error block's line with the typed number
  };
  // The typed number is written in a two-column field after the colon, so -1 meets it with no
  // space.
  const Case cases[] = {
      {"3 0\n", " HA INTRODUCIDO COMO NUMERO DE MATERIAL: 3,\r\n"},
      {"0 0\n", " HA INTRODUCIDO COMO NUMERO DE MATERIAL: 0,\r\n"},
      {"-1 0\n", " HA INTRODUCIDO COMO NUMERO DE MATERIAL:-1,\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Session session;
    session.materials = "N\n2\n1 2 0.3 4\n5 6\n7 8\n0.5\n3 4 0.1 5\n6 7\n8 9\n0.25\nS\n";
    session.strengths = "N\n1 1 1 1 1\n2 2 2 2 2\nS\n";
    // The bad material is typed at ply 2. After the block, ply 2 is asked again and "2 -45" is
    // accepted.
    session.laminate = std::string("N\nN\n2\n1 30\n") + c.typed + "2 -45\nS\n";
    RunResult run = complete_run(session);
    std::string block = std::string("\r\n\r\n     ****ERROR!*****\r\n\r\n") + c.named +
                        " CUANDO, SOLAMENTE, 2 MATERIALES HAN SIDO DEFINIDOS\r\n\r\n\r\n";
    // The block is followed by the question for the same ply, not by a restart of the laminate.
    EXPECT_TRUE(contains(run.output, block + std::string(kPlyQuestionStart) + "  2\r\n"));
    // Material 1 has thickness 0.5 and material 2 has 0.25. The listing shows each ply with its
    // own material's thickness.
    EXPECT_TRUE(contains(run.output,
                         "    1          1          0.500000            30.00\r\n"
                         "    2          2          0.250000           -45.00\r\n"));
  }
}

// --- Loads and environment ---------------------------------------------------

TEST(Dialogue, UnitLoadsRefusedWhenNotNumbersOrAllZero) {
  struct Case {
    const char* answer;
    std::string_view block;
  };
  const Case cases[] = {
      {"0 0 0 0 0 0\n", kUnitLoadZeroError},
      {"-0 0 0 0 0 0\n", kUnitLoadZeroError},
      {"6*0\n", kUnitLoadZeroError},
      {"/\n", kUnitLoadZeroError},
      {"1 0 0 N 0 0\n", kUnitLoadReadError},
      {"1,0,0,0,0,1e99\n", kUnitLoadReadError},  // beyond single precision
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Session session;
    session.loads = std::string(c.answer) + "1 0 0 0 0 0\nS\n";
    RunResult run = complete_run(session);
    EXPECT_EQ(occurrences(run.output, std::string(c.block) + std::string(kUnitLoadQuestion)), 1);
    // Twice: once at the start and once after the refusal.
    EXPECT_EQ(occurrences(run.output, kUnitLoadQuestion), 2);
  }
}

TEST(Dialogue, UnitLoadsMayStandOnSeveralLines) {
  // A blank line inside the answer is skipped, one value per line is accepted, and a seventh value
  // after the sixth is dropped. All three give the same echo.
  const char* answers[] = {"1 -2 3\n\n4 5 6\n", "1\n-2\n3\n4\n5\n6\n", "1,-2,3,4,5,6 7\n"};
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    Session session;
    session.loads = std::string(answer) + "S\n";
    RunResult run = complete_run(session);
    EXPECT_TRUE(contains(run.output, std::string(kUnitLoadEchoHeading) +
                                         " 0.100E+01 -0.200E+01  0.300E+01  0.400E+01  0.500E+01  "
                                         "0.600E+01\r\n"));
  }
}

TEST(Dialogue, EnvelopeResultantsRefusedInTheirOwnOrder) {
  struct Case {
    const char* answers;
    std::string expected;  // a block and the question that follows it
  };
  const Case cases[] = {
      // Equal resultants: the whole introduction and the first question again.
      {"1\n1\n1\n2\n", std::string(kEnvelopeSameError) + std::string(kEnvelopeFirstQuestion)},
      // Out of range second: the second question alone again.
      {"1\n7\n2\n", std::string(kEnvelopeRangeError) + std::string(kEnvelopeSecondQuestion)},
      {"0\n1\n2\n", std::string(kEnvelopeRangeError) + std::string(kEnvelopeFirstQuestion)},
      {"Nxx\n1\n2\n", std::string(kEnvelopeReadError) + std::string(kEnvelopeFirstQuestion)},
      {"6\nMxy\n1\n", std::string(kEnvelopeReadError) + std::string(kEnvelopeSecondQuestion)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    Session session;
    session.analysis = "2\n";
    session.loads = c.answers;
    RunResult run = complete_run(session);
    EXPECT_EQ(occurrences(run.output, c.expected), 1);
    // Each envelope error block contains this text, so exactly one error block was written in the
    // whole run.
    EXPECT_EQ(occurrences(run.output, "***ERROR!"), 1);
    // No echo and no confirmation: the temperatures come next.
    EXPECT_TRUE(contains(run.output,
                         std::string(kEnvelopeSecondQuestion) + std::string(kStressFreeQuestion)));
    // The envelope route has no echo of loads and no confirmation, unlike the unit-load route.
    EXPECT_FALSE(contains(run.output, "LAS CARGAS UNITARIAS SIGUIENTES"));
  }
}

TEST(Dialogue, TemperatureAndMoistureEchoes) {
  struct Case {
    const char* answers;
    const char* echo;
  };
  const Case cases[] = {
      {"177\n21\n0.5\n",
       "     TEMPERATURA LAMINADO LIBRE DE TENSIONES =  177.0 GRADOS\r\n"
       "     TEMPERATURA DE SERVICIO =   21.0 GRADOS\r\n"
       "     VARIACION DE TEMPERATURA = -156.0 GRADOS\r\n"
       "     VARIACION DEL CONTENIDO DE HUMEDAD = 0.50%\r\n"},
      {"20\n-30.25\n10\n",
       "     TEMPERATURA LAMINADO LIBRE DE TENSIONES =   20.0 GRADOS\r\n"
       "     TEMPERATURA DE SERVICIO =  -30.2 GRADOS\r\n"
       "     VARIACION DE TEMPERATURA =  -50.2 GRADOS\r\n"
       "     VARIACION DEL CONTENIDO DE HUMEDAD = ****%\r\n"},
      {"1e5\n0\n-0.25\n",
       "     TEMPERATURA LAMINADO LIBRE DE TENSIONES = ****** GRADOS\r\n"
       "     TEMPERATURA DE SERVICIO =    0.0 GRADOS\r\n"
       "     VARIACION DE TEMPERATURA = ****** GRADOS\r\n"
       "     VARIACION DEL CONTENIDO DE HUMEDAD = -.25%\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    Session session;
    session.environment = std::string(c.answers) + "S\n";
    RunResult run = complete_run(session);
    EXPECT_TRUE(contains(run.output, c.echo));
  }
}

// --- End of the console input ------------------------------------------------

TEST(Dialogue, EndOfInputAtAnyQuestionEndsTheRunAtOnce) {
  Session s;
  struct Case {
    const char* where;
    std::string input;
    std::string_view last_block;  // the question's own error block, when it has one
  };
  // Each input stops in the middle of one question. Where that question has its own error block,
  // end of input writes the block once and the output ends with it. The analysis-menu case gives a
  // single blank line, which is skipped before the input runs out.
  const Case cases[] = {
      {"analysis menu", "\n", kAnalysisMenuError},
      {"yes/no", s.analysis, ""},
      {"number of materials", s.analysis + "N\n", ""},
      {"material values", s.analysis + "N\n1\n181000 10300\n", ""},
      {"materials confirmation", s.analysis + s.materials.substr(0, s.materials.size() - 2), ""},
      {"strengths", s.analysis + s.materials + "N\n1500 1500\n", kStrengthError},
      {"ply count", s.analysis + s.materials + s.strengths + "N\nN\n", kPlyCountError},
      {"half count", s.analysis + s.materials + s.strengths + "N\nS\n", kHalfCountError},
      {"ply", s.analysis + s.materials + s.strengths + "N\nN\n2\n1 0\n", ""},
      {"unit loads", s.analysis + s.materials + s.strengths + s.laminate + "1 0 0\n",
       kUnitLoadReadError},
      {"envelope first", "2\n" + s.materials + s.strengths + s.laminate, kEnvelopeReadError},
      {"envelope second", "2\n" + s.materials + s.strengths + s.laminate + "1\n",
       kEnvelopeReadError},
      {"temperatures", s.analysis + s.materials + s.strengths + s.laminate + s.loads + "177\n21\n",
       ""},
      {"criterion menu",
       s.analysis + s.materials + s.strengths + s.laminate + s.loads + s.environment,
       kCriterionMenuError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    TempFolder folder;
    // Each case gets its own folder, and kPromptEnd is passed to run_quarven, unlike in
    // complete_run.
    RunResult run = run_quarven(folder.path(), c.input, kPromptEnd);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 1);
    // Exactly one newline, so the run ends with a single line of error text.
    EXPECT_EQ(occurrences(run.errors, "\n"), 1);
    EXPECT_TRUE(contains(run.errors, "FIN DE LOS DATOS")) << run.errors;
    EXPECT_TRUE(contains(run.errors, "CONSOLA")) << run.errors;
    if (!c.last_block.empty()) {
      // The block is written once, and nothing follows it.
      EXPECT_EQ(occurrences(run.output, c.last_block), 1);
      EXPECT_TRUE(run.output.ends_with(c.last_block));
    }
  }
}

TEST(Dialogue, BadValueAtAReadThatCannotRefuseEndsTheRun) {
  Session s;
  const std::string inputs[] = {
      s.analysis + "N\nUNO\n",
      s.analysis + "N\n99999999999\n",
      s.analysis + "N\n1\n181000 10300 0.28 X\n",
      s.analysis + s.materials + s.strengths + "N\nN\n1\nuno 0\n",
      s.analysis + s.materials + s.strengths + s.laminate + s.loads + "177\nveintiuno\n",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    TempFolder folder;
    // The default environment and criterion answers follow the bad value, so input is still left
    // after it. The run stops because of the value, not because the input ran out.
    RunResult run = run_quarven(folder.path(), input + s.environment + s.criterion, kPromptEnd);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(occurrences(run.errors, "\n"), 1);
    EXPECT_TRUE(contains(run.errors, "CONSOLA")) << run.errors;
    // The criterion menu must be absent, showing the run ended before the end of the dialogue.
    EXPECT_FALSE(contains(run.output, kCriterionMenu));
  }
}

}  // namespace
}  // namespace quarven::e2e
