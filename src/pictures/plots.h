// The two pictures, each a complete SVG document 800 pixels wide.
#pragma once

#include <string>

#include "pictures/result_files.h"

namespace quarven::pictures {

// The failure envelope in the plane of the two chosen resultants: the closed
// curve through the points in order, axes through the origin, the points
// marked by failing ply (and failure type under maximum stress), a legend,
// the title and criterion above and the temperature and moisture below.
std::string draw_envelope(const EnvelopeFile& envelope);

// The stresses at first-ply failure against z in six panels (ply axes above,
// laminate axes below), each ply's two faces joined, ply boundaries ruled,
// the failing ply shaded, the load factor and failure loads below.
std::string draw_stresses(const StressReport& report);

}  // namespace quarven::pictures
