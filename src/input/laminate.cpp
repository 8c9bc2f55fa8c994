// The stacking sequence: typed (a symmetric laminate as its first half,
// completed by mirroring) or read from "LAMINATE", listed, confirmed and
// written back to "LAMINATE" with every ply.
#include <sstream>
#include <string_view>

#include "analysis/problem_input.h"
#include "input/answers.h"
#include "input/data_contents.h"
#include "input/data_file.h"
#include "input/stages.h"
#include "records/record_writer.h"

namespace quarven {
namespace {

// Read when the user chooses the file, and rewritten after every confirmation, whichever way the
// plies came in.
constexpr const char* kLaminateFile = "LAMINATE";
// The largest typed half, so that a mirrored laminate of 2 * half plies never exceeds
// CONSOLE_MAX_PLIES.
constexpr int kMaxHalfPlies = CONSOLE_MAX_PLIES / 2;

constexpr RecordFormat kFileQuestion{
    R"f(/, "   SE LEERA DESDE UN ARCHIVO LA DESCRIPCION DEL LAMINADO? (S/N)", /)f"};
constexpr RecordFormat kMissingFile{
    R"f(/, /, "           ***LO SIENTO!!***", /, /,
       "   NO EXISTE UN ARCHIVO QUE CONTENGA LA DESCRIPSION DEL LAMINADO", /,
       "   DEBE INTRODUCIR LA DESCRIPCION DEL LAMINADO DESDE EL TECLADO", /,
       "   (SE CREARA UN ARCHIVO PARA SU USO POSTERIOR)", /)f"};
constexpr RecordFormat kIncompatibleFile{
    R"f(/, /, "          ** LO SIENTO!!***", /, /,
       "  EL ARCHIVO EXISTENTE DE DESCRIPCION DEL LAMINADO ES INCOMPATIBLE CON EL", /,
       "  PRESENTE ANALISIS. DEBE INTRODUCIR LA DESCRIPCION DEL LAMINADO DESDE EL TECLADO", /,
       /)f"};
constexpr RecordFormat kSymmetryQuestion{R"f(/, "   ES SIMETRICO EL LAMINADO? (S/N)", /)f"};

constexpr RecordFormat kPlyCountQuestion{R"f(/, "   INTRODUZCA EL NUMERO TOTAL DE LAMINAS")f"};
constexpr RecordFormat kPlyCountError{
    R"f(/, /, "          ****ERROR!****", /, /,
       " POR FAVOR, INTRODUZCA UN NUMERO TOTAL DE LAMINAS", /,
       " (DEBE SER UN NUMERO POSITIVO INFERIOR A 61)", /)f"};
constexpr RecordFormat kTooManyPlies{
    R"f(/, /, "           ***LO SIENTO!!***", /, /,
       "   EL NUMERO MAXIMO DE LAMINAS QUE ACEPTA ESTE PROGRAMA ES DE 60.", /,
       "   POR FAVOR, INTRODUZCA UN NUMERO DE LAMINAS MAS BAJO.", /)f"};

constexpr RecordFormat kHalfCountQuestion{
    R"f(/, "   INTRODUZCA EL NUMERO DE LAMINAS SIMETRICAS")f"};
constexpr RecordFormat kHalfCountError{
    R"f(/, /, "          ****ERROR!****", /, /,
       " POR FAVOR, INTRODUZCA EL NUMERO DE LAMINAS SIMETRICAS", /,
       " (DEBE SER UN NUMERO POSITIVO INFERIOR A 31)", /)f"};
constexpr RecordFormat kTooManyHalfPlies{
    R"f(/, /, "                  ***LO SIENTO!!***", /, /,
       "   ESTE PROGRAMA CONSIDERA UN NUMERO MAXIMO DE LAMINAS DE 60.", /,
       "   POR TANTO, EL NUMERO MAXIMO DE LAMINAS SIMETRICAS ES DE 30.", /,
       "   POR FAVOR, INTRODUZCA UN NUMERO MAS BAJO DE LAMINAS SIMETRICAS.", /)f"};

constexpr RecordFormat kPlyQuestion{
    R"f(/, "   INTRODUZCA EL NUMERO DE MATERIAL Y EL ANGULO DE ORIENTACION DE LAS FIBRAS (EN GRADOS) PARA LA LAMINA ", I3)f"};
// Takes the refused material number and material_count.
constexpr RecordFormat kMaterialError{
    R"f(/, /, "     ****ERROR!*****", /, /,
       " HA INTRODUCIDO COMO NUMERO DE MATERIAL:", I2, ",", /,
       " CUANDO, SOLAMENTE, ", I1, " MATERIALES HAN SIDO DEFINIDOS", /, /)f"};

constexpr RecordFormat kListingHeading{
    R"f(/, "   SE HA INTRODUCIDO UN NUMERO TOTAL DE LAMINAS DE:", I3, /, /,
       "  LAM NO      MAT NO       ESPESOR     ANGULO FIBRAS")f"};
// One row per ply: the ply number, the material number, that material's thickness, and the angle
// in degrees.
constexpr RecordFormat kListingRow{"I5, 6X, I5, 10X, F8.6, 10X, F7.2"};
constexpr RecordFormat kTotalThickness{R"f(/, "   ESPESOR TOTAL DEL LAMINADO = ", F9.6)f"};

// Materials are numbered from 1. A number of 0 or below, or one above material_count, is refused.
bool is_known_material(const LaminateProblem& p, int material) {
  return material >= 1 && material <= p.material_count;
}

// Each typed ply gets its radian angle here, before the symmetric half is mirrored, so the
// mirrored copies carry it too.
void convert_angle(Ply& ply) {
  ply.angle_rad = ply_angle_radians(ply.angle_deg);
}

// A ply count outside 1..60 or a ply of a material that this run does not
// define makes the file unusable for this analysis; a value it cannot give
// ends the run.
ContentRead read_laminate_file(LaminateProblem& p) {
  DataFileReader file(kLaminateFile);
  return read_laminate_content(file.source(), p, OnBadValue::stop_the_run);
}

// Asks for ply k until its material is known. Both values are asked again after a refusal. Only
// the material is checked, never the angle.
void type_ply(LaminateProblem& p, Console& console, int k) {
  Ply& ply = p.plies(k);
  while (true) {
    write_record(console.output, kPlyQuestion, {k});
    read_free_form_or_stop(console.input, {ply.material, ply.angle_deg});
    if (is_known_material(p, ply.material)) break;
    write_record(console.output, kMaterialError, {ply.material, p.material_count});
  }
  convert_angle(ply);
}

// A count of plies typed until it lies in 1..limit.
void ask_count(Console& console, const RecordFormat& question, const RecordFormat& error_block,
               const RecordFormat& too_many, int limit, int& count) {
  while (true) {
    write_record(console.output, question);
    // An unreadable answer is refused by read_or_refuse and asked again without the range
    // messages. A count below 1 shows the error block, and one above limit shows the too-many
    // block. For example, with the half-count blocks, typing 0 shows kHalfCountError.
    if (!read_or_refuse(console, error_block, {count})) continue;
    if (count < 1) {
      write_record(console.output, error_block);
    } else if (count > limit) {
      write_record(console.output, too_many);
    } else {
      return;
    }
  }
}

void type_every_ply(LaminateProblem& p, Console& console) {
  ask_count(console, kPlyCountQuestion, kPlyCountError, kTooManyPlies, CONSOLE_MAX_PLIES,
            p.ply_count);
  for (int k = 1; k <= p.ply_count; ++k) type_ply(p, console, k);
}

// The typed half is plies 1..n; plies n+1..2n repeat it in reverse order.
// `half` keeps the count typed last, for an answer that leaves it unfilled.
void type_symmetric_half(LaminateProblem& p, Console& console, int& half) {
  ask_count(console, kHalfCountQuestion, kHalfCountError, kTooManyHalfPlies, kMaxHalfPlies, half);
  for (int k = 1; k <= half; ++k) type_ply(p, console, k);
  // For half = 3 this copies ply 3 to ply 4, ply 2 to ply 5 and ply 1 to ply 6, so the stack reads
  // 1 2 3 3 2 1. Whole plies are copied, radians included.
  for (int i = 1; i <= half; ++i) p.plies(half + i) = p.plies(half + 1 - i);
  p.ply_count = 2 * half;
}

void type_laminate(LaminateProblem& p, Console& console, int& half) {
  // The answer itself is kept in symmetric (the tests see 'S'); only whether it means yes picks
  // the path.
  p.symmetric = ask_yes_no(console, kSymmetryQuestion);
  if (is_yes(p.symmetric)) {
    type_symmetric_half(p, console, half);
  } else {
    type_every_ply(p, console);
  }
}

// Recomputed on every pass of read_laminate, because a retyped or file-read laminate changes the
// sum.
void sum_thickness(LaminateProblem& p) {
  p.total_thickness = laminate_thickness(p);
}

// Looks up each ply's material thickness, so every ply's material must lie in 1..material_count.
// Typed plies are checked by type_ply, and the file reader refuses unknown materials.
void write_laminate_listing(const LaminateProblem& p, std::ostream& out) {
  write_record(out, kListingHeading, {p.ply_count});
  for (int k = 1; k <= p.ply_count; ++k) {
    const Ply& ply = p.plies(k);
    write_record(out, kListingRow,
                 {k, ply.material, p.materials(ply.material).thickness, ply.angle_deg});
  }
  write_record(out, kTotalThickness, {p.total_thickness});
}

void write_laminate_file(const LaminateProblem& p) {
  replace_data_file(kLaminateFile, laminate_content(p));
}

}  // namespace

void read_laminate(LaminateProblem& p, Console& console) {
  int half = 0;
  // typed means the plies must come from the keyboard. Either the user declined the file, or
  // explain_unused_file found it missing or incompatible and wrote the matching message.
  bool typed = !is_yes(ask_yes_no(console, kFileQuestion));
  if (!typed) {
    typed =
        explain_unused_file(read_laminate_file(p), console.output, kMissingFile, kIncompatibleFile);
  }
  while (true) {
    if (typed) type_laminate(p, console, half);
    // Summed before every listing, since the listing's last record shows the total.
    sum_thickness(p);
    write_laminate_listing(p, console.output);
    if (is_yes(ask_yes_no(console, kConfirmationQuestion))) break;
    // After a rejection the laminate is always typed again, never reread from the file.
    typed = true;
  }
  // Reached only after confirmation, so the file always holds a confirmed laminate.
  write_laminate_file(p);
}

}  // namespace quarven
