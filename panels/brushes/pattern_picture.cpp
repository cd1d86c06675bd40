#include "panels/brushes/pattern_picture.h"

#include "brush/pattern_library.h"
#include "panels/brushes/brush_bitmap.h"
#include "support/path_text.h"

namespace tavu {

bool ReadPatternPicture(const std::string& path, CImage32* image) {
    std::string ext = GetPathExtension(path);
    StringToLower(&ext);
    if (ext == ".bmp") return LoadBmpColour(image, path, PictureSizeLimit(EPictureUse::kPattern).pixels);
    return LoadPictureFile(path, EPictureUse::kPattern, image);
}

}  // namespace tavu
