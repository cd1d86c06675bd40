// Loading the tip picture of a bitmap brush from its file.
#pragma once

#include <string>

#include "brush/brush_tip_bitmap.h"
#include "formats/images/picture_decode.h"
#include "image/image32.h"

namespace tavu {

// Reads a picture file of any kind the loader by extension takes into image; false when it cannot
// be read or is larger than its use allows.
bool LoadPictureFile(const std::string& path, EPictureUse use, CImage32* image);

}  // namespace tavu
