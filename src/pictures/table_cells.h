// The cells of the CSV tables the pictures read (measured points, results of
// quarven-batch): their text trimmed, compared without case, quoted in a
// message, and read as a number.
#pragma once

#include <string>
#include <string_view>

#include "records/csv.h"

namespace quarven::pictures {

// Without the blanks and tabs around it.
std::string_view trimmed_cell(std::string_view text);

// Trimmed and in lower case, for names compared without regard to case.
std::string folded_cell(std::string_view text);

// A cell's text for a message: in quotes, control characters shown as '?',
// cut short after 30 characters.
std::string quoted_cell(std::string_view text);

// A number: blanks around it and a leading '+' allowed, the decimal mark the
// table's (a point is taken in either dialect); read as a single-precision
// value, exactly as the library reads every decimal text (a picture needs
// no more).
enum class TableNumber { ok, not_a_number, not_finite };
TableNumber read_table_number(std::string_view field, double& value,
                              CsvDialect dialect = kCommaCsv);

}  // namespace quarven::pictures
