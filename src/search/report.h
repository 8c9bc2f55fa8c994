// What the search reports of a laminate: the library's own analysis of it
// under every case, as it stands.
#pragma once

#include <vector>

#include "search/ply_kinds.h"

namespace quarven::search {

// The library's own analysis of a reported laminate under every case; it
// meets the rules when its factor reaches `required` (or no case fails it).
Design report(const Context& c, const std::vector<LayupPly>& plies, float required);

}  // namespace quarven::search
