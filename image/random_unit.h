// Random reals drawn from the program's one generator (image/random.h), so that a seeded run
// repeats exactly.
#pragma once

namespace tavu {

// A draw scaled by 1 / 32767: a value in [0, 1].
double RandomUnit();

// Approximately normal around mean: the sum of 48 centred uniform draws has a variance of 4, so
// half of it has a standard deviation of about 1.
double RandomNormal(double mean, double deviation);

}  // namespace tavu
