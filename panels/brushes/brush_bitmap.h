// Loading the tip picture of a bitmap brush from its file.
#pragma once

#include <string>

#include "brush/brush_tip_bitmap.h"
#include "formats/images/picture_decode.h"
#include "image/image32.h"

namespace tavu {

// Reads a picture file of any kind the loader by extension takes into image; false when it cannot
// be read or is larger than its use allows, with the reason its reader gave in *why (when given).
// No reason is left behind for another message.
bool LoadPictureFile(const std::string& path, EPictureUse use, CImage32* image, std::string* why = nullptr);

}  // namespace tavu
