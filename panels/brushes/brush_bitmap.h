// Loading the tip picture of a bitmap brush from its file.
#pragma once

#include <string>

#include "brush/brush_tip_bitmap.h"
#include "image/image32.h"

namespace tavu {

// Reads a picture file of any kind the loader by extension takes into image; false when it cannot
// be read.
bool LoadPictureFile(const std::string& path, CImage32* image);

}  // namespace tavu
