// Reading the form's fields: each value checked as the console checks a typed
// one, a fault collected for every field that cannot be used.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layup/layup_code.h"
#include "problem/problem.h"
#include "web/page.h"

namespace quarven::web {

// The field names of a material's nine properties and five strengths, in the
// record's order; material M's field is "name_M".
inline constexpr const char* kPropertyNames[9] = {
    "e11", "e22", "nu12", "g12", "alpha11", "alpha22", "beta11", "beta22", "thickness"};
inline constexpr const char* kStrengthNames[5] = {"sig11t", "sig11c", "sig22t", "sig22c", "sig12"};

std::string indexed(const char* name, int index);

// What a value of a field may be, beyond a finite single-precision number.
enum class Range { any, positive, not_negative };

class FieldReader {
 public:
  explicit FieldReader(const Form& form) : form_(form) {}

  std::string_view text(std::string_view name) const;
  void fault(std::string field, std::string message);

  // A real, read as the console reads a typed one.
  std::optional<float> real(const std::string& name, Range range);
  // A whole number from a choice of lo..hi.
  std::optional<int> choice(const std::string& name, int lo, int hi);

  std::vector<FieldFault>& faults() { return faults_; }

 private:
  const Form& form_;
  std::vector<FieldFault> faults_;
};

// The materials and strengths of the form, each material whole or not at all.
struct MaterialFields {
  std::optional<int> count;
  std::array<std::optional<Material>, MAX_MATERIALS + 1> materials;
  std::array<std::optional<float>, MAX_MATERIALS + 1> thickness;  // known apart from the rest
  std::array<std::optional<MaterialStrength>, MAX_MATERIALS + 1> strengths;
};
MaterialFields read_materials(FieldReader& fields, bool with_properties, bool with_strengths);

// The laminate code read, with the plies' materials checked against the form.
std::optional<Layup> read_layup(FieldReader& fields, std::optional<int> material_count);

}  // namespace quarven::web
