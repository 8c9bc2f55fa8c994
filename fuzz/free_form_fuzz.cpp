// Arbitrary bytes as a console or data file, read by every item list the
// program uses: the reader must end each request with a status, never crash,
// never read outside its input, never hang.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "records/fatal_error.h"
#include "records/free_form.h"

using namespace quarven;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  LineSource source(in, "FUZZ");
  int i1 = 7, i2 = 8;
  float r[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The requests of the dialogue and the data files, in turn, until the input ends.
  for (int round = 0; round < 64; ++round) {
    ReadStatus status = ReadStatus::ok;
    switch (round % 7) {
      case 0:
        status = read_free_form(source, {i1});
        break;  // a count or menu
      case 1:
        status = read_free_form(source, {r[0], r[1], r[2], r[3], r[4], r[5],  // a material
                                         r[6], r[7], r[8]});
        break;
      case 2:
        status = read_free_form(source, {r[0], r[1], r[2], r[3], r[4]});
        break;  // strengths
      case 3:
        status = read_free_form(source, {i1, r[0]});
        break;  // a ply
      case 4:
        status = read_free_form(source, {r[0], r[1], r[2], r[3], r[4], r[5]});
        break;  // loads
      case 5: {
        if (!read_answer_character(source)) return 0;
        continue;
      }
      case 6:
        try {
          read_free_form_or_stop(source, {i2, r[1]});
        } catch (const FatalError&) {
          return 0;
        }
        continue;
    }
    if (status == ReadStatus::end_of_file) return 0;
  }
  return 0;
}
