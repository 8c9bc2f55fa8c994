/*
 * Writes the materials table in two passes over the materials, numbered from 1: the moduli rows
 * under the first heading, then the expansion and thickness rows under the second.
 */
#include "reports/materials_table.h"

#include "records/record_writer.h"

namespace quarven {
namespace {

constexpr RecordFormat kElasticRow{"I3, 1X, 2(E10.3, 1X), F5.2, 1X, E10.3"};
constexpr RecordFormat kExpansionRow{"I3, 1X, 4(E10.3), 1X, F9.6"};

}  // namespace

void write_materials_table(std::ostream& out, const LaminateProblem& p,
                           const RecordFormat& elastic_heading,
                           const RecordFormat& expansion_heading) {
  write_record(out, elastic_heading, {p.material_count});
  // With a material count of zero or less, only the two headings are written.
  for (int i = 1; i <= p.material_count; ++i) {
    const Material& m = p.materials(i);
    write_record(out, kElasticRow, {i, m.e11, m.e22, m.nu12, m.g12});
  }
  write_record(out, expansion_heading);
  for (int i = 1; i <= p.material_count; ++i) {
    const Material& m = p.materials(i);
    write_record(out, kExpansionRow, {i, m.alpha11, m.alpha22, m.beta11, m.beta22, m.thickness});
  }
}

}  // namespace quarven
