#include "image/picture_limits.h"

namespace tavu {

namespace {

int64_t budget = int64_t(kMaxImageSide) * kMaxImageSide;

}  // namespace

int64_t GetPicturePixelBudget() { return budget; }

void SetPicturePixelBudget(int64_t pixels) { budget = pixels < 1 ? 1 : pixels; }

bool IsPictureSizeAllowed(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= budget;
}

}  // namespace tavu
