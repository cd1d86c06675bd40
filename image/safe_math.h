// Guarded mathematical helpers: they never divide by zero, take roots of negatives or call
// atan2 with two zeros, and conversions to int never leave the 32-bit range.
#pragma once

#include <cstdint>

namespace tavu {

// Truncation toward zero into a signed 32-bit integer. Values beyond the range give the nearest
// limit and NaN gives 0, where a plain cast would be undefined.
int32_t TruncToInt32(double v);

// Rounds to the nearest integer, halves away from zero: 2.5 gives 3, -2.5 gives -3.
double RoundHalfAway(const double& x);

// x minus its integer part (truncated toward zero); it has the sign of x.
double FractionalPart(const double& x);

// atan2(y, x), answering 0 for (0, 0) and exactly ±pi/2 on the y axis.
double SafeAtan2(double y, double x);

// Square root of v when v > 0, else 0.
double SafeSqrt(double v);

double DegToRad(double degrees);
double RadToDeg(double radians);

// v wrapped into 0..n-1 (n > 0); used for tiling patterns and textures.
int32_t WrapCoordinate(int32_t v, int32_t n);

// True when at most one of bits 0 to 30 is set; 0 counts as a power of two and bit 31 is not
// looked at.
bool IsPowerOfTwo(int32_t v);

}  // namespace tavu
