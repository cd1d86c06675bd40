#include "panels/brushes/brush_bitmap.h"

#include "formats/images/load_image_file.h"
#include "support/path_text.h"

namespace tavu {

bool LoadPictureFile(const std::string& path, EPictureUse use, CImage32* image) {
    std::string ext = GetPathExtension(path);
    StringToLower(&ext);
    int32_t dpi = 0;
    return LoadImageFileFor(use, *image, path, ext, &dpi);
}

}  // namespace tavu
