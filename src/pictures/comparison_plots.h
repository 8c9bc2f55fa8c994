// The pictures that compare: several failure envelopes in one frame, with
// measured failure points over them, and a sweep of a results table of
// quarven-batch. Each is a complete SVG document 800 pixels wide.
#pragma once

#include <string>
#include <vector>

#include "pictures/points_file.h"
#include "pictures/result_files.h"
#include "pictures/results_table.h"

namespace quarven::pictures {

struct EnvelopeCurve {
  std::string name;  // the file, as given
  EnvelopeFile envelope;
};

// The envelopes of one plane (every curve of the same two resultants), one
// closed curve each, told apart by colour and dash pattern and named in the
// legend by criterion (and by file when two share one); the measured points
// as dark markers, one shape per file. No ply markers. The axes run through
// the origin and the ranges hold every curve and point. The temperatures
// and moisture below: once when the files agree, else per curve.
std::string draw_envelopes(const std::vector<EnvelopeCurve>& curves,
                           const std::vector<MeasuredPoints>& measured);

// The sweep: y against x, one line with markers per series, axis titles
// the column names, a caption with the rows drawn and those left out.
std::string draw_sweep(const Sweep& sweep);

// The legend's name of an envelope's criterion: "Maximum stress",
// "Tsai-Hill" or "Tsai-Wu".
std::string criterion_label(const EnvelopeFile& envelope);

}  // namespace quarven::pictures
