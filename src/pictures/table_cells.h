// The cells of the CSV tables the pictures read (measured points, results of
// quarven-batch): quoted in a message, and read as a number (trimmed and
// compared without case by records/cell_text.h).
#pragma once

#include <string>
#include <string_view>

#include "records/cell_text.h"
#include "records/csv.h"

namespace quarven::pictures {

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
