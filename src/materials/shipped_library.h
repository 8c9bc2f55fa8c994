// The library of published materials shipped with the program
// (materials/published.csv), found without a path: beside the running
// program's installation (PREFIX/share/quarven/materials), in the folder
// `materials` beside it (a release archive), in the folder it was installed
// to, or in the source tree it was built from.
#pragma once

#include <string>

#include "materials/material_library.h"

namespace quarven {

// The file name of the shipped library within its folder.
inline constexpr const char* kShippedLibraryName = "published.csv";

// The path of the shipped library, or "" when none of the places holds it.
std::string shipped_library_path();

// Reads the shipped library. False with the reason when it cannot be found
// or read.
bool read_shipped_library(MaterialLibrary& library, std::string& error);

// The material of that name: first in `user` (the file the user gave, may
// be null), then in the shipped library (read once, when first needed).
// Null with `error` saying where it was looked for when neither has it.
const NamedMaterial* find_named_material(std::string_view name, const MaterialLibrary* user,
                                         std::string& error);

}  // namespace quarven
