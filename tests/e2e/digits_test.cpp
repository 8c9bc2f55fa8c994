// Every printed digit of a small laminate with residual stresses, pinned.
//
// The envelope's arc sine turns a one-bit change of a stress near an axis
// into a different fourth digit, so any change to where the mechanics or the
// criteria round shows up here. The pinned values were taken from the
// program before its numeric core was tuned for speed: a faster core must
// reproduce every byte of both result files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis_runs.h"
#include "run_quarven.h"

namespace quarven::e2e {
namespace {

// Six plies of two materials (carbon/epoxy and glass/epoxy of another ply
// thickness), not symmetric, at 0, 90, -90, 45, 30 and 180 degrees.
void write_two_material_laminate(const TempFolder& folder) {
  folder.write_file("PROPERTY",
                    "2\r\n"
                    "181000.0 10300.0 0.28 7170.0 0.2E-07\r\n"
                    "0.225E-04 0.0 0.006 0.125\r\n"
                    "38600.0 8270.0 0.26 4140.0 8.6E-06\r\n"
                    "22.1E-06 0.0 0.006 0.15\r\n");
  folder.write_file("FSTRS.DAT",
                    "2\r\n"
                    "1500.0 1500.0 40.0 246.0 68.0\r\n"
                    "1062.0 610.0 31.0 118.0 72.0\r\n");
  folder.write_file("LAMINATE",
                    "N\r\n"
                    "6\r\n"
                    "1 0\r\n"
                    "2 90\r\n"
                    "1 -90\r\n"
                    "1 45\r\n"
                    "2 30\r\n"
                    "1 180\r\n");
}

std::uint64_t fnv1a64(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

struct Pinned {
  size_t record;  // 0-based record of the file
  const char* text;
};

struct DigitsCase {
  const char* name;
  std::string input;
  const char* file;
  std::uint64_t hash;
  std::vector<Pinned> records;  // a few records, to show where a change lies
};

// Cured at 120, in service at 21 with 0.5 % moisture. Envelopes in the
// Nxx-Myy plane (a moment against a force: the asymmetric laminate couples
// them), given loads with every resultant non-zero.
TEST(PrintedDigits, ResultFilesOfASmallLaminateStayByteForByte) {
  const std::string loads = "100 -50 20 5 -3 1";
  const DigitsCase cases[] = {
      {"envelope, maximum stress",
       envelope_run(1, 5, 1),
       "Envelop.txt",
       13881596820660978816ull,
       {{13, "   0.2267688E+03   0.0000000E+00     2     MATRIX"},
        {263, "   0.1849522E+03   0.4417665E+01     5     MATRIX"},
        {513, "   -.2367619E-06   0.5416481E+01     6     MATRIX"},
        {1013, "   -.4153090E+03   -.3630747E-04     4     SHEAR "},
        {1513, "   -.4114424E-06   -.9412705E+01     1     MATRIX"},
        {2013, "   0.2267686E+03   -.3964947E-04     2     MATRIX"}}},
      {"envelope, Tsai-Hill",
       envelope_run(1, 5, 2),
       "Envelop.txt",
       18194091415118903608ull,
       {{13, "   0.2264638E+03   0.0000000E+00     2"},
        {263, "   0.1833076E+03   0.4298074E+01     5"},
        {513, "   -.2321073E-06   0.5309996E+01     6"},
        {1013, "   -.3760743E+03   -.3287746E-04     6"},
        {1513, "   -.4111165E-06   -.9405249E+01     1"},
        {2013, "   0.2264631E+03   -.1475821E-03     2"}}},
      {"envelope, Tsai-Wu",
       envelope_run(1, 5, 3),
       "Envelop.txt",
       15828174553568026376ull,
       {{13, "   0.2322050E+03   0.0000000E+00     2"},
        {263, "   0.1934043E+03   0.4343188E+01     6"},
        {513, "   -.2279313E-06   0.5214459E+01     6"},
        {1013, "   -.3551474E+03   -.3104797E-04     6"},
        {1513, "   -.4119354E-06   -.9423985E+01     1"},
        {2013, "   0.2322049E+03   -.4059999E-04     2"}}},
      {"given loads, maximum stress",
       given_loads_run(loads, 1),
       "Answer.txt",
       18339612800733183807ull,
       {{148, "    SE INCREMENTARAN EN UN FACTOR DE   0.158E+01"},
        {156, "   LA LAMINA QUE FALLA PRIMERO ES LA LAMINA NUMERO  4"},
        {187, "        0.29802E-07   0.15268E+03   0.53076E+02   0.13324E+03"},
        {221, "        0.29802E-07   0.23612E+03  -0.30365E+02  -0.49803E+02"}}},
      {"given loads, Tsai-Hill",
       given_loads_run(loads, 2),
       "Answer.txt",
       6502919653316155813ull,
       {{148, "    SE INCREMENTARAN EN UN FACTOR DE   0.155E+01"},
        {156, "   LA LAMINA QUE FALLA PRIMERO ES LA LAMINA NUMERO  4"},
        {187, "        0.29802E-07   0.14987E+03   0.51957E+02   0.13087E+03"},
        {221, "        0.29802E-07   0.23179E+03  -0.29958E+02  -0.48959E+02"}}},
      {"given loads, Tsai-Wu",
       given_loads_run(loads, 3),
       "Answer.txt",
       11064241962927974085ull,
       {{148, "    SE INCREMENTARAN EN UN FACTOR DE   0.158E+01"},
        {156, "   LA LAMINA QUE FALLA PRIMERO ES LA LAMINA NUMERO  1"},
        {187, "        0.29802E-07   0.15297E+03   0.53192E+02   0.13349E+03"},
        {221, "        0.29802E-07   0.23657E+03  -0.30407E+02  -0.49890E+02"}}},
  };
  for (const DigitsCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    write_two_material_laminate(folder);
    const RunResult run = run_quarven(folder.path(), c.input);
    ASSERT_FALSE(run.timed_out);
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::string content = folder.read_file(c.file);
    const std::vector<std::string> records = split_records(content);
    for (const Pinned& pinned : c.records) {
      ASSERT_LT(pinned.record, records.size());
      EXPECT_EQ(records[pinned.record], pinned.text) << "record " << pinned.record;
    }
    EXPECT_EQ(fnv1a64(content), c.hash) << std::hex << fnv1a64(content);
  }
}

}  // namespace
}  // namespace quarven::e2e
