#include "support/number_text.h"

#include <cmath>

namespace tavu {

double FractionalPart(const double& x) { return x - std::trunc(x); }

}  // namespace tavu
