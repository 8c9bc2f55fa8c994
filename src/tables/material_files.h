// The materials of a table run: the PROPERTY and FSTRS.DAT files read as the
// console program reads them, for every command that analyses tables.
#pragma once

#include <string>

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

// A data file taken whole, with a limit (16 MiB): material, laminate and
// layup files are small. False with the reason when it cannot be read.
bool read_small_file(const std::string& name, std::string& bytes, std::string& error);

}  // namespace quarven::tables
