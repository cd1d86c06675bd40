// A pattern picture read as 32-bit colour: BMP files by the pattern library's own reader, the other
// formats by the program's picture decoder.
#pragma once

#include <string>

#include "image/image32.h"

namespace tavu {

bool ReadPatternPicture(const std::string& path, CImage32* image);

}  // namespace tavu
