// A pattern picture (BMP, PNG, JPEG, TGA, TIFF) read as 32-bit colour through the loader by
// extension.
#pragma once

#include <string>

#include "image/image32.h"

namespace tavu {

bool ReadPatternPicture(const std::string& path, CImage32* image);

}  // namespace tavu
