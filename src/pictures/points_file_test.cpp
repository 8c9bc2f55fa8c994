/*
 * Tests read_points_file on whole texts. One test reads a text with a byte order mark, comments
 * holding quotes and commas, mixed CR LF and LF ends, blank lines, padded and signed numbers, and
 * several header forms. The other walks a table of bad texts whose full messages, with file name
 * and line, must match exactly. A bad text that is accepted is reported as a failure of its own.
 */
#include "pictures/points_file.h"

#include <gtest/gtest.h>

#include "pictures/result_files.h"

namespace quarven::pictures {
namespace {

using Points = std::vector<std::pair<double, double>>;

TEST(PointsFile, HeaderCommentsAndBlankLinesAroundTheRows) {
  // A comment may hold quotes and commas of its own; line ends CR LF or LF.
  const std::string text =
      "\xEF\xBB\xBF# biaxial tests, \"lab A\", 2024\r\n"
      "Nxx,Nyy\r\n"
      "\r\n"
      "300,0\r\n"
      "  # a specimen that slipped: -10,\"x\r\n"
      " -500 , -3e2\n"
      "+0.5,330\n";
  MeasuredPoints measured = read_points_file(text, "tests.csv", "Nxx", "Nyy");
  EXPECT_EQ(measured.name, "tests.csv");
  EXPECT_EQ(measured.points, (Points{{300, 0}, {-500, -300}, {0.5, 330}}));

  // No header; a header of other names, or of the plane's in another case.
  for (const char* header : {"", "load x,load y\n", "nxx,NYY\n", "\"Nxx\",\"Nyy\"\n"}) {
    // The empty header is a file with no header at all; quoted names and names in another case
    // still match the plane, so the row after the header is read.
    EXPECT_EQ(read_points_file(std::string(header) + "1,2\n", "p.csv", "Nxx", "Nyy").points,
              (Points{{1, 2}}))
        << header;
  }
}

// Every bad file is refused with its name, the line to blame and why.
TEST(PointsFile, BadRowsNameTheFileAndTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : {
           Case{"Nxx,Nyy\n1,2\n3,x\n", "p.csv:3: column 2: 'x' is not a number"},
           Case{"1,2\n# note\n3\n", "p.csv:3: expected two numbers (Nxx, Nyy), found 1 field"},
           Case{"1,2,3\n", "p.csv:1: expected two numbers (Nxx, Nyy), found 3 fields"},
           Case{"1,2\n3 4\n", "p.csv:2: expected two numbers (Nxx, Nyy), found 1 field"},
           Case{"1;2\n", "p.csv:1: expected two numbers (Nxx, Nyy), found 1 field"},
           Case{"1,2\nNxx,Nyy\n", "p.csv:2: column 1: 'Nxx' is not a number"},
           Case{"Nxx,Nyy\n,5\n", "p.csv:2: column 1: '' is not a number"},
           Case{"1,2\n5,nan\n", "p.csv:2: column 2: 'nan' is not a finite number"},
           Case{"1e999,2\n", "p.csv:1: column 1: '1e999' is not a finite number"},
           Case{"-inf,2\n", "p.csv:1: column 1: '-inf' is not a finite number"},
           Case{"1,2x\n", "p.csv:1: column 2: '2x' is not a number"},
           Case{"Nyy,Nxx\n1,2\n",
                "p.csv:1: the columns are Nyy and Nxx, the envelope's Nxx and Nyy"},
           Case{"Nxx,Mxy\n1,2\n",
                "p.csv:1: the columns are Nxx and Mxy, the envelope's Nxx and Nyy"},
           Case{"1,2\n\"3,4\n", "p.csv:2: unclosed quote in field 1 (opened on line 2)"},
           Case{"1,2\n3,4\"\n", "p.csv:2: quote inside unquoted field 2"},
           Case{"", "p.csv: no measured point in the file"},
           Case{"# only a comment\nNxx,Nyy\n\n", "p.csv: no measured point in the file"},
       }) {
    try {
      read_points_file(c.text, "p.csv", "Nxx", "Nyy");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ResultFileError& error) {
      // what() is compared whole, so these cases fix the wording of every message.
      EXPECT_EQ(std::string(error.what()), c.message) << c.text;
    }
  }
}

}  // namespace
}  // namespace quarven::pictures
