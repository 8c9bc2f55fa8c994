// Failure strengths: typed or read from a "FSTRS.DAT" written for the same
// number of materials, listed, confirmed and written back to "FSTRS.DAT".
#include "input/answers.h"
#include "input/data_file.h"
#include "input/stages.h"
#include "records/record_writer.h"

namespace quarven {
namespace {

// Read when chosen, and rewritten after every confirmation.
constexpr const char* kStrengthFile = "FSTRS.DAT";

constexpr RecordFormat kFileQuestion{
    R"f(/, "   SE LEERAN DE UN ARCHIVO LAS RESISTENCIAS DE ROTURA? (S/N)", /)f"};
constexpr RecordFormat kMissingFile{
    R"f(/, /, "           ***LO SIENTO!!***", /, /,
       "   NO EXISTE UN ARCHIVO QUE CONTENGA LAS RESISTENCIAS A ROTURA", /,
       "   DEBE INTRODUCIR LAS RESISTENCIAS DE ROTURA A TRAVES DEL TECLADO", /,
       "   (SE CREARA UN ARCHIVO PARA SU USO POSTERIOR)", /)f"};
constexpr RecordFormat kIncompatibleFile{
    R"f(/, /, "          ** LO SIENTO!!***", /, /,
       "  EL ARCHIVO EXISTENTE DE RESISTENCIAS A ROTURA ES INCOMPATIBLE CON EL RESENTE", /,
       "  ANALISIS. DEBE INTRODUCIR LAS RESISTENCIAS DE ROTURA A TRAVES DEL TECLADO", /, /)f"};
// Takes the material number i.
constexpr RecordFormat kStrengthQuestion{
    R"f(/, "   INTRODUZCA LAS RESISTENCIAS DE ROTURA PARA EL MATERIAL NUMERO", I2, /,
       "   (SIG11(+), SIG11(-),SIG22(+),SIG22(-),SIG12)", /)f"};
// Used both when the five values cannot be read and when any of them is not above zero.
constexpr RecordFormat kStrengthError{
    R"f(/, /, " ****ERROR!****", /,
       "  LAS RESISTENCIAS DE ROTURA, TANTO A TRACCION COMO A COMPRESION", /,
       "  DEBEN INTRODUCIRSE COMO CANTIDADES POSITIVAS", /,
       "  (INTRODUZCA EL VALOR ABSOLUTO DE LAS RESISTENCIAS DE ROTURA)", /)f"};
constexpr RecordFormat kListingHeading{
    R"f(/, /, "  TENSIONES DE ROTURA DE LA LAMINA PARA LOS ", I2, " MATERIALES:", /, /,
       " MATL   SIG11+        SIG11-        SIG22+        SIG22-       SIG12")f"};
// The material number, then its five strengths in the order they are asked.
constexpr RecordFormat kListingRow{"I3, 1X, 5(E12.6, 2X)"};

// The file is taken only when its count equals the present number of
// materials; a value it cannot give ends the run.
ContentRead read_strength_file(LaminateProblem& p) {
  DataFileReader file(kStrengthFile);
  return read_strengths_content(file.source(), p, OnBadValue::stop_the_run);
}

// Zero is refused as well as negative values. For example, 0 for sig12_shear returns false.
bool all_positive(const MaterialStrength& s) {
  // Written as "not above zero" so that no value can slip through unordered.
  for (float value : {s.sig11_tension, s.sig11_compression, s.sig22_tension, s.sig22_compression,
                      s.sig12_shear}) {
    if (!(value > 0)) return false;
  }
  return true;
}

// Loops over material_count, so read_materials must already have run. Each material is asked until
// its five values are readable and all above zero.
void type_strengths(LaminateProblem& p, Console& console) {
  for (int i = 1; i <= p.material_count; ++i) {
    MaterialStrength& s = p.strengths(i);
    while (true) {
      write_record(console.output, kStrengthQuestion, {i});
      // A refusal asks the same material again, and earlier materials are kept.
      if (!read_or_refuse(console, kStrengthError,
                          {s.sig11_tension, s.sig11_compression, s.sig22_tension,
                           s.sig22_compression, s.sig12_shear})) {
        continue;
      }
      if (all_positive(s)) break;
      write_record(console.output, kStrengthError);
    }
  }
}

void write_strengths_listing(const LaminateProblem& p, std::ostream& out) {
  // The heading takes the material count, and each row takes the material number and its five
  // strengths.
  write_record(out, kListingHeading, {p.material_count});
  for (int i = 1; i <= p.material_count; ++i) {
    const MaterialStrength& s = p.strengths(i);
    write_record(out, kListingRow,
                 {i, s.sig11_tension, s.sig11_compression, s.sig22_tension, s.sig22_compression,
                  s.sig12_shear});
  }
}

void write_strength_file(const LaminateProblem& p) {
  replace_data_file(kStrengthFile, strengths_content(p));
}

}  // namespace

void read_strengths(LaminateProblem& p, Console& console) {
  bool typed = !is_yes(ask_yes_no(console, kFileQuestion));
  if (!typed) {
    // explain_unused_file returns true when the file could not be used, after writing the missing
    // or incompatible message. That sends this stage to the keyboard.
    typed =
        explain_unused_file(read_strength_file(p), console.output, kMissingFile, kIncompatibleFile);
  }
  while (true) {
    if (typed) type_strengths(p, console);
    write_strengths_listing(p, console.output);
    if (is_yes(ask_yes_no(console, kConfirmationQuestion, p, write_strengths_listing))) break;
    // After a rejection, every material's strengths are typed again.
    typed = true;
  }
  // Reached only after confirmation, so the file holds a confirmed set for material_count
  // materials.
  write_strength_file(p);
}

}  // namespace quarven
