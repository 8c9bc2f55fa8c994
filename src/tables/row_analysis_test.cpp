/*
 * Tests that a row gives the same analysis whether its numbers come as text fields or as number
 * cells, that an infinite or NaN number cell fails the row under its column's name, and that a
 * result real is empty where the row has no such result. Rows are analysed against a one-material
 * carbon-epoxy set and a header read by `read_header`. `result_bits` turns each row's real result
 * columns into bit patterns, so two analyses are compared exactly rather than within a tolerance.
 */
#include "tables/row_analysis.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "records/number_text.h"
#include "support/laminate_fixture.h"
#include "tables/table_columns.h"

namespace quarven::tables {
namespace {

// Sets the count to 1 and fills slot 1 with the fixture's carbon-epoxy material and strengths;
// every test here analyses against this set.
MaterialSet carbon_epoxy_set() {
  MaterialSet set;
  set.count = 1;
  set.materials(1) = testing::carbon_epoxy();
  set.strengths(1) = testing::carbon_epoxy_strengths();
  return set;
}

// EXPECT_TRUE rather than ASSERT_TRUE, since gtest's ASSERT cannot be used in a function that
// returns a value; a failing header still returns whatever `read_header` left in `columns`.
TableColumns header(const std::vector<std::string>& names) {
  TableColumns columns;
  std::string error;
  EXPECT_TRUE(read_header(names, columns, error)) << error;
  return columns;
}

// The reals of the result columns, bit for bit, NaN-free: a missing value
// is its own state.
std::vector<std::optional<uint32_t>> result_bits(const RowValues& values) {
  std::vector<std::optional<uint32_t>> out;
  for (size_t c = 0; c < kResultColumns.size(); ++c) {
    if (result_kind(c) != ResultKind::real) continue;
    const auto value = result_real(values, c);
    // The bit pattern tells -0.0f from 0.0f, which comparing the floats with == would not.
    out.push_back(value ? std::optional(std::bit_cast<uint32_t>(*value)) : std::nullopt);
  }
  return out;
}

// A number column's value given as a number is the value its shortest text
// reads to: the analyses agree bit for bit, whatever the number.
TEST(RowCells, NumbersGivenAsValuesAnalyseAsTheirTexts) {
  const MaterialSet set = carbon_epoxy_set();
  const TableColumns columns =
      header({"layup", "Nxx", "Nxy", "Mxx", "stress_free_temperature", "moisture", "note"});
  // Signs, negative zero, a subnormal (1e-40f), a value near the lowest float and a small
  // fraction: each must come back unchanged from its shortest text.
  const float values[] = {1.0f, -0.0f, 0.1f, 123.456f, 1e-40f, -3.4e38f, 7e-6f};
  RowAnalyser text_analyser(columns, set, "");
  RowAnalyser number_analyser(columns, set, "");
  for (const float nxx : values) {
    for (const float nxy : {0.5f, -77.25f}) {
      char a[kMaxNumberText], b[kMaxNumberText];
      // Each number gets its own buffer, and the strings are built before either buffer could be
      // reused.
      const std::string nxx_text(write_shortest(a, nxx)), nxy_text(write_shortest(b, nxy));
      const std::vector<std::string> fields = {
          "[0/45/-45/90]s", nxx_text, nxy_text, "", "120", "0.5", "anything"};
      // Each cell is {text, number} in header order: text for layup and note, a number for the
      // number columns, and an empty cell for Mxx to match its empty field.
      const std::vector<RowCell> cells = {
          {"[0/45/-45/90]s", {}}, {{}, nxx},  {{}, nxy},       {{}, {}},
          {{}, 120.0f},           {{}, 0.5f}, {"anything", {}}};
      RowResult from_text, from_numbers;
      text_analyser.analyse(fields, 1, from_text);
      number_analyser.analyse(std::span<const RowCell>(cells), 1, from_numbers);
      // ASSERT so that no comparisons are made on a row that failed; the message names the text
      // and the row's error.
      ASSERT_TRUE(from_text.values.analysed) << nxx_text << ": " << from_text.values.error;
      EXPECT_EQ(row_status_text(from_numbers.values), row_status_text(from_text.values));
      EXPECT_EQ(result_bits(from_numbers.values), result_bits(from_text.values)) << nxx_text;
      EXPECT_EQ(from_numbers.values.critical_ply, from_text.values.critical_ply);
    }
  }
}

TEST(RowCells, ANumberThatIsNotFiniteIsNotANumberOfItsColumn) {
  const MaterialSet set = carbon_epoxy_set();
  const TableColumns columns = header({"layup", "Nyy", "service_temperature"});
  RowAnalyser analyser(columns, set, "");
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite or NaN value in either number column fails the row with that column's name; two
  // empty cells give a row whose status is "no failure".
  const struct {
    std::optional<float> nyy, service;
    const char* status;
  } cases[] = {
      {inf, 20.0f, "error: Nyy: not a number"},
      {-inf, 20.0f, "error: Nyy: not a number"},
      {std::nanf(""), 20.0f, "error: Nyy: not a number"},
      {1.0f, std::nanf(""), "error: service_temperature: not a number"},
      {std::nullopt, std::nullopt, "no failure"},
  };
  for (const auto& c : cases) {
    const std::vector<RowCell> cells = {{"[0/90]s", {}}, {{}, c.nyy}, {{}, c.service}};
    RowResult result;
    analyser.analyse(std::span<const RowCell>(cells), 1, result);
    EXPECT_EQ(row_status_text(result.values), c.status);
  }
}

// Values set by hand, without an analysis: `has_constants` exposes Ex and `has_failure` exposes
// the load factor and the failure loads, while `kFirstPlus` has nothing set and stays empty.
TEST(ResultReal, EmptyWhereTheRowHasNoSuchResult) {
  RowValues values;
  values.analysed = true;
  values.has_constants = true;
  values.constants.ex = 70000.0f;
  values.has_failure = true;
  values.load_factor = 2.5f;
  values.failure_loads[5] = -3.0f;
  EXPECT_EQ(result_real(values, kLoadFactor), 2.5f);
  EXPECT_EQ(result_real(values, kFailureLoads + 5), -3.0f);
  EXPECT_EQ(result_real(values, kEx), 70000.0f);
  EXPECT_EQ(result_real(values, kFirstPlus), std::nullopt);
  std::vector<std::string> fields;
  // The written fields show the shortest text of each present real ("2.5", "-3") and an empty text
  // for a missing one.
  write_row_fields(values, kCommaCsv, fields);
  EXPECT_EQ(fields[kLoadFactor], "2.5");
  EXPECT_EQ(fields[kFailureLoads + 5], "-3");
  EXPECT_EQ(fields[kFirstPlus], "");
  // Clearing the flag hides the load factor and the failure loads even though their values are
  // still stored.
  values.has_failure = false;
  EXPECT_EQ(result_real(values, kLoadFactor), std::nullopt);
  EXPECT_EQ(result_real(values, kFailureLoads), std::nullopt);
}

}  // namespace
}  // namespace quarven::tables
