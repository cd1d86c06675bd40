// The largest picture a file reader accepts. Every side lies in the canvas limits, and the pixel
// count in a budget that tests and fuzz targets lower, so that a small hostile file cannot make a
// reader ask for gigabytes before its data is even looked at.
#pragma once

#include <cstdint>

namespace tavu {

constexpr int32_t kMaxImageSide = 32760;

// 32760 x 32760 unless lowered.
int64_t GetPicturePixelBudget();
void SetPicturePixelBudget(int64_t pixels);

// Both sides 1 .. 32760 and their product within the budget.
bool IsPictureSizeAllowed(int64_t width, int64_t height);

}  // namespace tavu
