// Scripted whole runs of the two analyses on the example carbon/epoxy
// laminate: every data file read and confirmed, then the loads or the
// envelope plane, the environment and the criterion.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_quarven.h"

namespace quarven::e2e {

// Copies PROPERTY, FSTRS.DAT and LAMINATE of the examples into the folder.
inline void copy_example_files(const TempFolder& folder) {
  for (const char* name : {"PROPERTY", "FSTRS.DAT", "LAMINATE"}) {
    std::ifstream in(examples_folder() / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    folder.write_file(name, bytes.str());
  }
}

// Every file read and its listing confirmed.
inline const std::string kFromExampleFiles = "S\nS\nS\nS\nS\nS\n";

// The answers after the loads: temperatures, moisture, confirmation, the
// criterion and the Enter that ends the pause.
inline std::string environment_and_criterion(const std::string& stress_free,
                                             const std::string& service,
                                             const std::string& moisture, int criterion) {
  return stress_free + "\n" + service + "\n" + moisture + "\nS\n" + std::to_string(criterion) +
         "\n\n";
}

// Given unit loads: "1", the files, the six loads confirmed, the rest.
inline std::string given_loads_run(const std::string& loads, int criterion,
                                   const std::string& stress_free = "120",
                                   const std::string& service = "21",
                                   const std::string& moisture = "0.5") {
  return "1\n" + kFromExampleFiles + loads + "\nS\n" +
         environment_and_criterion(stress_free, service, moisture, criterion);
}

// Failure envelope: "2", the files, the two resultants, the rest.
inline std::string envelope_run(int first, int second, int criterion,
                                const std::string& stress_free = "120",
                                const std::string& service = "21",
                                const std::string& moisture = "0.5") {
  return "2\n" + kFromExampleFiles + std::to_string(first) + "\n" + std::to_string(second) + "\n" +
         environment_and_criterion(stress_free, service, moisture, criterion);
}

// The records of a text that ends every record with CR LF; an unterminated
// last piece is kept as a record of its own so that a test sees it.
inline std::vector<std::string> split_records(const std::string& text) {
  std::vector<std::string> records;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      records.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    records.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return records;
}

// Index of the first record equal to `record` at or after `from`, or the
// number of records.
inline size_t find_record(const std::vector<std::string>& records, const std::string& record,
                          size_t from = 0) {
  for (size_t i = from; i < records.size(); ++i) {
    if (records[i] == record) return i;
  }
  return records.size();
}

}  // namespace quarven::e2e
