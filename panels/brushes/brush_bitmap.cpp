#include "panels/brushes/brush_bitmap.h"

#include "formats/images/picture_decode.h"
#include "image/file_read.h"
#include "support/path_text.h"

namespace tavu {

bool LoadPictureFile(const std::string& path, EPictureUse use, CImage32* image) {
    std::string ext = GetPathExtension(path);
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    StringToLower(&ext);
    CFileRead file;
    if (!file.Load(path)) return false;
    return DecodePictureBytes(file.GetData(), size_t(file.GetSize()), ext, use, nullptr, image);
}

}  // namespace tavu
