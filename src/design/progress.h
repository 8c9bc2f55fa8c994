// The search's progress, drawn over and over on one line of a terminal: the
// laminates analysed, their rate and the time left.
#pragma once

#include <functional>
#include <ostream>

namespace quarven::design {

// What the search calls with the laminates analysed so far and the share of
// the work done (0..1). Draws nothing in the first half second; sets `drawn`
// once it has drawn, so that the line is cleared at the end.
std::function<void(long long laminates, double done)> progress_line(std::ostream& err, bool& drawn);

// Clears the line drawn.
void clear_progress_line(std::ostream& err);

}  // namespace quarven::design
