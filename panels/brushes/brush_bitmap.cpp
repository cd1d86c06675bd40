/*
 * Loads a picture through the reader chosen by its lower-cased file extension, and passes on the
 * reason for a failure.
 */
#include "panels/brushes/brush_bitmap.h"

#include "formats/images/load_image_file.h"
#include "formats/images/picture_failure.h"
#include "support/path_text.h"

namespace tavu {

bool LoadPictureFile(const std::string& path, EPictureUse use, CImage32* image, std::string* why) {
    std::string ext = GetPathExtension(path);
    StringToLower(&ext);
    int32_t dpi = 0;
    // Must be open before the load, which may report a reason.
    CPictureFailureScope failure;
    const bool read = LoadImageFileFor(use, *image, path, ext, &dpi);
    if (why) *why = failure.Take();
    return read;
}

}  // namespace tavu
