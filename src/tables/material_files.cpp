#include "tables/material_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "input/data_contents.h"
#include "records/free_form.h"

namespace quarven::tables {

bool read_small_file(const std::string& name, std::string& bytes, std::string& error) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return false;
  }
  if (info.st_size > (16 << 20)) {
    error = "larger than 16 MiB";
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  if (!in.good() && !in.eof()) {
    error = "cannot be read";
    return false;
  }
  bytes = content.str();
  return true;
}

namespace {

bool refuse(const std::string& name, int line, const std::string& why, std::string& error) {
  error = name;
  if (line > 0) error += ':' + std::to_string(line);
  error += ": " + why;
  return false;
}

}  // namespace

bool read_material_files(const std::string& property, const std::string& strengths,
                         MaterialSet& set, std::string& error) {
  auto refuse = [&](const std::string& name, int line, const std::string& why) {
    return tables::refuse(name, line, why, error);
  };
  auto p = std::make_unique<LaminateProblem>();
  std::string bytes, reason;
  if (!read_small_file(property, bytes, reason)) return refuse(property, 0, reason);
  {
    std::istringstream in(bytes);
    LineSource source(in, property);
    if (read_property_content(source, *p) != ContentRead::read) {
      if (p->material_count > MAX_MATERIALS) {
        return refuse(property, 1, std::to_string(p->material_count) + " materials, at most 5");
      }
      return refuse(property, source.line_number(),
                    "not a number, or the file ends before its materials do");
    }
    if (p->material_count < 1) return refuse(property, 1, "no materials");
  }
  if (!read_small_file(strengths, bytes, reason)) {
    return refuse(strengths, 0, reason);
  }
  {
    std::istringstream in(bytes);
    LineSource source(in, strengths);
    const ContentRead outcome = read_strengths_content(source, *p, OnBadValue::report);
    if (outcome == ContentRead::incompatible) {
      return refuse(strengths, 1,
                    "strengths written for another number of materials than the " +
                        std::to_string(p->material_count) + " of " + property);
    }
    if (outcome != ContentRead::read) {
      return refuse(strengths, source.line_number(),
                    "not a number, or the file ends before its strengths do");
    }
  }
  set.count = p->material_count;
  set.materials = p->materials;
  set.strengths = p->strengths;
  const size_t slash = property.find_last_of('/');
  set.property_name = slash == std::string::npos ? property : property.substr(slash + 1);
  return true;
}

bool read_laminate_file(const std::string& name, const MaterialSet& set, LaminateProblem& problem,
                        std::string& error) {
  std::string bytes, reason;
  if (!read_small_file(name, bytes, reason)) return refuse(name, 0, reason, error);
  std::istringstream in(bytes);
  LineSource source(in, name);
  problem.material_count = set.count;
  switch (read_laminate_content(source, problem, OnBadValue::report)) {
    case ContentRead::read:
      return true;
    case ContentRead::incompatible:
      return refuse(name, source.line_number(),
                    "a ply count outside 1.." + std::to_string(CONSOLE_MAX_PLIES) +
                        ", or a ply of a material " + set.property_name + " does not have (" +
                        std::to_string(set.count) + " materials)",
                    error);
    default:
      return refuse(name, source.line_number() > 0 ? source.line_number() : 1,
                    "not a number, or the file ends before its plies do", error);
  }
}

}  // namespace quarven::tables
