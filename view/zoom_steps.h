// The 25 zoom steps of a view, from 1/64 to 64.
#pragma once

#include <vector>

namespace tavu {

void AppendZoomSteps(std::vector<double>* steps);

}  // namespace tavu
