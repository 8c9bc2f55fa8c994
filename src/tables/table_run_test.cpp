/*
 * Checks that the row-range runner gives each row to exactly one valid worker within the claim
 * limit, over several claim sizes, thread counts and row counts (zero included), and that a
 * worker's exception reaches the caller. Also checks the laminate file reader: the plies of a good
 * file, and the "file:line" messages for a bad number, an early end, a ply count outside 1..60 and
 * an unknown material.
 */
#include "tables/table_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "support/working_folder.h"
#include "tables/material_files.h"

namespace quarven::tables {
namespace {

TEST(ForEachRowRange, GivesEveryRowToExactlyOneWorkerOnAnyNumberOfThreads) {
  for (size_t claim : {size_t{8}, size_t{1}, size_t{256}}) {
    for (int threads : {1, 2, 5}) {
      for (size_t rows : {size_t{0}, size_t{3}, size_t{1001}, size_t{20000}}) {
        // One counter per row. It is atomic so that a row handed to two workers would count twice
        // instead of racing.
        std::vector<std::atomic<int>> seen(rows);
        std::atomic<bool> worker_in_range{true};
        std::atomic<size_t> longest{0};
        for_each_row_range(
            rows, threads,
            [&](int worker, size_t first, size_t last) {
              if (worker < 0 || worker >= threads) worker_in_range = false;
              // With one thread the whole range goes to worker 0 in a single call, so the claim
              // limit is checked only for several threads.
              if (threads > 1 && last - first > longest) longest = last - first;
              for (size_t i = first; i < last; ++i) ++seen[i];
            },
            claim);
        EXPECT_TRUE(worker_in_range);
        EXPECT_LE(longest, claim) << threads << " threads, " << rows << " rows";
        for (size_t i = 0; i < rows; ++i) {
          ASSERT_EQ(seen[i], 1) << threads << " threads, claim " << claim << ", row " << i;
        }
      }
    }
  }
}

TEST(ForEachRowRange, ThrowsAgainWhatAWorkerThrew) {
  EXPECT_THROW(for_each_row_range(100, 3,
                                  [](int, size_t first, size_t) {
                                    // With the default claim of 8, every claim here is exactly 8
                                    // rows, starting at 0, 8, 16 and so on. The claim that starts
                                    // at 40 therefore throws, whichever thread takes it.
                                    if (first >= 40) throw std::runtime_error("row");
                                  }),
               std::runtime_error);
}

TEST(ReadLaminateFile, ReadsThePliesAndNamesFileAndLineOfAFault) {
  testing_support::WorkingFolder folder;
  MaterialSet set;
  // Two materials, so a ply of material 3 is out of range.
  set.count = 2;
  struct Case {
    const char* content;
    bool read;
    const char* error;
  };
  const Case cases[] = {
      {"N\n3\n1 0\n2 45.5\n1 90\n", true, ""},
      {"S\n2\n1 0\n1 x\n", false, "L:4: not a number, or the file ends before its plies do"},
      {"S\n2\n1 0\n", false, "L:3: not a number, or the file ends before its plies do"},
      {"S\n2\n1 0\n3 90\n", false,
       "L:4: a ply count outside 1..60, or a ply of a material PROPERTY does not have (2 "
       "materials)"},
      {"S\n61\n", false,
       "L:2: a ply count outside 1..60, or a ply of a material PROPERTY does not have (2 "
       "materials)"},
  };
  for (const Case& c : cases) {
    // Rewrites L for each case; the temporary stream is closed at the end of the statement, before
    // L is read.
    std::ofstream("L", std::ios::binary | std::ios::trunc) << c.content;
    auto p = std::make_unique<LaminateProblem>();
    std::string error;
    EXPECT_EQ(read_laminate_file("L", set, *p, error), c.read) << c.content;
    EXPECT_EQ(error, c.error) << c.content;
    if (c.read) {
      EXPECT_EQ(p->symmetric, 'N');
      // Plies are numbered from 1: ply 2 is the file's second ply line, "2 45.5".
      ASSERT_EQ(p->ply_count, 3);
      EXPECT_EQ(p->plies(2).material, 2);
      EXPECT_EQ(p->plies(2).angle_deg, 45.5f);
    }
  }
  auto p = std::make_unique<LaminateProblem>();
  std::string error;
  EXPECT_FALSE(read_laminate_file("absent", set, *p, error));
  // A missing file is reported with its name and strerror's text.
  EXPECT_EQ(error, "absent: No such file or directory");
}

}  // namespace
}  // namespace quarven::tables
