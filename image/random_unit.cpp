/*
 * Turns the shared generator's integer draws into reals; one RandomNormal call advances its state
 * by 48 draws.
 */
#include "image/random_unit.h"

#include "image/random.h"

namespace tavu {

double RandomUnit() {
    return DrawRandom() * (1.0 / 32767.0);
}

double RandomNormal(double mean, double deviation) {
    double s = 0;
    for (int i = 0; i < 48; ++i) s += RandomUnit() - 0.5;
    return mean + s * deviation * 0.5;
}

}  // namespace tavu
