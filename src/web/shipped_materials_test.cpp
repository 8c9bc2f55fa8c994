// The published materials compiled into the page, offered for its fields.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "materials/shipped_library.h"
#include "web/page.h"

namespace quarven::web {
namespace {

// The published materials compiled into the page are the shipped file's; one
// taken into the form gives its values as the fields, the example's carbon
// its very factor, and what a source leaves out stays empty and is said.
TEST(WebPage, PublishedMaterialsFillTheMaterialFields) {
  MaterialLibrary file;
  std::string error;
  ASSERT_TRUE(read_shipped_library(file, error)) << error;
  std::vector<std::string> names;
  for (const NamedMaterial& m : file.materials) names.push_back(m.name);
  EXPECT_EQ(shipped_material_names(), names);
  EXPECT_EQ(to_json(std::vector<std::string>{"A", "B\""}), "[\"A\",\"B\\\"\"]");

  // The example's carbon is T300/5208 with a moisture expansion of its own.
  const FileOpening carbon = shipped_material_fields("T300-5208", 1);
  ASSERT_TRUE(carbon.ok) << carbon.message;
  EXPECT_EQ(carbon.message, "T300-5208 in MPa mm (loads in N/mm)");
  Form form = opening_form();
  const std::string beta11 = form.at("beta11_1"), beta22 = form.at("beta22_1");
  for (const auto& [field, value] : carbon.fields) form[field] = value;
  EXPECT_EQ(form.at("e11_1"), "181000");
  EXPECT_EQ(form.at("beta22_1"), "0");
  EXPECT_EQ(form.at("sig22c_1"), "246");
  form["beta11_1"] = beta11;
  form["beta22_1"] = beta22;
  const Analysis a = analyse_form(form);
  ASSERT_EQ(a.outcome, Outcome::failure) << a.message;
  EXPECT_EQ(a.load_factor.exact, "326.69894");

  // Into another column; the values no source gives left empty.
  const FileOpening glass = shipped_material_fields("E-glass-MY750", 3);
  ASSERT_TRUE(glass.ok);
  EXPECT_EQ(glass.message,
            "E-glass-MY750 in MPa mm (loads in N/mm); its source gives no ply_thickness: type "
            "yours");
  ASSERT_EQ(glass.fields.size(), 14u);
  EXPECT_EQ(glass.fields[0].first, "e11_3");
  EXPECT_EQ(glass.fields[8], (std::pair<std::string, std::string>{"thickness_3", ""}));
  EXPECT_EQ(glass.fields[4], (std::pair<std::string, std::string>{"alpha11_3", "0"}));
  const FileOpening psi = shipped_material_fields("Graphite-epoxy-HS18", 2);
  EXPECT_EQ(psi.message,
            "Graphite-epoxy-HS18 in psi in (loads in lbf/in); its source gives no Xt, Xc, Yt, "
            "Yc, S: type yours");

  EXPECT_FALSE(shipped_material_fields("Nothing", 1).ok);
  EXPECT_EQ(shipped_material_fields("Nothing", 1).message, "no shipped material 'Nothing'");
  EXPECT_EQ(shipped_material_fields("T300-5208", 6).message, "choose a material from 1 to 5");
}

}  // namespace
}  // namespace quarven::web
