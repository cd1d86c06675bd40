#include "panels/brushes/pattern_picture.h"

#include "panels/brushes/brush_bitmap.h"

namespace tavu {

bool ReadPatternPicture(const std::string& path, CImage32* image) { return LoadPictureFile(path, image); }

}  // namespace tavu
