/*
 * Tests the library reader, writer and converter on inline CSV text and on the shipped library.
 * The reading test parses a mixed-case header in any order and checks the accessors' empty-cell
 * defaults. It then writes the library and reads it back, comparing every value bit for bit and
 * the text itself. The refusal test checks the exact message for each kind of fault, and the
 * conversion test compares values with products formed in double and checks round trips.
 */
#include "materials/material_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "materials/shipped_library.h"

namespace quarven {
namespace {

// Twelve columns: the four required moduli, the ply thickness and the five strengths. Records
// under this header therefore satisfy missing_for_analysis.
constexpr const char* kHeader = "name,units,E1,E2,G12,nu12,ply_thickness,Xt,Xc,Yt,Yc,S\n";

TEST(MaterialLibrary, ReadsLabelledPropertiesInAnyOrderAndWritesThemBack) {
  // The header has stray spaces, capitals and a new order. The second record leaves its last four
  // cells empty, so they stay absent while the first record's values are all present.
  const std::string text =
      "Units , NAME,nu12,E1,E2,G12,ply_thickness,p_minus,eps1t,density,alpha2\n"
      "MPa mm,T300-5208,0.28,181000,10300,7170,0.125,0.25,0.0105,1600,22.5e-6\n"
      "psi in,Gr-ep,0.3,18.5e6,1.89e6,0.93e6,0.005,,,,\n";
  MaterialLibrary lib;
  std::string error;
  ASSERT_TRUE(read_material_library(text, "lib.csv", lib, error)) << error;
  ASSERT_EQ(lib.materials.size(), 2u);
  const NamedMaterial& m = *lib.find("T300-5208");
  EXPECT_EQ(m.units, UnitSystem::mpa_mm);
  EXPECT_EQ(m.material().e11, 181000.0f);
  EXPECT_EQ(m.material().alpha22, 22.5e-6f);
  EXPECT_EQ(m.material().alpha11, 0.0f);  // empty: no expansion
  EXPECT_EQ(*m[MaterialField::density], 1600.0f);
  const CriterionParameters p = m.criterion_parameters();
  EXPECT_EQ(p.p_minus, 0.25f);
  EXPECT_EQ(p.p_plus, 0.35f);  // empty: the criterion's default
  EXPECT_EQ(p.eps1_tension, 0.0105f);
  EXPECT_EQ(p.eps1_compression, 0.0f);
  // The thickness is given, so the first missing field is Xt, the first strength.
  EXPECT_EQ(m.missing_for_analysis(), MaterialField::xt);
  EXPECT_EQ(lib.find("Gr-ep")->units, UnitSystem::psi_in);
  // find compares exactly, so a name differing only in case is not found.
  EXPECT_EQ(lib.find("gr-ep"), nullptr);

  // Written and read back: the same values, bit for bit, and the same text.
  const std::string written = material_library_text(lib.materials);
  MaterialLibrary again;
  ASSERT_TRUE(read_material_library(written, "again.csv", again, error)) << error;
  ASSERT_EQ(again.materials.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    for (int k = 0; k < kMaterialFieldCount; ++k) {
      EXPECT_EQ(again.materials[i].value[k], lib.materials[i].value[k]) << i << " " << k;
    }
  }
  EXPECT_EQ(material_library_text(again.materials), written);
  // The written header is the first line, cut at the CR that ends it, and lists every column in
  // enum order whatever order the input used.
  EXPECT_EQ(written.substr(0, written.find('\r')),
            "name,units,E1,E2,G12,nu12,alpha1,alpha2,beta1,beta2,ply_thickness,density,Xt,Xc,"
            "Yt,Yc,S,eps1t,eps1c,eps2t,eps2c,gamma12,ST,p_plus,p_minus,F12star,class,source");
}

// Each case holds text and the full message expected; comparing whole strings pins the file, the
// line number, the field and the wording of each refusal.
TEST(MaterialLibrary, RefusesEachBadLineNamingFileLineAndField) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "bad.csv:1: no header"},
      {"name,units,E1,E2,G12,nu12,E3\n", "bad.csv:1: column 'E3' is not a property of a material"},
      {"name,units,E1,E2,G12,nu12,e1\n", "bad.csv:1: column 'e1' twice"},
      {"name,units,E1,E2,nu12\n", "bad.csv:1: no column 'G12'"},
      {"name,E1,E2,G12,nu12\n", "bad.csv:1: no column 'units'"},
      {std::string(kHeader) + "A,GPa mm,1,1,1,0.3,1,1,1,1,1,1\n",
       "bad.csv:2: units: 'GPa mm' is not a unit system of a library (MPa mm, psi in)"},
      {std::string(kHeader) + "A,,1,1,1,0.3,1,1,1,1,1,1\n",
       "bad.csv:2: units: '' is not a unit system of a library (MPa mm, psi in)"},
      {std::string(kHeader) + "A,MPa mm,1,1,1,0.3,1,1,1,1,1,1\nA,MPa mm,1,1,1,0.3,1,1,1,1,1,1\n",
       "bad.csv:3: name: 'A' twice"},
      {std::string(kHeader) + "A,MPa mm,,1,1,0.3,1,1,1,1,1,1\n", "bad.csv:2: E1: missing for A"},
      {std::string(kHeader) + "A,MPa mm,1,1,1,,1,1,1,1,1,1\n", "bad.csv:2: nu12: missing for A"},
      {std::string(kHeader) + "A,MPa mm,1,x,1,0.3,1,1,1,1,1,1\n",
       "bad.csv:2: E2: 'x' is not a number"},
      {std::string(kHeader) + "A,MPa mm,1,1,1,0.3,1e99,1,1,1,1,1\n",
       "bad.csv:2: ply_thickness: '1e99' is not a number"},
      {std::string(kHeader) + "A,MPa mm,1,1,1,0.3,0,1,1,1,1,1\n",
       "bad.csv:2: ply_thickness: 0 must be greater than 0"},
      {std::string(kHeader) + "A,MPa mm,1,1,1,0.3,1,1,-5,1,1,1\n",
       "bad.csv:2: Xc: -5 must be greater than 0"},
      {std::string(kHeader) + "A,MPa mm,1,1,1,1.2,1,1,1,1,1,1\n",
       "bad.csv:2: nu12: 1.2 must lie between -1 and 1"},
      {std::string(kHeader) + "A,MPa mm,1,4,1,0.6,1,1,1,1,1,1\n",
       "bad.csv:2: nu12: 0.6 makes the ply's stiffness lose its meaning (nu12^2 E2/E1 must be "
       "below 1)"},
      {"name,units,E1,E2,G12,nu12,p_plus\nA,MPa mm,1,1,1,0.3,1\n",
       "bad.csv:2: p_plus: 1 must lie from 0 up to 1"},
      {"name,units,E1,E2,G12,nu12,F12star\nA,MPa mm,1,1,1,0.3,-1\n",
       "bad.csv:2: F12star: -1 must lie between -1 and 1"},
      {std::string(kHeader) + "A,MPa mm,1,1,1,0.3,1,1,1,1,1\n",
       "bad.csv:2: 11 fields, the header 12"},
      {std::string(kHeader) + "2A,MPa mm,1,1,1,0.3,1,1,1,1,1,1\n",
       "bad.csv:2: name: '2A' does not begin with a letter"},
      {std::string(kHeader) + "A/B,MPa mm,1,1,1,0.3,1,1,1,1,1,1\n",
       "bad.csv:2: name: 'A/B' holds '/' (a name is letters, digits, '-', '.' and '+')"},
      {std::string(kHeader) + ",MPa mm,1,1,1,0.3,1,1,1,1,1,1\n", "bad.csv:2: name: empty"},
  };
  // A fresh library and error string for each case keep one case's result from leaking into the
  // next.
  for (const auto& c : cases) {
    MaterialLibrary lib;
    std::string error;
    EXPECT_FALSE(read_material_library(c.text, "bad.csv", lib, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(MaterialLibrary, SkipsCommentsAndEmptyLines) {
  MaterialLibrary lib;
  std::string error;
  // "# carbon" is a comment line, and the blank line yields one empty field and is skipped, so
  // only A is read.
  ASSERT_TRUE(read_material_library(
      std::string(kHeader) + "# carbon\n\nA,psi in,1,1,1,0.3,1,1,1,1,1,1\n", "ok.csv", lib, error))
      << error;
  ASSERT_EQ(lib.materials.size(), 1u);
}

// The expected values are the exact products rounded once to float, so any second rounding in
// converted would make them differ.
TEST(MaterialLibrary, ConvertsBetweenUnitSystemsBothWays) {
  NamedMaterial psi;
  psi.name = "LRH";
  psi.units = UnitSystem::psi_in;
  psi[MaterialField::e1] = 18.5e6f;
  psi[MaterialField::ply_thickness] = 0.005f;
  psi[MaterialField::alpha1] = 1e-6f;
  psi[MaterialField::density] = 0.0571f;
  psi[MaterialField::eps1t] = 0.008f;
  psi[MaterialField::nu12] = 0.3f;
  const NamedMaterial mpa = converted(psi, UnitSystem::mpa_mm);
  EXPECT_EQ(mpa.units, UnitSystem::mpa_mm);
  // Each value the exact product rounded once to single precision.
  EXPECT_EQ(*mpa[MaterialField::e1], static_cast<float>(18.5e6 * 4.4482216152605 / 645.16));
  EXPECT_EQ(*mpa[MaterialField::ply_thickness], static_cast<float>(double(0.005f) * 25.4));
  EXPECT_EQ(*mpa[MaterialField::alpha1], static_cast<float>(double(1e-6f) * 1.8));
  EXPECT_EQ(*mpa[MaterialField::eps1t], 0.008f);
  EXPECT_EQ(*mpa[MaterialField::nu12], 0.3f);
  // 0.0571 lb/in^3 times about 27679.9 kg/m^3 per lb/in^3 is about 1580.5 kg/m^3; a tolerance is
  // used because the factor is not an exact decimal.
  EXPECT_NEAR(*mpa[MaterialField::density], 1580.5, 0.1);
  // Where the factor is exact the way back gives every bit again.
  NamedMaterial exact;
  exact.units = UnitSystem::mpa_mm;
  exact[MaterialField::ply_thickness] = 0.127f;
  exact[MaterialField::e1] = 138000.0f;
  const NamedMaterial back = converted(converted(exact, UnitSystem::psi_in), UnitSystem::mpa_mm);
  // 0.127 / 25.4 is exactly 0.005 in decimal, so the shortest-decimal step gives the float nearest
  // 0.005.
  EXPECT_EQ(*converted(exact, UnitSystem::psi_in)[MaterialField::ply_thickness], 0.005f);
  EXPECT_EQ(*back[MaterialField::ply_thickness], 0.127f);
  EXPECT_EQ(*back[MaterialField::e1], 138000.0f);
  const NamedMaterial psi_back = converted(mpa, UnitSystem::psi_in);
  // Converting the psi record to MPa and back returns the typed 18.5e6 and 0.005 bit for bit.
  EXPECT_EQ(*psi_back[MaterialField::e1], 18.5e6f);
  EXPECT_EQ(*psi_back[MaterialField::ply_thickness], 0.005f);
}

TEST(ShippedLibrary, HoldsThePublishedMaterialsEachWithItsSource) {
  MaterialLibrary lib;
  std::string error;
  ASSERT_TRUE(read_shipped_library(lib, error)) << error;
  EXPECT_EQ(lib.materials.size(), 13u);
  for (const auto& m : lib.materials) EXPECT_FALSE(m.source.empty()) << m.name;
  // With no library given, the shipped material is still found.
  const NamedMaterial* glass = find_named_material("E-glass-LY556", nullptr, error);
  ASSERT_NE(glass, nullptr) << error;
  EXPECT_EQ(glass->material().e11, 53480.0f);
  EXPECT_EQ(glass->criterion_parameters().p_plus, 0.30f);
  // The shipped record leaves its ply thickness empty, and that is the first field
  // missing_for_analysis checks.
  EXPECT_EQ(glass->missing_for_analysis(), MaterialField::ply_thickness);
  const NamedMaterial* lrh = find_named_material("Graphite-epoxy-LRH1993", &lib, error);
  ASSERT_NE(lrh, nullptr);
  EXPECT_EQ(lrh->units, UnitSystem::psi_in);
  EXPECT_EQ(find_named_material("Unobtainium", &lib, error), nullptr);
  // The message names the given library's file first and then a second place searched.
  EXPECT_TRUE(error.starts_with("no material 'Unobtainium' in " + lib.file + " nor in ")) << error;
}

}  // namespace
}  // namespace quarven
