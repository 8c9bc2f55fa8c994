// The materials of a table run: the PROPERTY and FSTRS.DAT files read as the
// console program reads them, for every command that analyses tables.
#pragma once

#include <string>
#include <vector>

#include "tables/row_analysis.h"

namespace quarven::tables {

// Reads the materials from `property` and their strengths from `strengths`.
// False when either cannot be used, with `error` naming the file, the line
// when one is at fault, and the reason: "PROPERTY:3: not a number, ...".
bool read_material_files(const std::string& property, const std::string& strengths,
                         MaterialSet& set, std::string& error);

// Reads the plies of a LAMINATE file (its symmetry letter, ply count and
// every ply's material and angle) into `problem`, the materials those of
// `set`. False with the reason naming the file and line, as above.
bool read_laminate_file(const std::string& name, const MaterialSet& set, LaminateProblem& problem,
                        std::string& error);

// The PROPERTY and FSTRS.DAT texts of named materials, in their order, as
// the console program writes them. False with the reason when there are
// more than five, one lacks a property the files hold (the ply thickness,
// a strength), or their unit systems differ. `notes` tells of each value the
// files' seven digits cannot hold exactly ("IM7-8552: E1 171420.5 is
// 171420.0 in PROPERTY"), one a line.
bool console_files_of(const std::vector<const NamedMaterial*>& materials, std::string& property,
                      std::string& strengths, std::string& notes, std::string& error);

// The materials of a console pair as library records, named "material-1"
// and on in the order of the files, declared in `units` (the files do not
// say theirs). Every digit the files hold is kept.
std::vector<NamedMaterial> library_of_console_files(const MaterialSet& set, UnitSystem units);

// Whether a file (or anything else) of that name exists.
bool file_exists(const std::string& name);

// A data file taken whole, with a limit (16 MiB): material, laminate and
// layup files are small. False with the reason when it cannot be read.
bool read_small_file(const std::string& name, std::string& bytes, std::string& error);

}  // namespace quarven::tables
