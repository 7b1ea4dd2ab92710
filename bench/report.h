// The benchmarks' table: a row a figure, the program's min / median / max
// beside its reference's, the ratio of the medians and the goal, as markdown.
#pragma once

#include <string>

#include "bench/drivers.h"

namespace bench {

// The table of everything `f` holds, and the machine it ran on under it.
std::string report(const Config& c, Figures& f, const std::string& machine);

}  // namespace bench
