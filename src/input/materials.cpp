// Material properties: typed or read from "PROPERTY", listed, confirmed and
// written back to "PROPERTY".
#include "input/answers.h"
#include "input/data_file.h"
#include "input/stages.h"
#include "records/record_writer.h"
#include "reports/materials_table.h"

namespace quarven {
namespace {

// Read when chosen, and rewritten after every confirmation.
constexpr const char* kPropertyFile = "PROPERTY";

constexpr RecordFormat kFileQuestion{
    R"f(/, "   SE LEERAN DE UN ARCHIVO LAS PROPIEDADES DEL MATERIAL? (S/N)", /)f"};
constexpr RecordFormat kMissingFile{
    R"f(/, /, "           *** LO SIENTO!!***", /, /,
       "   NO EXISTE UN ARCHIVO QUE CONTENGA LAS PROPIEDADES DE LOS MATERIALES", /,
       "   DEBE INTRODUCIR ESTAS PROPIEDADES A TRAVES DEL TECLADO", /,
       "   (SE CREARA UN ARCHIVO PARA SU USO POSTERIOR)", /)f"};
constexpr RecordFormat kCountQuestion{R"f(/, "   INTRODUZCA EL NUMERO DE MATERIALES DIFERENTES")f"};
constexpr RecordFormat kTooManyMaterials{
    R"f(/, "   ***LO SIENTO!***", /, /,
       " EL NUMERO DE MATERIALES DIFERENTES SE ENCUENTRA LIMITADO A 5", /)f"};
constexpr RecordFormat kTooFewMaterials{
    R"f(/, "   ***LO SIENTO!***", /, /,
       " EL NUMERO DE MATERIALES DIFERENTES DEBE SER AL MENOS 1", /)f"};
// Written once, before the first material's questions.
constexpr RecordFormat kServiceTemperatureNote{
    R"f(/, " INTRODUZCA TODAS LAS PROPIEDADES OBTENIDAS A LA", /,
       " TEMPERATURA DE SERVICIO CONSIDERADA")f"};
// Takes the material number i.
constexpr RecordFormat kElasticQuestion{
    R"f(/, " PARA EL MATERIAL NUMERO ", I3, ":", /, "   INTRODUZCA E11, E22, NU12, Y G12", /)f"};
constexpr RecordFormat kThermalQuestion{
    R"f(/, "   INTRODUZCA LOS COEFICIENTES DE DILATACION TERMICA, ALPHA11 AND ALPHA22", /)f"};
constexpr RecordFormat kMoistureQuestion{
    R"f(/, "   INTRODUZCA LOS COEFICIENTES DE EXPANSION HIGROMETRICA, BETA11 Y BETA22", /)f"};
constexpr RecordFormat kThicknessQuestion{R"f(/, "   INTRODUZCA EL ESPESOR DEL MATERIAL:", /)f"};

constexpr RecordFormat kElasticHeading{
    R"f(/, "   THE ", I3, " PROPIEDADES DE LOS MATERIALES INTRODUCIDAS:", /, /,
       " MATL   E11        E22      NU12    G12")f"};
constexpr RecordFormat kExpansionHeading{
    R"f(/, " MATL  ALP11     ALP22     BETA11    BETA22   ESPESOR")f"};

// Only a complete read counts. Any other ContentRead result takes the missing-file path, because
// this stage has no incompatible-file message.
bool read_property_file(LaminateProblem& p) {
  DataFileReader file(kPropertyFile);
  return read_property_content(file.source(), p) == ContentRead::read;
}

void type_materials(LaminateProblem& p, Console& console) {
  while (true) {
    write_record(console.output, kCountQuestion);
    // No error block goes with this read, unlike the stages that use read_or_refuse. The loop only
    // repeats on the range checks.
    read_free_form_or_stop(console.input, {p.material_count});
    // The upper bound is checked before the lower one. For example, 0 fails only the lower bound
    // and shows kTooFewMaterials.
    if (p.material_count > MAX_MATERIALS) {
      write_record(console.output, kTooManyMaterials);
    } else if (p.material_count < 1) {
      write_record(console.output, kTooFewMaterials);
    } else {
      break;
    }
  }
  write_record(console.output, kServiceTemperatureNote);
  // Four questions per material fill the elastic constants, the thermal pair, the moisture pair
  // and the thickness of materials 1..material_count.
  for (int i = 1; i <= p.material_count; ++i) {
    Material& m = p.materials(i);
    write_record(console.output, kElasticQuestion, {i});
    read_free_form_or_stop(console.input, {m.e11, m.e22, m.nu12, m.g12});
    write_record(console.output, kThermalQuestion);
    read_free_form_or_stop(console.input, {m.alpha11, m.alpha22});
    write_record(console.output, kMoistureQuestion);
    read_free_form_or_stop(console.input, {m.beta11, m.beta22});
    write_record(console.output, kThicknessQuestion);
    read_free_form_or_stop(console.input, {m.thickness});
  }
}

void write_materials_listing(const LaminateProblem& p, std::ostream& out) {
  write_materials_table(out, p, kElasticHeading, kExpansionHeading);
}

void write_property_file(const LaminateProblem& p) {
  replace_data_file(kPropertyFile, property_content(p));
}

}  // namespace

void read_materials(LaminateProblem& p, Console& console) {
  bool typed = !is_yes(ask_yes_no(console, kFileQuestion));
  // When the file was chosen but could not be read completely, the message is shown and the
  // keyboard path is taken.
  if (!typed && !read_property_file(p)) {
    write_record(console.output, kMissingFile);
    typed = true;
  }
  while (true) {
    if (typed) type_materials(p, console);
    write_materials_listing(p, console.output);
    // The confirmation here is also handed the problem and the listing writer, unlike the laminate
    // stage's confirmation.
    if (is_yes(ask_yes_no(console, kConfirmationQuestion, p, write_materials_listing))) break;
    // Once rejected, the materials are always retyped, never reread.
    typed = true;
  }
  // Written only after confirmation, so the file holds a confirmed set.
  write_property_file(p);
}

}  // namespace quarven
