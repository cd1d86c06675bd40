// Choice of the reduced level to draw from at a given scale.
#pragma once

namespace tavu {

// For a scale s (view zoom or drawing scale): level 0 when s > 1/2; else the level i (1 to 6)
// with 1/2^(i+1) < s <= 1/2^i. The level's own scale 1/2^i and the residual scale s * 2^i (between
// 1/2 and 1) still to apply go to the out-parameters. -1, with the out-parameters untouched, when
// s <= 1/128: level 7 is built but never chosen.
int SelectMipLevel(double scale, double* levelScale, double* residual);

}  // namespace tavu
