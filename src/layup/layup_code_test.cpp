/*
 * Checks the laminate code reader and writer through their public functions, each test running a
 * table of cases. parse_layup_code and parse_named_layup_code turn a code into plies,
 * unknown_layup_material checks those plies against a count of materials, and write_layup_code
 * turns plies back into a code that is read again. Every failure is checked for its whole message,
 * its 1-based character position and a layup left empty. The expected messages take the limits to
 * be 400 plies and materials 1 to 5.
 */
#include "layup/layup_code.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace quarven {
namespace {

// "m:angle" per ply, the angle's exact bits distinguished (so -0 shows).
std::string listed(const std::vector<LayupPly>& plies) {
  // Ply lists are compared as text so a failing assertion shows both sequences whole.
  std::ostringstream text;
  for (const LayupPly& ply : plies) {
    text << ply.material << ':' << ply.angle_deg;
    // -0 == 0 holds, so the sign bit is tested to mark a negative zero and keep it from matching a
    // positive one.
    if (ply.angle_deg == 0 && std::signbit(ply.angle_deg)) text << "(-0)";
    text << ' ';
  }
  return text.str();
}

// Every angle gets the same material; 1 is the default a ply takes when no suffix names one.
std::vector<LayupPly> plies_of(std::initializer_list<float> angles, int material = 1) {
  std::vector<LayupPly> plies;
  for (float angle : angles) plies.push_back({material, angle});
  return plies;
}

// Concatenates in order, for expected sequences whose runs take different materials.
std::vector<LayupPly> joined(std::initializer_list<std::vector<LayupPly>> parts) {
  std::vector<LayupPly> plies;
  for (const auto& part : parts) plies.insert(plies.end(), part.begin(), part.end());
  return plies;
}

struct GoodCase {
  std::string code;
  std::vector<LayupPly> expected;
};

TEST(LayupCode, ExpandsPairsRepeatsGroupsMirrorsAndMaterials) {
  // ±45 gives 45/-45, so the half is 0/45/-45/90 and its mirror adds 90/-45/45/0: eight plies.
  const std::vector<LayupPly> quasi = plies_of({0, 45, -45, 90, 90, -45, 45, 0});
  // Worked example: "[0/90]2s" repeats 0/90 twice (0/90/0/90) and then mirrors it (90/0/90/0),
  // giving eight plies. "(0/90)2" shows that the '_' may be left out after ')'. "90:2_2" and
  // "90_2:2" show that the material and the count come in either order.
  const GoodCase cases[] = {
      {"0", plies_of({0})},
      {"[0/90]", plies_of({0, 90})},
      {"0/90", plies_of({0, 90})},
      {"[0/\u00b145/90]s", quasi},
      {"[0/+-45/90]s", quasi},
      {"[0/-+45/90]s", plies_of({0, -45, 45, 90, 90, 45, -45, 0})},
      {"[0/\u221345/90]S", plies_of({0, -45, 45, 90, 90, 45, -45, 0})},
      {" [ 0 / \u00b1 45 / 90 ] s ", quasi},
      {"\t0\t/\t90\t", plies_of({0, 90})},
      {"90_2", plies_of({90, 90})},
      {"(0/90)_2", plies_of({0, 90, 0, 90})},
      {"(0/90)2", plies_of({0, 90, 0, 90})},
      {"\u00b145_2", plies_of({45, -45, 45, -45})},
      {"((0/90)_2/45)_2", plies_of({0, 90, 0, 90, 45, 0, 90, 0, 90, 45})},
      {"((((30))))", plies_of({30})},
      {"[0/90]2s", plies_of({0, 90, 0, 90, 90, 0, 90, 0})},
      {"[0/90]_2s", plies_of({0, 90, 0, 90, 90, 0, 90, 0})},
      {"[0/90]_2 s", plies_of({0, 90, 0, 90, 90, 0, 90, 0})},
      {"(0/90)s", plies_of({0, 90, 90, 0})},
      {"[(0/90)s/45]", plies_of({0, 90, 90, 0, 45})},
      {"[(0/90)s/45]s", plies_of({0, 90, 90, 0, 45, 45, 0, 90, 90, 0})},
      {"[0:2/90]", joined({plies_of({0}, 2), plies_of({90})})},
      {"(0/90:3):2", joined({plies_of({0}, 2), plies_of({90}, 3)})},
      {"\u00b145:2", plies_of({45, -45}, 2)},
      {"90:2_2", plies_of({90, 90}, 2)},
      {"90_2:2", plies_of({90, 90}, 2)},
      {"[0/90]:2 s", plies_of({0, 90, 90, 0}, 2)},
      {"[0/90]s:2", plies_of({0, 90, 90, 0}, 2)},
      {"(0/90)_2s:2", plies_of({0, 90, 0, 90, 90, 0, 90, 0}, 2)},
      {"(0/90):2 2s", plies_of({0, 90, 0, 90, 90, 0, 90, 0}, 2)},
      {"(\u00b145:3/0)_2:2", joined({plies_of({45, -45}, 3), plies_of({0}, 2),
                                     plies_of({45, -45}, 3), plies_of({0}, 2)})},
      {"((0/90:4):3/45):5", joined({plies_of({0}, 3), plies_of({90}, 4), plies_of({45}, 5)})},
      {"0.1/-22.5/1e1/+7/.5/1D1", plies_of({0.1f, -22.5f, 10, 7, 0.5f, 10})},
      // Rounded straight to single precision, not through a double.
      {"1.0000000596046448", plies_of({1.00000012f})},
      {"\u00b10/-+0", plies_of({0, 0, 0, 0})},
      {"-0", plies_of({-0.0f})},
  };
  for (const GoodCase& c : cases) {
    Layup layup;
    LayupError error;
    // ASSERT rather than EXPECT, so a failed parse or a wrong ply count stops the case before the
    // loop below indexes layup.plies.
    ASSERT_TRUE(parse_layup_code(c.code, layup, error)) << c.code << ": " << error.message;
    // The text form prints six significant digits and so cannot tell 1 from 1.00000012f; the bit
    // comparison below can.
    ASSERT_EQ(listed(layup.plies), listed(c.expected)) << c.code;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // Comparing bits catches a difference in the last place or in the sign of zero, which
      // EXPECT_EQ on floats would miss.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(layup.plies[i].angle_deg),
                std::bit_cast<std::uint32_t>(c.expected[i].angle_deg))
          << c.code << " ply " << i + 1;
    }
  }
}

TEST(LayupCode, TakesFourHundredPliesAndCountsBeforeExpanding) {
  Layup layup;
  LayupError error;
  // The half 0/45/-45/90/90 has 5 plies; repeated 40 times it is 200, and the mirror doubles that
  // to exactly the 400 allowed.
  ASSERT_TRUE(parse_layup_code("[0/\u00b145/90_2]40s", layup, error)) << error.message;
  ASSERT_EQ(layup.plies.size(), 400u);
  // Index 199 ends the first half and index 200 starts its mirror, so both are 90. Index 399
  // mirrors ply 1, so it is 0.
  EXPECT_EQ(layup.plies[199].angle_deg, 90.0f);
  EXPECT_EQ(layup.plies[200].angle_deg, 90.0f);
  EXPECT_EQ(layup.plies[399].angle_deg, 0.0f);

  struct Case {
    const char* code;
    const char* message;
  };
  // Ply counts up to 999999 are reported exactly. From a million on, including products of nested
  // counts and counts past 64 bits, the message is "more than 400 plies". Each fault belongs to
  // the whole code, so the position is 0.
  const Case cases[] = {
      {"(0/90)_200/0", "401 plies, at most 400"},
      {"[0/45/-45/90]51s", "408 plies, at most 400"},
      {"[0/90]_201", "402 plies, at most 400"},
      {"90_999999", "999999 plies, at most 400"},
      {"90_1000000", "more than 400 plies"},
      {"((0)_1000000)_1000000", "more than 400 plies"},
      {"(((0)_99999999999999999999)_99999999999999999999)s", "more than 400 plies"},
  };
  for (const Case& c : cases) {
    // The layup starts with three plies so that the check below shows a failure clears it. `error`
    // is reused across cases, so each failure must overwrite both its fields.
    layup.plies.assign(3, {});
    EXPECT_FALSE(parse_layup_code(c.code, layup, error)) << c.code;
    EXPECT_EQ(error.message, c.message) << c.code;
    EXPECT_EQ(error.position, 0) << c.code;
    EXPECT_TRUE(layup.plies.empty()) << c.code;
  }
}

struct BadCase {
  std::string code;
  std::string message;
  int position;
};

TEST(LayupCode, RefusesBadCodesNamingTheFaultAndItsCharacter) {
  using namespace std::string_literals;
  const BadCase cases[] = {
      {"", "no plies", 0},
      {" \t ", "no plies", 0},
      {"[0/90/45)]", "')' without '(' at character 9", 9},
      {")", "')' without '(' at character 1", 1},
      {"[0)", "')' without '(' at character 3", 3},
      {"0/90]", "']' without '[' at character 5", 5},
      {"(0/90", "'(' without ')' at character 1", 1},
      {"(0/", "'(' without ')' at character 1", 1},
      {"[0/(90]", "'(' without ')' at character 4", 4},
      {"[0/90", "'[' without ']' at character 1", 1},
      {"\u00b1/0", "'\u00b1' without an angle at character 1", 1},
      {"\u2213", "'\u2213' without an angle at character 1", 1},
      {"0/+-", "'+-' without an angle at character 3", 3},
      {"\u00b1-45", "sign after '\u00b1' at character 2", 2},
      {"+-+45", "sign after '+-' at character 3", 3},
      {"[0//90]", "empty ply at character 4", 4},
      {"0/", "empty ply at character 3", 3},
      {"/0", "empty ply at character 1", 1},
      {"[]", "empty ply at character 2", 2},
      {"(0/())", "empty ply at character 5", 5},
      {"0/90_0", "repeat count 0 at character 6", 6},
      {"(0)_000", "repeat count 0 at character 5", 5},
      {"[abc]", "not a number: 'abc' at character 2", 2},
      {"0/1,5", "not a number: '1,5' at character 3", 3},
      {"2*45", "not a number: '2*45' at character 1", 1},
      {"45\u00b0", "not a number: '45\u00b0' at character 1", 1},
      {"1e39", "not a number: '1e39' at character 1", 1},
      {"\u00b145/\u2213x", "not a number: 'x' at character 6", 6},
      {"0/\x01\xff",
       "not a number: '?"
       "?' at character 3",
       3},
      {"0/\n", "not a number: '?' at character 3", 3},
      {"0/\0"s, "not a number: '?' at character 3", 3},
      {"abcdefghijklmnopqrstuvwxyz", "not a number: 'abcdefghijklmnopqrst...' at character 1", 1},
      {"0 90", "missing '/' before '90' at character 3", 3},
      {"0(90)", "missing '/' before '(' at character 2", 2},
      {"0\u00b145", "missing '/' before '\u00b1' at character 2", 2},
      {"(0/90)x", "missing '/' before 'x' at character 7", 7},
      {"(0)s2", "missing '/' before 's2' at character 4", 4},
      {"90s", "'s' only after ']' or ')' at character 3", 3},
      {"0/90_2s", "'s' only after ']' or ')' at character 7", 7},
      {"0/90 s", "'s' only after ']' or ')' at character 6", 6},
      {"0/[90]", "'[' not at the start at character 3", 3},
      {"0[90]", "'[' not at the start at character 2", 2},
      {"[0/\u00b145/90]s/0", "'/' after the closing ']' at character 12", 12},
      {"[0]x", "'x' after the closing ']' at character 4", 4},
      {"_2", "'_' without a ply at character 1", 1},
      {":2", "':' without a ply at character 1", 1},
      {"90_", "'_' without a repeat count at character 3", 3},
      {"90_x", "not a repeat count: 'x' at character 4", 4},
      {"90_2x", "not a repeat count: '2x' at character 4", 4},
      {"[0]_s", "not a repeat count: 's' at character 5", 5},
      {"90_2_3", "two repeat counts at character 6", 6},
      {"(0)2_3", "two repeat counts at character 6", 6},
      {"(0)s_2", "repeat count after 's' at character 6", 6},
      {"(0)s s", "two 's' at character 6", 6},
      {"90:", "':' without a material at character 3", 3},
      {"90:#x", "not a material: '#x' at character 4", 4},
      {"90:6", "material 6 at character 4, materials are 1 to 5", 4},
      {"\u00b145:0", "material 0 at character 5, materials are 1 to 5", 5},
      {"(0):99999999999", "material 99999999999 at character 5, materials are 1 to 5", 5},
      {"90:1:2", "two materials at character 5", 5},
      {"[0/90]:2s", "not a material: '2s' at character 8", 8},
  };
  // A fresh layup and error per case, so nothing from an earlier case can satisfy the checks.
  for (const BadCase& c : cases) {
    Layup layup;
    LayupError error;
    EXPECT_FALSE(parse_layup_code(c.code, layup, error)) << c.code;
    EXPECT_EQ(error.message, c.message) << c.code;
    EXPECT_EQ(error.position, c.position) << c.code;
    EXPECT_TRUE(layup.plies.empty()) << c.code;
  }
}

TEST(LayupCode, NamesAMaterialTheCallerDoesNotHave) {
  struct Case {
    const char* code;
    int material_count;
    const char* message;  // nullptr: accepted
    int position;
  };
  // The position is where the highest material's number starts: in "[0/90:3/45:2]" the '3' is
  // character 7. With a count of 0 even the default material 1 is refused, at position 0, since no
  // suffix names it.
  const Case cases[] = {
      {"[0/90:3/45:2]", 2, "material 3 at character 7, but PROPERTY has 2", 7},
      {"[0/90:3/45:2]", 3, nullptr, 0},
      {"[0:2/90]s", 1, "material 2 at character 4, but PROPERTY has 1", 4},
      {"(0:2/90:3)_2/45:3", 2, "material 3 at character 9, but PROPERTY has 2", 9},
      // Every ply names its own material: the group's is not used.
      {"(0:1/90:1):3", 1, nullptr, 0},
      {"[0/90]", 0, "material 1, but PROPERTY has 0", 0},
      {"[0/90]", 1, nullptr, 0},
  };
  for (const Case& c : cases) {
    Layup layup;
    LayupError error;
    ASSERT_TRUE(parse_layup_code(c.code, layup, error)) << c.code << ": " << error.message;
    // "PROPERTY" is only the materials_source text, echoed at the end of the message.
    std::optional<LayupError> unknown = unknown_layup_material(layup, c.material_count, "PROPERTY");
    if (c.message == nullptr) {
      EXPECT_FALSE(unknown.has_value()) << c.code << ": " << unknown->message;
      continue;
    }
    ASSERT_TRUE(unknown.has_value()) << c.code;
    EXPECT_EQ(unknown->message, c.message) << c.code;
    EXPECT_EQ(unknown->position, c.position) << c.code;
  }
}

// Codes of a megabyte: each is read in one pass, however it nests or
// repeats (a quadratic step would take minutes here).
TEST(LayupCode, ReadsHugeCodesInLinearTime) {
  // With n = 100000, the nested cases are 200001 characters and deeper. A parser that is quadratic
  // in length or nesting would blow the time limit below.
  const size_t n = 100'000;
  auto repeated = [](std::string_view piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
  };
  struct Case {
    std::string code;
    bool accepted;
    std::string message;
  };
  // ")_9" nested n times would mean 9^100000 plies, so it must be refused without being multiplied
  // out. For unclosed parentheses the innermost one, at character n, is reported. For a run of '±'
  // the first, at character 1, is reported.
  const Case cases[] = {
      {repeated("(", n) + "0" + repeated(")", n), true, ""},
      {repeated("(", n) + "0:2" + repeated("):3", n), true, ""},
      {repeated("(", n) + "0" + repeated(")_1", n), true, ""},
      {repeated("(", n) + "0" + repeated(")_9", n), false, "more than 400 plies"},
      {repeated("0/", n) + "0", false, std::to_string(n + 1) + " plies, at most 400"},
      {repeated("\u00b145:1/", n) + "0", false, std::to_string(2 * n + 1) + " plies, at most 400"},
      {repeated("(", n), false, "'(' without ')' at character " + std::to_string(n)},
      {repeated("\u00b1", n) + "x", false, "'\u00b1' without an angle at character 1"},
      {repeated("0/", n) + "x", false,
       "not a number: 'x' at character " + std::to_string(2 * n + 1)},
      {"0/" + repeated("7", 5 * n), false,
       "not a number: '77777777777777777777...' at character 3"},
  };
  for (const Case& c : cases) {
    // steady_clock is used because it is not moved by changes to the wall clock during the run.
    auto start = std::chrono::steady_clock::now();
    Layup layup;
    LayupError error;
    bool accepted = parse_layup_code(c.code, layup, error);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Only the first 40 characters are echoed, so a failure does not print a megabyte.
    EXPECT_EQ(accepted, c.accepted) << c.code.substr(0, 40);
    if (!c.accepted) {
      EXPECT_EQ(error.message, c.message) << c.code.substr(0, 40);
    }
    // A loose two-second bound per case, enough to separate one linear pass from a quadratic one.
    EXPECT_LT(seconds, 2.0) << c.code.substr(0, 40);
  }
}

TEST(LayupCode, WritesCompactCodesThatReadBackToTheSamePlies) {
  struct Case {
    std::vector<LayupPly> plies;
    const char* code;
  };
  // Worked example: the ten plies mirror around the middle, so the half 45/-45/0/0/90 is kept, and
  // its equal neighbours 0/0 become 0_2: "[45/-45/0_2/90]s". When the materials differ, every ply
  // carries its own suffix, even :1. When all plies share material 2, the suffix goes on the whole
  // code.
  const Case cases[] = {
      {{{1, 45}, {1, -45}, {1, 0}, {1, 0}, {1, 90}, {1, 90}, {1, 0}, {1, 0}, {1, -45}, {1, 45}},
       "[45/-45/0_2/90]s"},
      {{{1, 30}, {1, -30}, {1, 60}, {1, -60}, {1, 30}, {1, -30}, {1, 60}, {1, -60}},
       "[30/-30/60/-60]2"},
      {{{1, 0}, {1, 45}, {1, 90}}, "[0/45/90]"},
      {{{1, 0}, {1, 0}, {1, 0}}, "[0]3"},
      {{{1, 22.5f}, {1, -0.0f}}, "[22.5/0]"},
      {{{2, 0}, {2, 90}, {2, 90}, {2, 0}}, "[0/90]s:2"},
      {{{1, 0}, {2, 90}, {1, 45}}, "[0:1/90:2/45:1]"},
  };
  for (const Case& c : cases) {
    const std::string code = write_layup_code(c.plies);
    EXPECT_EQ(code, c.code);
    Layup back;
    LayupError error;
    // Each written code must read back through the numbered-only parser, since these plies name no
    // material.
    ASSERT_TRUE(parse_layup_code(code, back, error)) << code << ": " << error.message;
    ASSERT_EQ(back.plies.size(), c.plies.size()) << code;
    for (size_t k = 0; k < c.plies.size(); ++k) {
      EXPECT_EQ(back.plies[k].material, c.plies[k].material) << code << " ply " << k + 1;
      // -0.0f is written as "0" and reads back as +0. Float equality accepts that, where the bit
      // checks above would not.
      EXPECT_EQ(back.plies[k].angle_deg, c.plies[k].angle_deg) << code << " ply " << k + 1;
    }
  }
}

}  // namespace
}  // namespace quarven

namespace quarven {
namespace {

// Plies of a code as "material:angle" texts, a named material by its name.
std::string plies_text(const Layup& layup) {
  // A negative material -(i + 1) is looked up as material_names[i]. Angles are cut to whole
  // degrees, which is enough for the angles used here.
  std::string out;
  for (const LayupPly& p : layup.plies) {
    if (!out.empty()) out += ' ';
    // -p.material - 1 maps -1 to index 0, -2 to index 1, and so on.
    out += p.material < 0 ? layup.material_names[static_cast<size_t>(-p.material - 1)]
                          : std::to_string(p.material);
    out += ':' + std::to_string(static_cast<int>(p.angle_deg));
  }
  return out;
}

TEST(LayupCode, NamesLibraryMaterialsBesideNumbers) {
  const struct {
    const char* code;
    const char* default_material;
    const char* plies;
  } cases[] = {
      {"[0/45:E-glass-LY556]s", "", "1:0 E-glass-LY556:45 E-glass-LY556:45 1:0"},
      {"[0/45:E-glass-LY556]s", "IM7-8552",
       "IM7-8552:0 E-glass-LY556:45 E-glass-LY556:45 IM7-8552:0"},
      {"[0/90:2]", "T300-5208", "T300-5208:0 2:90"},
      {"(0/90):IM7-8552 2s", "",
       "IM7-8552:0 IM7-8552:90 IM7-8552:0 IM7-8552:90 IM7-8552:90 "
       "IM7-8552:0 IM7-8552:90 IM7-8552:0"},
      {"(0:A/90):B", "3", "A:0 B:90"},
      {"0/90", "3", "3:0 3:90"},
  };
  // The default material may be a name, a number given as text ("3"), or empty for 1. In
  // "(0:A/90):B" every ply's nearer suffix overrides the default.
  for (const auto& c : cases) {
    Layup layup;
    LayupError error;
    ASSERT_TRUE(parse_named_layup_code(c.code, layup, error, c.default_material)) << error.message;
    EXPECT_EQ(plies_text(layup), c.plies) << c.code;
    // The code written reads back to the same plies and names.
    Layup again;
    // The code is read back with no default material, so the writer must spell out every ply's
    // material, numbered or named.
    ASSERT_TRUE(
        parse_named_layup_code(write_layup_code(layup.plies, layup.material_names), again, error))
        << write_layup_code(layup.plies, layup.material_names);
    EXPECT_EQ(plies_text(again), c.plies) << write_layup_code(layup.plies, layup.material_names);
  }
  Layup layup;
  LayupError error;
  ASSERT_TRUE(parse_named_layup_code("[0/45:E-glass-LY556]s", layup, error));
  // The materials differ, so each ply carries a suffix and the default becomes an explicit ":1".
  EXPECT_EQ(write_layup_code(layup.plies, layup.material_names), "[0:1/45:E-glass-LY556]s");
  // Where only numbered materials are taken, a name is refused.
  EXPECT_FALSE(parse_layup_code("[0/45:E-glass-LY556]s", layup, error));
  EXPECT_EQ(error.message, "a material's name ('E-glass-LY556') is not taken here at character 7");
  EXPECT_TRUE(is_layup_material("E-glass-LY556"));
  EXPECT_TRUE(is_layup_material("5"));
  // 6 lies past the highest material, 5.
  EXPECT_FALSE(is_layup_material("6"));
  // '/' is not among a name's characters (letters, digits, '-', '.', '+'), so this text cannot be
  // a material.
  EXPECT_FALSE(is_layup_material("AS4/3501"));
  // Empty text is neither a number nor a name, since a name must start with a letter.
  EXPECT_FALSE(is_layup_material(""));
}

}  // namespace
}  // namespace quarven
