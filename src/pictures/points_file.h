// Failure points measured in tests, to be drawn over failure envelopes: a
// CSV file of two numeric columns, the two resultants of the envelope's
// plane in its order. A header line and comment lines starting with '#'
// are allowed.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarven::pictures {

struct MeasuredPoints {
  std::string name;                               // the file, as given
  std::vector<std::pair<double, double>> points;  // (first, second resultant)
};

// Reads the points of the file `name` drawn over envelopes of `first_label`
// against `second_label` ("Nxx", "Nyy", ...). A header whose two columns are
// both named by resultants must name the plane's, in its order. Throws
// ResultFileError naming the file and the line at the first row that is not
// two finite numbers, and when the file holds no point.
MeasuredPoints read_points_file(std::string_view bytes, std::string_view name,
                                std::string_view first_label, std::string_view second_label);

}  // namespace quarven::pictures
