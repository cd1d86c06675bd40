// Numbers and booleans to text and back, as the settings store and the document formats write them.
#pragma once

namespace tavu {

// x minus its integer part (truncated toward zero); it has the sign of x.
double FractionalPart(const double& x);

}  // namespace tavu
